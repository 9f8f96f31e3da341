// CHoldingRegisterDlg: the shape both holding registers share, told by a RegisterKind
// (holding_register.h): the fixed-asset register CFixedAssetDlg (dialog 197 "固定资产管理",
// fixed_asset_dlg.h) and the deferred-item register CDeferredItemDlg (dialog 198
// "待摊费用和低值易耗品管理", deferred_item_dlg.h). Made by the main frame with no parent and
// run with DoModal; the result means nothing.
//
// Controls: owner picker 1089 (members, any entry; a group stands for all its members), list
// 1123 (fixed assets) or 1099 (deferred items), cell editor 1127 (shown only while a cell is
// edited), button 1126 (no action), the voucher buttons of the kind (5, 9, 6, 7, 8, 10, 11;
// deferred: 5, 9, 1103, 7, 8) and 2 "退出".
//
// Requests: 50161 / 50162 ("CUR", kind 1, the chosen owner) after every choice of owner,
// every saved cell and every voucher dialog; 50112 / 50113 when Enter saves an edited cell.
// A refused update is not shown: it shows as the old value after the reload. An update
// without an answer is said: stored or not as the reload shows its row, either when the list
// cannot be read. A list that cannot be read is never shown as an owner without holdings: it
// is emptied and marked unread (CListCtrlEx::MarkUnread) before any box, its failure said (by
// the update's box after a save), and it is read again at the next notice, which comes once
// the server answers a request again (clientui::OweReadOnceAnswered), or at the next choice
// of owner. No owner chosen: no request, an empty list.
//
// A click on an editable cell (months; fixed assets also the salvage value) lays the editor
// over it; Enter in the editor checks and saves (holding_register.h), a click elsewhere drops
// the typed text. Enter never closes the register. A voucher button opens the make-voucher
// dialog in the button's start mode (its sub-dialog at once; a Cancel there closes it again)
// and reloads the list afterwards, so a posted voucher's holdings show.
#pragma once

#include <vector>

#include "finance/shell/holding_register.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CListCtrlEx;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

class CHoldingRegisterDlg : public ui::CDialog {
  Q_OBJECT

 public:
  const RegisterKind& kind() const { return m_kind; }

 protected:
  explicit CHoldingRegisterDlg(const RegisterKind& kind);

  bool OnInitDialog() override;
  void OnOK() override {}  // Enter never closes a register
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  // Reads the list as one read: false when it could not be read (it is empty and marked then,
  // its failure in `read`, not said).
  bool Reload(clientnet::QueryRead& read);
  // Reloads and says a failure.
  void ReloadAndSay();
  void OnClickList(const QPoint& pos);
  void OnSaveCell();
  void DropCellEdit();  // ends an edit leaving the cell as it was
  void OnVoucherButton(const char* startMode);

  const RegisterKind& m_kind;
  std::vector<HoldingRow> m_rows;  // row i of the list
  int m_editRow = -1;
  int m_editColumn = -1;
  selectlib::CSelectIdCtrl* m_owner;
  clientui::CListCtrlEx* m_list;
  QLineEdit* m_cellEditor;
};

}  // namespace velk::finance
