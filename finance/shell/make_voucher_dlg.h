// CMakeVoucherDlg, "制作记帐凭证": the dialog in which one voucher is put together, looked
// at and posted. It builds no line itself: its menu and tool bar (voucher_commands.h) open
// the voucher sub-dialogs registered under their commands (command_registry.h), and the
// voucher query (32798) makes reversing lines.
//
// Controls: 1086 maker (the signed-in user), 1003 partner and 1001 member of line 0, 1044
// summary (100 GBK bytes), 1007 business date of line 0, 1005 sub-number tabs, 1039 lines of
// the selected sub-number, 1047/1051 its debit and credit totals, 1090 "记帐", 2 "退出".
// Request 50501 (RequestVoucherSave). No notices.
//
// The voucher sub-dialog contract: a sub-dialog is created with (this dialog, its line
// vector), named by its row's resource (objectName "188" for the loan), run with DoModal and
// deleted. It reads nothing of the vector; on its generate
// button it runs its checks (a failed one: its message under "提示", the vector untouched),
// then replaces the vector's content with the new voucher (sub-number 1 first, every line
// with the same business date and summary, debit and credit balanced per sub-number) and
// ends with IDOK; Cancel leaves the vector untouched; it never posts. Afterwards the dialog
// shows the vector again, or ends when the command's after-cancel rule says so.
//
// Opened by the frame (start mode ""), by a register's voucher button (a start mode opens
// that command's sub-dialog at once) and after a reversal with initial lines, which are
// shown at once. Enter never ends it: its ways out are "退出", Esc and the sub-dialog rules.
// Posting writes the trimmed summary into every line; a refusal shows the server's text and
// keeps everything; a success empties the dialog and says "凭证已经完成保存和记帐。"
// ("完成"). A post whose answer never came may have stored the voucher: the dialog says so,
// keeps everything and offers the last voucher (kCheckLastVoucherQuestion; Yes opens the
// voucher query on it); until the user has looked at it (that way or by the query command) a
// later "记帐" is not sent but asks again (clientui::CSaveInDoubt). A look counts once the
// query has shown the books (CQueryVoucherDlg::Shown); one that failed said so and leaves the
// post in doubt. After a look the first "记帐" asks whether to post again
// (kPostAgainQuestion, 否 the default): the user may not have found the voucher, or may press
// it out of habit. While a post is in doubt (or looked at, and not posted again) "退出", Esc and a
// sub-dialog's Cancel that would end the dialog ask first (kExitAfterLostPostQuestion, OK
// or Cancel, Cancel keeping the dialog): the voucher on screen may be the only trace of one
// the user has not found yet. It returns nothing to its opener.
#pragma once

#include <QString>

#include <map>
#include <string>

#include "clientnet/ui/save_in_doubt.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/voucher_view.h"
#include "platform/ui/dialog.h"

class QAction;
class QLineEdit;
class QTabBar;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_VOUCHER_SUMMARY = 1044;
inline constexpr int IDC_POST_VOUCHER = 1090;

inline constexpr std::size_t kSummaryLimit = 100;  // GBK bytes
inline constexpr const char* kPostedText = "凭证已经完成保存和记帐。";
inline constexpr const char* kPostedCaption = "完成";
inline constexpr const char* kCheckLastVoucherQuestion = "是否查看最后一张凭证？";
// Asked before the first post after a look at the last voucher: the voucher may be stored.
inline constexpr const char* kPostAgainQuestion =
    "上次记帐没有收到应答。刚才查看的凭证中如果已经有这张凭证，再次记帐会多出一张同样的凭证。是否重新记帐？";
// Asked by "退出" while a post is in doubt: the voucher may be stored, and only what is on
// screen goes.
inline constexpr const char* kExitAfterLostPostQuestion =
    "记帐时没有收到应答，凭证可能已经保存。退出后这里的凭证内容不再保留，凭证是否已经保存请在“凭证查询冲正”中查看最后一张"
    "凭证。确认是否要退出？";

class CMakeVoucherDlg : public ui::CDialog {
  Q_OBJECT

 public:
  // The initial lines (may be nullptr) are copied; the start mode is "" or one of the twelve
  // words of voucher_commands.h.
  CMakeVoucherDlg(QWidget* parent, const VoucherLines* initialLines, std::string startMode);

  const VoucherLines& Lines() const { return m_lines; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter does not end the dialog
  void OnCancel() override;

 private:
  // Whether the dialog may end: asks while a post is in doubt.
  bool MayLeave();
  void BuildMenuAndToolBar();
  void UpdateCommandUI();
  void OnVoucherCommand(int commandId);
  void OnQueryVoucher();
  // Runs the voucher query; whether it showed the books.
  bool RunVoucherQuery();
  // The look at the last voucher for a post in doubt.
  void LookForLostPost();
  bool MayPostAgain();
  void RefreshVoucher();
  void ShowVoucherLines();
  void OnSelchangeVoucherTab();
  void OnPostVoucher();
  void ClearVoucher();

  std::string m_startMode;
  VoucherLines m_lines;
  std::map<int, QAction*> m_actions;
  clientui::CListCtrlEx* m_maker;
  clientui::CListCtrlEx* m_partner;
  clientui::CListCtrlEx* m_member;
  clientui::CListCtrlEx* m_date;
  clientui::CListCtrlEx* m_list;
  QLineEdit* m_summary;
  QLineEdit* m_debit;
  QLineEdit* m_credit;
  QTabBar* m_tabs;
  clientui::CSaveInDoubt m_postInDoubt;
  bool m_askBeforePostingAgain = false;
};

}  // namespace velk::finance
