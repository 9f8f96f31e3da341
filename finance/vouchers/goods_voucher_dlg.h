// CGoodsVoucherDlg: the shape the four goods voucher dialogs share, built from one entry of
// goods_voucher_kinds.h (each dialog class is this with its entry). A voucher sub-dialog of
// the make-voucher dialog (make_voucher_dlg.h): made with the make-voucher dialog and its
// line vector, run once, deleted.
//
// Controls: the bill's header as one-item lists (1118 bill number, 1078 the partner of a
// consignment, 1070 person in charge, 1094 summary, 1086 maker, 1121 verifier; persons with
// their member-style icon), the detail list 1000 (eight columns, a row per imported line,
// cost cells of lines whose cost may be typed in green), the cost editor 1127 (laid over a
// cost cell while it is edited), 1114 "导入单据", 1110 "生成凭证", 2 "取消".
//
// "导入单据" drops the previous import, runs CSelectBillDlg for the kind's business type and
// costs the chosen lines (50581, and 50583 for the stock a line out draws on and a
// consignment's returns; the rules are in
// goods_voucher_rules.h): a refusal or a failed request shows its message and leaves the
// dialog empty. A click on a cost cell that may be edited opens the editor on it; Enter in
// the editor on the text it opened on (or the same amount) only closes it (cost_cells.h);
// otherwise it writes the value back and shows the lines again (a text that does not read as
// an amount is refused, the editor open on it: "金额格式不正确！", or "金额超出允许的范围！"
// when too large); a click anywhere in the list
// drops a running edit without writing it. Enter anywhere else does nothing.
//
// "生成凭证": the first refusal (nothing imported; "[第n行]..." with Yes and No for the first
// line without a cost, the dialog staying open whatever the answer; unequal increases and
// decreases) under "提示" with the caller's lines untouched, else the caller's lines are
// replaced with the voucher of the imported lines and the dialog ends with IDOK. Cancel and
// Esc end with IDCANCEL and leave the caller's lines. The bill-selection dialog follows the
// server's notices itself; this dialog handles none.
#pragma once

#include <string>
#include <vector>

#include "finance/shell/command_registry.h"
#include "finance/vouchers/goods_voucher_rules.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class CGoodsVoucherDlg : public ui::CDialog {
  Q_OBJECT

 public:
  const goods::GoodsVoucherKind& kind() const { return m_kind; }

 protected:
  CGoodsVoucherDlg(QWidget* pParent, VoucherLines* pLines, const goods::GoodsVoucherKind& kind);

  bool OnInitDialog() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnImportBill();
  void ShowBillLines();
  void OnClickDetailList(const QPoint& pos);
  void DropCellEdit();
  void OnEndCellEdit();
  void OnGenerateVoucher();

  VoucherLines* m_pLines;
  const goods::GoodsVoucherKind& m_kind;
  goods::BillLines m_billLines;  // the imported lines, row i of the list
  goods::CostLines m_costs;      // entry i: the cost of line i
  int m_editRow = -1;
  int m_editColumn = -1;
  clientui::CListCtrlEx* m_detailList;
  clientui::CListCtrlEx* m_billNumber;
  clientui::CListCtrlEx* m_client = nullptr;
  clientui::CListCtrlEx* m_personInCharge;
  clientui::CListCtrlEx* m_summary;
  clientui::CListCtrlEx* m_maker;
  clientui::CListCtrlEx* m_verifier;
  QLineEdit* m_costEditor;
};

}  // namespace velk::finance
