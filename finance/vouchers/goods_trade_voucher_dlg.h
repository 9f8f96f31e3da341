// CGoodsTradeVoucherDlg: the goods purchase and sale voucher dialogs, one class driven by
// their table entry (goods_trade_voucher.h; the named classes in goods_trade_voucher_dlgs.h),
// on the voucher dialog frame (voucher_dlg.h).
//
// Controls: the imported bill's head as one-item lists (1118 bill number, 1078 partner with
// icon 138, 1070 person in charge, 1094 summary, 1100 payment mode, 1086 maker, 1121
// verifier; persons with their member-style icon), the goods list 1000 (a row per imported
// line; a sale's unit-cost cells that take a typed cost in green), 1059 total (read-only),
// 1075 way of settling, 1104 its ledger (one item, item data the ledger code), 1112 its
// account, 1114 "导入单据", 1110 "生成凭证", 2 "取消"; a sale's hidden cost editor 1127.
//
// - 1114: the held lines are dropped, CSelectBillDlg runs for the entry's business type;
//   on OK the lines are shown (a sale first costs them by 50581/50583: a refusal empties the
//   dialog, then shows its message). A cancelled import leaves the old bill on screen with
//   no lines held.
// - 1075 (and after every import with lines): 1104 gets the way's ledger; 1112 the cash or
//   bank accounts (50142, none selected) or the bill's partner alone, selected.
// - Sale: a click on the cost cell of a line without a known cost opens the editor on it; a
//   click anywhere else in the list drops the edit unsaved; Enter in the editor on the text
//   it opened on only closes it (cost_cells.h), else it keeps the
//   typed cost (read as an amount) as the line's known cost; a text that does not read is
//   refused, the editor open on it: "金额格式不正确！", or "金额超出允许的范围！" when too large. Enter never closes a
//   sale's dialog (enter_key_filter.h); the purchase's follows the frame.
// - 1110: the checks and lines of goods_trade_voucher.h (a sale's missing cost asks with Yes
//   and No and stops whatever the answer).
// Requests: the bill selection's 32181, 50142, 50581, 50583. Returns IDOK with the caller's
// lines replaced. The bill-selection dialog follows the notices itself; this one handles none.
#pragma once

#include <optional>

#include "finance/vouchers/goods_trade_voucher.h"
#include "finance/vouchers/voucher_dlg.h"

class QLineEdit;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_GOODS_LIST = 1000;
inline constexpr int IDC_BILL_NUMBER = 1118;
inline constexpr int IDC_BILL_PARTNER = 1078;
inline constexpr int IDC_BILL_PERSON_IN_CHARGE = 1070;
inline constexpr int IDC_BILL_SUMMARY = 1094;
inline constexpr int IDC_BILL_PAYMENT_MODE = 1100;
inline constexpr int IDC_BILL_MAKER = 1086;
inline constexpr int IDC_BILL_VERIFIER = 1121;
inline constexpr int IDC_BILL_TOTAL = 1059;
inline constexpr int IDC_SETTLE_WAY = 1075;
inline constexpr int IDC_SETTLE_LEDGER = 1104;
inline constexpr int IDC_SETTLE_ACCOUNT = 1112;
inline constexpr int IDC_IMPORT_BILL = 1114;

class CGoodsTradeVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CGoodsTradeVoucherDlg(QWidget* parent, VoucherLines* lines, const trade::GoodsTradeKind& kind);
  const trade::GoodsTradeKind& kind() const { return m_kind; }

 protected:
  bool OnInitDialog() override;
  VoucherDraft MakeVoucher() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnImportBills();
  void ShowImportedBill();
  void ShowGoodsRows();
  void OnSettleWayChanged();
  void OnCostCellClick(const QPoint& pos);
  void DropCellEdit();
  void OnEnter(QObject* target);

  const trade::GoodsTradeKind& m_kind;
  trade::BillLines m_billLines;             // row i of the goods list is line i
  trade::CostLines m_costs;                 // a sale's: entry i is the cost of line i
  std::optional<LedgerRef> m_settleLedger;  // what list 1104 shows
  int m_editRow = -1;
  int m_editColumn = -1;
  clientui::CListCtrlEx* m_goodsList;
  clientui::CListCtrlEx* m_billNumber;
  clientui::CListCtrlEx* m_partner;
  clientui::CListCtrlEx* m_personInCharge;
  clientui::CListCtrlEx* m_summary;
  clientui::CListCtrlEx* m_paymentMode;
  clientui::CListCtrlEx* m_maker;
  clientui::CListCtrlEx* m_verifier;
  clientui::CListCtrlEx* m_settleLedgerList;
  QLineEdit* m_total;
  QComboBox* m_settleWay;
  QComboBox* m_settleAccount;
  QLineEdit* m_costEditor = nullptr;
};

}  // namespace velk::finance
