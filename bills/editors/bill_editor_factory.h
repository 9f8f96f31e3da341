// Opening the editor of a bill by its business type, as the pending pages (a new bill, or a
// pending bill taken back) and the verified page (a red-ink bill) do.
//
//   _SAS_BILLROWREC head;                          // a new purchase bill
//   head.BusinessType = wire::BT_PURCHASE;
//   RunBillEditor(this, head, {});
//   RunBillEditor(this, rows.front(), rows);       // a pending bill taken back
//   RunBillEditor(this, redHead, redRows);         // redHead.ReverseId set: read-only
//   RunBillEditor(this, wire::BT_SPLITMERGE, _SAS_BILLROWREC{}, {});   // a new bill, no head type
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bills/editors/bill_editor_dlg.h"

namespace velk::bills {

// The editor of the head's business type (1 purchase, 2 sales, 3 split/merge, 4 profit/loss,
// 5 and 6 consignment, 7 and 8 consigned goods turned purchase or sale, 9 allocation);
// nullptr for any other type.
std::unique_ptr<CBillEditorDlg> MakeBillEditor(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                                               const std::vector<clientnet::_SAS_BILLROWREC>& rows);
// The editor of `editorType` whatever the head's type (a new bill's head may carry none).
std::unique_ptr<CBillEditorDlg> MakeBillEditor(QWidget* parent, int editorType, const clientnet::_SAS_BILLROWREC& head,
                                               const std::vector<clientnet::_SAS_BILLROWREC>& rows);
// Makes it and runs it modally: its result (IDOK, IDCANCEL, IDCHECKLIST, IDREDINKSAVED), or 0 for a type
// without one. With `showList` (the opener's refill of its bill list for a look at the bill
// in doubt: kListFailed when the list could not be refilled, its failure shown, kFoundSaved
// when the list holds the bill, kListShown otherwise), a look at the list
// after a save whose answer was lost never costs the rows: the editor closes, the list is
// refilled and, once the user has seen it (the doubt's backToEditor text), the editor opens
// again with the head and rows it held, since a save that never reached the server left them
// nowhere else. A refill that failed says only its failure: the editor comes back with its
// rows and nothing was shown to look at. Either way the editor back is told what the look left
// of the doubt (DoubtAfterLook), so that it never stores the bill a second time without
// asking. `takenBack`: the rows are those of a pending bill taken back, which every editor of
// the run holds until one stores it (CBillEditorDlg::HoldTakenBackBill); kInDoubt: the take-back
// is not known to have deleted the bill, and the first editor is in doubt from the start.
enum class TakenBack { kNo, kDeleted, kInDoubt };
using ShowBillList = std::function<DoubtAfterLook(DoubtedBill)>;
int RunBillEditor(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                  const std::vector<clientnet::_SAS_BILLROWREC>& rows, const ShowBillList& showList = {},
                  TakenBack takenBack = TakenBack::kNo);
int RunBillEditor(QWidget* parent, int editorType, const clientnet::_SAS_BILLROWREC& head,
                  const std::vector<clientnet::_SAS_BILLROWREC>& rows, const ShowBillList& showList = {},
                  TakenBack takenBack = TakenBack::kNo);

}  // namespace velk::bills
