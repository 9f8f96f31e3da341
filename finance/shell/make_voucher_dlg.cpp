// See make_voucher_dlg.h.
#include "finance/shell/make_voucher_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/menu_builder.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/shell_icons.h"
#include "finance/shell/voucher_commands.h"
#include "finance/shell/voucher_view.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::finance {
namespace {

// The icon of a tool-bar command.
QIcon ToolIcon(int commandId) {
  // Only the purchase, sale and query buttons have icons; any other id gets an empty icon.
  switch (commandId) {
    case ID_GOODS_PURCHASE: return ShellIcon(IDI_PURCHASE);
    case ID_GOODS_SALE: return ShellIcon(IDI_SALE);
    case ID_QUERY_VOUCHER: return ShellIcon(IDI_QUERY);
    default: return {};
  }
}

}  // namespace

// m_postInDoubt holds the question to ask and the look to run when the user wants to see the last
// voucher. Initial lines are copied here but shown only in OnInitDialog.
CMakeVoucherDlg::CMakeVoucherDlg(QWidget* parent, const VoucherLines* initialLines, std::string startMode)
    : ui::CDialog(parent),
      m_startMode(std::move(startMode)),
      m_postInDoubt(kCheckLastVoucherQuestion, [this] { LookForLostPost(); }) {
  if (initialLines != nullptr) m_lines = *initialLines;
  setWindowTitle(QStringLiteral("制作记帐凭证"));

  auto* root = new QVBoxLayout(this);
  // This must follow the creation of root: BuildMenuAndToolBar fetches layout() and installs the
  // bars as its menu bar.
  BuildMenuAndToolBar();

  m_maker = MakeOneItemList(IDC_VOUCHER_MAKER, 19);
  m_partner = MakeOneItemList(IDC_VOUCHER_PARTNER, 19);
  m_member = MakeOneItemList(IDC_VOUCHER_MEMBER, 19);
  m_date = MakeOneItemList(IDC_VOUCHER_DATE, 19);
  m_summary = ui::MakeEdit(IDC_VOUCHER_SUMMARY, kSummaryLimit);
  root->addLayout(MakeVoucherHead(QStringLiteral("当前制单："), m_maker, m_partner, m_member, m_summary, m_date));

  root->addWidget(new QLabel(QStringLiteral("凭证明细列表：")));
  m_tabs = MakeVoucherTabs();
  root->addWidget(m_tabs);
  m_list = MakeVoucherLineList(IDC_VOUCHER_LINES);
  root->addWidget(m_list, 1);

  // MakeTotalsRow creates the debit and credit edits through the two pointers and returns the row
  // to which the two buttons are then appended.
  QHBoxLayout* foot = MakeTotalsRow(&m_debit, &m_credit);
  ui::AddButton(foot, IDC_POST_VOUCHER, QStringLiteral("记帐"));
  ui::AddButton(foot, ui::IDCANCEL, QStringLiteral("退出"));
  root->addLayout(foot);
  root->addWidget(ui::MakeNote(QStringLiteral("提示：请录入适当的凭证摘要说明，以便在今后的查询中获取详细的辅助信息")));

  connect(m_tabs, &QTabBar::currentChanged, this, [this] { OnSelchangeVoucherTab(); });
  connect(GetDlgItem<QAbstractButton>(IDC_POST_VOUCHER), &QAbstractButton::clicked, this, [this] { OnPostVoucher(); });
  resize(820, 560);
}

