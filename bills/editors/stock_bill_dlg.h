// The four stock-only bill editors (bills that move goods without money), each the bill
// editor frame (bill_editor_dlg.h) with its kind: split/merge (type 3, dialog 156),
// profit/loss (4, 161), consignment in and its return (5, 165), consignment out and its return
// (6, 176). Each row's direction is chosen ("操作类别"); the consignment editors name the
// consignor or consignee (party picker, relation detail 20244 fills the person in charge);
// a split/merge bill stays in the storage area of its first row.
#pragma once

#include "bills/editors/bill_editor_dlg.h"

namespace velk::bills {

class CSplitMergeBillDlg : public CBillEditorDlg {
 public:
  CSplitMergeBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                     const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kSplitMergeBill, parent, head, rows) {}
};

class CProfitLossBillDlg : public CBillEditorDlg {
 public:
  CProfitLossBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                     const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kProfitLossBill, parent, head, rows) {}
};

class CConsignInBillDlg : public CBillEditorDlg {
 public:
  CConsignInBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                    const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kConsignInBill, parent, head, rows) {}
};

class CConsignOutBillDlg : public CBillEditorDlg {
 public:
  CConsignOutBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                     const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kConsignOutBill, parent, head, rows) {}
};

}  // namespace velk::bills
