// The allocation bill editor (type 9, "编辑商品调拨单"): the bill editor frame
// (bill_editor_dlg.h) with an out area and an in area in place of the storage area and the
// action type. Every goods line becomes two rows, the out row (action 2, out area) and then
// the in row (action 1, in area); a double-click on either takes the line back as a pair.
#pragma once

#include "bills/editors/bill_editor_dlg.h"

namespace velk::bills {

class CAllocBillDlg : public CBillEditorDlg {
 public:
  CAllocBillDlg(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                const std::vector<clientnet::_SAS_BILLROWREC>* rows)
      : CBillEditorDlg(kAllocBill, parent, head, rows) {}
};

}  // namespace velk::bills
