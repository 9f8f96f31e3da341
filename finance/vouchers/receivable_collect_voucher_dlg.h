// CReceivableCollectVoucherDlg, "制作应收帐款收款核销记帐凭证" (command 32819): money a business
// partner pays, or its advance receipts, payables or other payables, set against its open
// receivable items, with the written-off revenue and cost moved out of transit. The picker
// shape (picker_shape_dlg.h) on the voucher dialog frame; the rules without widgets are in
// receivable_collect_voucher.h.
//
// Controls: 1132 partner picker (partners), 1130 its receivables balance (1122, as the server
// keeps it), 1134 handler picker, 1113 the open items (one row per item; the write-off cell
// of a row in green: money in column 7 for styles 1, 2 and 4, quantity in column 8 for
// style 3), 1127 the cell editor, 1031 the write-off total (read-only), 1069 "现金",
// "银行存款", "预收帐款", "应付帐款", "其他应付款", 1116 the account (cash or bank accounts,
// or the partner alone), 1027 the amount's caption, 1124 the amount (typed for cash and
// bank, else the partner's balance on that ledger, read-only), 1084 "余款记入预收帐款",
// 1120 "生成凭证", 2 "退出".
//
// - A new partner: its member in charge into the handler picker (20244), the balance edit
//   0.00 then its 1122 balance (50583); for a balance way the partner into 1116 and its
//   balance on that ledger into the amount (0.00 first); the items again (50586) with empty
//   write-offs and an empty total.
// - 1069: cash or bank: their accounts (50142, none selected), the amount emptied and typed,
//   the surplus box on and checked; the others: the partner and its balance, the amount
//   read-only, the box off and cleared.
// - A click on a row's write-off cell opens the editor on it; any click in the list drops a
//   running edit unsaved. Enter in the editor commits the write-off (a refusal keeps the
//   editor open) and shows the total; Enter never closes the dialog (enter_key_filter.h).
// - 1120: the checks and the voucher of sub-numbers 1 to 3 (the costs by 50583 first).
// Returns IDOK with the caller's lines replaced; handles no notices.
#pragma once

#include <vector>

#include "clientnet/ledger_book_requests.h"
#include "finance/vouchers/picker_shape_dlg.h"

class QCheckBox;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_RECV_ITEMS = 1113;
inline constexpr int IDC_WRITE_OFF_TOTAL = 1031;
inline constexpr int IDC_AMOUNT_CAPTION = 1027;
inline constexpr int IDC_SURPLUS_TO_ADVANCE = 1084;

class CReceivableCollectVoucherDlg : public CPickerShapeDlg {
  Q_OBJECT

 public:
  CReceivableCollectVoucherDlg(QWidget* parent, VoucherLines* lines);

 protected:
  bool OnInitDialog() override;
  VoucherDraft MakeVoucher() override;
  void OnPartnerChanged() override;
  void OnSelchangeAccount() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowItems();
  void OnClickItemList(const QPoint& pos);
  void DropCellEdit();
  void OnEnter(QObject* target);
  std::vector<std::string> ColumnTexts(int column) const;

  std::vector<clientnet::_RECEIVABLE_ITEM> m_items;  // row i shows item i
  int m_editRow = -1;
  int m_editColumn = -1;
  clientui::CListCtrlEx* m_itemList;
  QLineEdit* m_cellEditor;
  QLineEdit* m_total;
  QLineEdit* m_caption;
  QLineEdit* m_received;
  QCheckBox* m_surplus;
};

}  // namespace velk::finance
