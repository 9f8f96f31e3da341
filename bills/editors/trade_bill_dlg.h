// The four trade bill editors (bills that carry money), each the bill editor frame
// (bill_editor_dlg.h) with its kind: purchase receipt (type 1, dialog 131, rows into their
// area), sales delivery (2, 175, out of it), consigned goods turned purchase (7, 177) and
// turned sale (8, 178), whose rows carry action type 3. Besides the frame: the party
// (supplier or customer; its member in charge fills the person in charge), the payment mode,
// per row a price and a money (money = quantity x price when the price is left changed,
// price = money / quantity when the money is left changed; a field the focus only passed
// through changes nothing) and the bill's total. A money too wide for the bill (a wide
// quantity at a wide price) stays on screen whole and "添加明细" refuses it.
#pragma once

#include "bills/editors/bill_editor_dlg.h"

namespace velk::bills {

class CPurchaseReceiptBillDlg : public CBillEditorDlg {
 public:
  CPurchaseReceiptBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                          const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kPurchaseReceiptBill, parent, head, rows) {}
};

class CSalesDeliveryBillDlg : public CBillEditorDlg {
 public:
  CSalesDeliveryBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                        const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kSalesDeliveryBill, parent, head, rows) {}
};

class CConsignInToPurchaseDlg : public CBillEditorDlg {
 public:
  CConsignInToPurchaseDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                          const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kConsignInToPurchaseBill, parent, head, rows) {}
};

class CConsignOutToSalesDlg : public CBillEditorDlg {
 public:
  CConsignOutToSalesDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                        const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kConsignOutToSalesBill, parent, head, rows) {}
};

}  // namespace velk::bills
