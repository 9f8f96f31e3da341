// COpeningPlatformDlg, "初始建帐平台": the main dialog of the opening-accounts client. It
// shows every ledger of the chart of accounts (request 50141) with its opening balance in
// three lists, assets, liabilities and owner's equity, each with its total, and the goods
// held on consignment (ledger 1271) in a fourth list (lines: platform_lines.h).
//
// - A right-click on a ledger's head line in the asset or liability list expands it into
//   its opening rows or folds it again.
// - A double-click on a line of the first three lists runs its ledger's dialog
//   (ledger_dialogs.h), a double-click anywhere on the consigned-goods list the dialog of
//   1271; the list is filled again when the dialog closes (not after one that could not
//   open: nothing changed, and its failure was said).
// - "建帐" runs CStartAccountsDlg; "退出" ends the program. Enter ends nothing.
// - Hovering a line of the first three lists shows its ledger's note as a tool tip; a cell
//   that cannot show its text whole (a figure shown as "###") shows that text instead.
//   初始数 holds kWidestOpeningMoney (platform_lines.h) whole.
// - Notices 101, 120 and 130 refresh an open selection dialog (ostrel_context.h); the
//   lists are not filled again.
// A failed 50141 or 50241 is said, once per fill of the lists (at the opening, or of one list
// after a right-click or a dialog): the requests of a fill stop at the first failure, so that a
// server that refuses or does not answer costs one box and at most one time-out. A ledger
// whose rows did not come shows no money, and its list no total (platform_lines.h); the title of
// a list a failure left without its answers says so (kListUnreadMark). The next fill (a
// right-click, a dialog closed) fills its own list and then, while answered, every list a
// failure left without its answers, the ledger table first when that was one.
//
// Controls: IDC_WELCOME, IDC_ASSET_LIST, IDC_LIABILITY_LIST, IDC_EQUITY_LIST,
// IDC_CONSIGNIN_LIST, IDC_ASSET_TOTAL, IDC_LIABILITY_TOTAL, IDC_EQUITY_TOTAL,
// IDC_START_ACCOUNTS "建帐", IDCANCEL "退出".
// Requests: 50141 once, 50241 per ledger at every fill. Returns IDCANCEL.
#pragma once

#include <array>
#include <vector>

#include "clientnet/ui/list_ctrl_ex.h"
#include "opening/platform_lines.h"
#include "platform/ui/dialog.h"

class QLabel;
class QLineEdit;

namespace velk::opening {

using clientui::CListCtrlEx;

class PlatformFill;

inline constexpr const char* kPlatformCaption = "初始建帐平台";

class COpeningPlatformDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit COpeningPlatformDlg(QWidget* parent);

  // The ledger table as loaded (tests look at the expanded flags).
  const std::vector<LedgerEntry>& Ledgers() const { return m_ledgers; }
  // The connection record it signs with, the session's (tests look at what the sign-in put
  // there).

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the program goes on
  void OnRefreshNotice(const ui::NoticeSet& notices) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The three lists by their index, then the consigned-in goods: the panels a fill fills.
  enum ListIndex { kAssets = 0, kLiabilities = 1, kEquity = 2, kConsignedIn = 3 };
  static constexpr int kPanels = 4;

  void ListLedgers(PlatformFill& fill);
  void FillList(int which, PlatformFill& fill);
  void FillConsignedIn(PlatformFill& fill);
  void FillPanel(int panel, PlatformFill& fill);
  // Whether the panel's last fill got every answer it asked for.
  bool PanelFilled(int panel) const;
  // Each panel's title, marked while the panel is not filled.
  void MarkUnfilledPanels();
  // Fills the panel, then (the ledger table first) every panel an earlier fill left without
  // its answers, as far as this fill's requests are answered.
  void FillAgain(int panel);
  void OnRightClick(int which, int item);
  void OnDoubleClick(int which, int item);
  void OnConsignedInDoubleClick();
  void OnStartAccounts();
  // The dialog's result (IDCANCEL for a ledger without one).
  int RunLedgerDialog(int ledgerId);
  int ListOf(const QObject* viewport) const;

  std::vector<LedgerEntry> m_ledgers;
  bool m_ledgersListed = false;         // 50141 answered
  std::array<PlatformList, 3> m_lines;  // the row maps of the three lists
  std::array<CListCtrlEx*, 3> m_lists;
  std::array<QLineEdit*, 3> m_totals;
  CListCtrlEx* m_consignedIn;
  std::array<QLabel*, kPanels> m_titles;
  std::array<QString, kPanels> m_titleTexts;
  bool m_consignedInFilled = false;  // its 50241 answered
};

}  // namespace velk::opening