void CMakeVoucherDlg::BuildMenuAndToolBar() {
  auto* menuBar = new QMenuBar(this);
  // One action per voucher command, kept in m_actions by id. The menu reuses these actions through
  // at(), which throws std::out_of_range for a menu node whose id has no command.
  for (const VoucherCommand& c : VoucherCommands()) {
    auto* action = new QAction(QString::fromUtf8(c.menuText), this);
    action->setObjectName(QString::number(c.id));
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { OnVoucherCommand(id); });
    m_actions[c.id] = action;
  }
  FillMenuBar(menuBar, VoucherMenu(), [this](const MenuNode& n) { return m_actions.at(n.id); });
  auto* tools = new QToolBar(this);
  tools->setIconSize(QSize(32, 32));
  for (const ToolButton& b : VoucherToolBar()) {
    if (b.id == 0) {
      tools->addSeparator();
      continue;
    }
    // The menu bar would show an icon in place of the text of a top-level item that has
    // one (32798): the button is an action of its own that runs the menu's command.
    auto* action = new QAction(ToolIcon(b.id), QString::fromUtf8(b.toolTip), tools);
    action->setToolTip(QString::fromUtf8(b.toolTip));
    QAction* command = m_actions.at(b.id);
    connect(action, &QAction::triggered, command, &QAction::trigger);
    // The button follows its command's enabled state, so greying in UpdateCommandUI reaches both
    // the menu item and the button.
    connect(command, &QAction::enabledChanged, action, &QAction::setEnabled);
    tools->addAction(action);
  }
  auto* bars = new QWidget(this);
  auto* barsLayout = new QVBoxLayout(bars);
  barsLayout->setContentsMargins(0, 0, 0, 0);
  barsLayout->setSpacing(0);
  barsLayout->addWidget(menuBar);
  barsLayout->addWidget(tools);
  // A layout holds one menu bar widget: the menu and the tool bar go in as one.
  QVBoxLayout* root = qobject_cast<QVBoxLayout*>(layout());
  root->setMenuBar(bars);
}

bool CMakeVoucherDlg::OnInitDialog() {
  // Initial lines are shown before the start mode's command runs, so its sub-dialog opens from
  // within OnInitDialog with those lines already on screen. An unknown or empty start mode runs
  // nothing.
  SetOneItem(m_maker, QString::fromStdString(UserName()), NetPara().MemberId, MemberStyleIcon(NetPara().MemberStyle));
  ResetVoucherTabs(m_tabs);
  UpdateCommandUI();
  if (!m_lines.empty()) RefreshVoucher();
  if (const VoucherCommand* c = VoucherCommandOfStartMode(m_startMode)) OnVoucherCommand(c->id);
  return true;
}

void CMakeVoucherDlg::UpdateCommandUI() {
  // The query is always enabled; every other command only when a sub-dialog factory is registered
  // under its id.
  for (auto& [id, action] : m_actions) action->setEnabled(id == ID_QUERY_VOUCHER || FindVoucherDialog(id) != nullptr);
}

void CMakeVoucherDlg::OnVoucherCommand(int commandId) {
  if (commandId == ID_QUERY_VOUCHER) {
    OnQueryVoucher();
    return;
  }
  const VoucherCommand* command = FindVoucherCommand(commandId);
  const VoucherDialogFactory* factory = FindVoucherDialog(commandId);
  if (command == nullptr || factory == nullptr) return;
  // The sub-dialog lives in its own scope, so it is destroyed before the refresh or the dialog's
  // end. It writes the voucher into m_lines through the pointer it was given.
  int result = ui::IDCANCEL;
  {
    std::unique_ptr<ui::CDialog> dialog = (*factory)(this, &m_lines);
    if (!dialog) return;
    // Named by its resource, as its controls by their ids.
    dialog->setObjectName(QString::number(command->dialogResource));
    result = dialog->DoModal();
  }
  // After a Cancel, EndsAfterCancel decides from the command and from whether a start mode opened
  // the dialog; even then MayLeave can keep the dialog. An IDOK, or a kept dialog, shows the lines
  // again.
  if (result == ui::IDCANCEL && EndsAfterCancel(*command, !m_startMode.empty()) && MayLeave()) {
    EndDialog(ui::IDCANCEL);
    return;
  }
  RefreshVoucher();
}

void CMakeVoucherDlg::OnCancel() {
  if (MayLeave()) EndDialog(ui::IDCANCEL);
}

bool CMakeVoucherDlg::MayLeave() {
  // Leaving is free unless a post is in doubt, or has been looked at and not posted again. In
  // those cases only OK on the question lets the dialog end.
  if (!m_postInDoubt.InDoubt() && !m_askBeforePostingAgain) return true;
  return ui::MessageBox(this, QString::fromUtf8(kExitAfterLostPostQuestion), ui::kDefaultCaption,
                        ui::MB_OKCANCEL | ui::MB_ICONINFORMATION) == ui::IDOK;
}

