// See main_frame.h.
#include "finance/shell/main_frame.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "clientnet/ui/net_result_box.h"
#include "finance/shell/about_dlg.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/login_info_bar.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/menu_builder.h"
#include "finance/shell/shell_icons.h"
#include "platform/ui/message_box.h"

namespace velk::finance {

// m_session binds to the program context's session, so that session must exist before the frame is
// made. BuildMenu must run before BuildBars, which fetches the menu's action by id. BuildBars must
// run before RefreshLoginInfo, which writes into the bar it creates.
CMainFrame::CMainFrame() : m_session(clientui::Program().Session()) {
  setWindowTitle(QString::fromUtf8(kFrameTitle));
  setWindowIcon(ShellIcon(IDI_PROGRAM));
  BuildMenu();
  BuildBars();
  // The view: an empty pane behind the dialogs.
  auto* view = new QFrame;
  view->setAutoFillBackground(true);
  QPalette white = view->palette();
  white.setColor(QPalette::Window, Qt::white);
  view->setPalette(white);
  view->setFrameShape(QFrame::StyledPanel);
  setCentralWidget(view);
  statusBar()->showMessage(QStringLiteral("就绪"));
  RefreshLoginInfo();
  UpdateCommandUI();
  // Maximised: a window manager honours the state; without one the size says it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenu() {
  // Each action's objectName is its command id, which is how CommandAction finds it later. A
  // trigger goes through RunCommand, so enablement is checked again at run time.
  const ActionFor actionFor = [this](const MenuNode& n) {
    auto* action = new QAction(QString::fromStdString(n.text), this);
    action->setObjectName(QString::number(n.id));
    const int id = n.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return action;
  };
  FillMenuBar(menuBar(), FrameMenu(), actionFor);
  // A module may register a dialog after the frame was made (tests do).
  for (QMenu* menu : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::BuildBars() {
  auto* tools = addToolBar(QStringLiteral("工具栏"));
  tools->setObjectName(QStringLiteral("toolbar"));
  tools->setIconSize(QSize(32, 32));
  // The tool-bar button is the menu's own action with an icon added, so it shares that action's
  // enabled state; it is found only because BuildMenu already ran.
  QAction* make = CommandAction(ID_MAKE_VOUCHER);
  make->setIcon(ShellIcon(IDI_VOUCHER));
  make->setToolTip(QStringLiteral("凭证制作和查询"));
  make->setStatusTip(QStringLiteral("凭证制作和查询"));
  tools->addAction(make);

  auto* infoBand = addToolBar(QStringLiteral("登录信息"));
  infoBand->setObjectName(QStringLiteral("login_info_band"));
  m_infoBar = new CLoginInfoBar;
  infoBand->addWidget(m_infoBar);
  connect(m_infoBar, &CLoginInfoBar::command, this, &CMainFrame::RunCommand);
}

QAction* CMainFrame::CommandAction(int id) const { return findChild<QAction*>(QString::number(id)); }

// An item is enabled when it is a built-in frame command or has a registered dialog factory; ids
// with no action are skipped.
void CMainFrame::UpdateCommandUI() {
  for (int id : CommandIdsOf(FrameMenu())) {
    if (QAction* action = CommandAction(id))
      action->setEnabled(IsBuiltInFrameCommand(id) || FindFrameDialog(id) != nullptr);
  }
}

void CMainFrame::RunCommand(int id) {
  // Enablement is refreshed first, so a command reaching here directly (from the info bar or a
  // test) is checked against the registry as it is now. An id with no action, or a greyed one,
  // does nothing.
  UpdateCommandUI();
  const QAction* action = CommandAction(id);
  if (action == nullptr || !action->isEnabled()) return;
  switch (id) {
    case ID_MAKE_VOUCHER: OnMakeVoucher(); break;
    case ID_NEXT_FIN_DAY: OnNextFinancialDay(); break;
    case ID_MODIFY_PASSWORD: OnModifyPassword(); break;
    case ID_APP_ABOUT: OnAppAbout(); break;
    case ID_CASH_ACCOUNT_MANAGE:
    case ID_BANK_ACCOUNT_MANAGE: break;  // OnAccountManage: nothing
    default: OnFrameDialog(id); break;
  }
}

void CMainFrame::RefreshLoginInfo() {
  m_infoBar->SetInfo(QString::fromStdString(m_session.UserName()), QString::fromStdString(m_session.sysDate),
                     QString::fromStdString(m_session.finDate));
}

void CMainFrame::OnMakeVoucher() {
  CMakeVoucherDlg dialog(this, nullptr, "");
  dialog.DoModal();
}

void CMainFrame::OnNextFinancialDay() {
  // While an earlier move is in doubt, a press first looks at the server's day and sends nothing
  // unless the day is still the one that move started from.
  if (m_dayMoveInDoubt && !EarlierMoveSettled()) return;
  const std::string fromDay = m_session.finDate;
  // Only month-end and year-end steps ask a yes/no question; any answer but Yes returns before a
  // request is sent. A same-month step goes straight to the request.
  const DayStep step = NextDayStep(fromDay);
  const char* question = nullptr;
  const char* caption = nullptr;
  switch (step) {
    case DayStep::MonthEnd:
      question = kMonthEndQuestion;
      caption = kMonthEndCaption;
      break;
    case DayStep::YearEnd:
      question = kYearEndQuestion;
      caption = kYearEndCaption;
      break;
    case DayStep::SameMonth: break;
  }
  if (question != nullptr && ui::MessageBox(this, QString::fromUtf8(question), QString::fromUtf8(caption),
                                            ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
    return;
  std::string sysDate, finDate, timestamp;
  const clientnet::_NET_RESULT r =
      clientnet::RequestNextFinDay(m_session.para, m_session.para.MemberId, &sysDate, &finDate, &timestamp);
  if (clientnet::AnswerLost(r)) {
    // The server may have moved the day and renewed the session: the old timestamp would be
    // refused, and a second press would move the day again unseen. Its day, read at once,
    // tells; while it cannot be read the move stays in doubt and the next press looks first.
    clientnet::_NET_RESULT look;
    // A successful look has already written the server's dates into the session, so comparing them
    // with fromDay tells whether the move happened. A failed look records the starting day and
    // step, and the next press then goes through EarlierMoveSettled.
    DayMoveFound found = DayMoveFound::kUnknown;
    if (LookAtServersDay(&look)) {
      found = m_session.finDate != fromDay ? DayMoveFound::kMoved : DayMoveFound::kNotMoved;
    } else {
      m_dayMoveInDoubt = DayMoveInDoubt{fromDay, step};
    }
    const std::string said = DayMoveOutcomeText(found, step, clientnet::MSG_ANSWER_TIMEOUT, m_session.finDate);
    ui::MessageBox(this, QString::fromStdString(clientnet::SaidFor(r, said)));
    return;
  }
  // A failure is shown and changes nothing; so does a success that carries no timestamp. Only with
  // a timestamp are the session's timestamp and both dates replaced and then shown.
  if (clientui::ShowIfFailed(this, r) || timestamp.empty()) return;
  clientnet::SetTimestamp(m_session.para, timestamp);
  m_session.sysDate = sysDate;
  m_session.finDate = finDate;
  RefreshLoginInfo();
}

bool CMainFrame::LookAtServersDay(clientnet::_NET_RESULT* look) {
  *look = clientnet::SignIn(m_session.para, &m_session.sysDate, &m_session.finDate);
  if (look->status <= 0) return false;
  RefreshLoginInfo();
  return true;
}

bool CMainFrame::EarlierMoveSettled() {
  // The doubt is copied before it may be reset. A failed look keeps the doubt and says the outcome
  // is unknown, with the look's own message. A successful look drops the doubt: an unchanged day
  // lets this move be sent, while a changed day is said as moved earlier and this press sends
  // nothing.
  const DayMoveInDoubt doubt = *m_dayMoveInDoubt;
  clientnet::_NET_RESULT look;
  if (!LookAtServersDay(&look)) {
    ui::MessageBox(this, QString::fromStdString(
                             DayMoveOutcomeText(DayMoveFound::kUnknown, doubt.step, look.message, std::string())));
    return false;
  }
  m_dayMoveInDoubt.reset();
  if (m_session.finDate == doubt.fromDay) return true;
  // A year-end made is not asked for again, nor a day moved twice unseen.
  ui::MessageBox(
      this, QString::fromStdString(DayMoveOutcomeText(DayMoveFound::kMovedBefore, doubt.step, {}, m_session.finDate)));
  return false;
}

void CMainFrame::OnModifyPassword() {
  clientui::CModifyCurUserPwdDlg dialog(this, &m_session.para);
  dialog.DoModal();
}

void CMainFrame::OnAppAbout() {
  CAboutDlg dialog(this, ShellIcon(IDI_PROGRAM), kAboutTexts);
  dialog.DoModal();
}

void CMainFrame::OnFrameDialog(int id) {
  const FrameDialogFactory* factory = FindFrameDialog(id);
  if (factory == nullptr) return;
  // The factory gets the frame as parent; a factory that returns no dialog opens nothing.
  std::unique_ptr<ui::CDialog> dialog = (*factory)(this);
  if (dialog) dialog->DoModal();
}

}  // namespace velk::finance