void CMakeVoucherDlg::OnQueryVoucher() {
  // While a post is in doubt, the query command itself counts as the look, so it goes through
  // LookForLostPost.
  if (m_postInDoubt.InDoubt()) {
    LookForLostPost();  // the query opens on the last voucher
    return;
  }
  RunVoucherQuery();
}

bool CMakeVoucherDlg::RunVoucherQuery() {
  bool shown = false;
  {
    // The query works on m_lines and may replace them with reversing lines, which the refresh then
    // shows. Shown is read before the query is destroyed.
    CQueryVoucherDlg query(this, "", &m_lines);
    query.DoModal();
    shown = query.Shown();
  }
  RefreshVoucher();
  return shown;
}

// Only a query that showed the books is a look: one that met a silent server showed nothing
// to look at, and the post stays in doubt.
void CMakeVoucherDlg::LookForLostPost() {
  if (!RunVoucherQuery()) {
    m_postInDoubt.CarryOn();
    return;
  }
  // A successful look ends the doubt but arms the post-again question, because the looked-at
  // voucher may already be stored.
  m_postInDoubt.Seen();
  m_askBeforePostingAgain = true;
}

bool CMakeVoucherDlg::MayPostAgain() {
  if (!m_askBeforePostingAgain) return true;
  // 否 the default: Enter out of habit must not post the voucher twice.
  if (ui::MessageBox(this, QString::fromUtf8(kPostAgainQuestion), ui::kDefaultCaption,
                     ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
    return false;
  // Yes disarms the question, so later posts in this dialog go without asking.
  m_askBeforePostingAgain = false;
  return true;
}

void CMakeVoucherDlg::RefreshVoucher() {
  if (m_lines.empty()) return;  // the screen keeps what it showed
  const clientnet::_VOUCHERLINE& first = m_lines.front();
  ShowPartnerAndMember(first, m_partner, m_member);
  m_summary->setText(QString::fromStdString(first.Descript));
  SetOneItem(m_date, QString::fromStdString(first.ServiceDate));
  FillVoucherTabs(m_tabs, m_lines);
  ShowVoucherLines();
}

void CMakeVoucherDlg::ShowVoucherLines() { finance::ShowVoucherLines(m_lines, m_tabs, m_list, m_debit, m_credit); }

void CMakeVoucherDlg::OnSelchangeVoucherTab() { ShowVoucherLines(); }

void CMakeVoucherDlg::OnPostVoucher() {
  // A post needs lines, consent from m_postInDoubt (which asks again while a post is in doubt),
  // and, after a look, a Yes to posting again.
  if (m_lines.empty() || !m_postInDoubt.MaySend(this) || !MayPostAgain()) return;
  const std::string summary = m_summary->text().trimmed().toStdString();
  // The trimmed summary overwrites every line's description, so the text in the summary field is
  // what gets stored.
  for (clientnet::_VOUCHERLINE& line : m_lines) line.Descript = summary;
  const clientnet::_NET_RESULT r = clientnet::RequestVoucherSave(NetPara(), &m_lines);
  if (m_postInDoubt.Lost(this, r)) return;  // lines kept
  // A refusal shows the server's text and keeps everything for another try; only a success clears
  // the dialog and says it is done.
  if (clientui::ShowIfFailed(this, r)) return;
  ClearVoucher();
  ui::MessageBox(this, QString::fromUtf8(kPostedText), QString::fromUtf8(kPostedCaption),
                 ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CMakeVoucherDlg::ClearVoucher() {
  // Every control is cleared except the maker, which stays the signed-in user.
  m_lines.clear();
  m_list->DeleteAllItems();
  ResetVoucherTabs(m_tabs);
  ClearOneItem(m_partner);
  ClearOneItem(m_member);
  ClearOneItem(m_date);
  m_summary->clear();
  m_debit->clear();
  m_credit->clear();
}

}  // namespace velk::finance
