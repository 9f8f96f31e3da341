// The server window: start-up of the server it owns, its lines and lists, timers and
// closing. See server_main_dlg.h for what it shows and the threading rules.
#include "server/window/server_main_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <cstdio>

#include "platform/service/process_list.h"
#include "platform/service/service_control.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "server/core/server_status.h"
#include "server/window/change_server_password_dlg.h"
#include "server/window/monitor_text.h"
#include "server/window/system_admin_dlg.h"
#include "wire/notices.h"

namespace velk::server {
namespace {

constexpr int kStatusEveryMs = 60 * 1000;
constexpr int kWatchEveryMs = 1000;
constexpr std::size_t kMonitorBacklog = 256;  // more lines than the monitor can show
constexpr const char* kCaption = "Velk服务端-网络版";

}  // namespace

CServerMainDlg::CServerMainDlg(ServerSettings settings, const HandlerTable& handlers, QWidget* parent)
    : ui::CDialog(parent), m_settings(std::move(settings)), m_handlers(handlers) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
  BuildControls();
}

CServerMainDlg::~CServerMainDlg() { CloseServer(); }

void CServerMainDlg::BuildControls() {
  m_listClients = new QListWidget;
  ui::SetCtrlId(m_listClients, IDC_CLIENTS);
  m_listClients->setViewMode(QListView::ListMode);
  m_editMonitor = new QPlainTextEdit;
  ui::SetCtrlId(m_editMonitor, IDC_MONITOR);
  m_editMonitor->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_editStatus = new QLineEdit;
  ui::SetCtrlId(m_editStatus, IDC_STATUS);
  m_editStatus->setReadOnly(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("已登录客户端地址：")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("请求报文监控：")), 0, 1);
  grid->addWidget(m_listClients, 1, 0);
  grid->addWidget(m_editMonitor, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 4);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(new QLabel(QStringLiteral("当前系统时钟：")));
  statusRow->addWidget(m_editStatus, 1);
  grid->addLayout(statusRow, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  connect(ui::AddButton(buttons, IDC_SYSTEM_ADMIN, "系统操作员管理"), &QPushButton::clicked, this,
          &CServerMainDlg::OnSystemAdmin);
  connect(ui::AddButton(buttons, IDC_CHANGE_SYSTEM_STATE, "变更系统状态"), &QPushButton::clicked, this,
          &CServerMainDlg::OnChangeSystemState);
  connect(ui::AddButton(buttons, IDC_CHANGE_SERVER_PASSWORD, "修改管理口令"), &QPushButton::clicked, this,
          &CServerMainDlg::OnChangeServerPassword);
  connect(ui::AddButton(buttons, IDC_CLEAR_MONITOR, "清空监视"), &QPushButton::clicked, this,
          &CServerMainDlg::OnClearMonitor);
  buttons->addStretch(1);
  QPushButton* stop = ui::AddButton(buttons, IDC_STOP_SERVICE, "关闭服务");
  stop->setDefault(true);
  connect(stop, &QPushButton::clicked, this, &CServerMainDlg::OnStopService);
  grid->addLayout(buttons, 3, 0, 1, 2);
  resize(960, 540);
}

// The server first, through the one assembly every start uses (a database held by another
// process ends everything before a port is opened); then the tray, the status line and the
// timers.
bool CServerMainDlg::OnInitDialog() {
  m_server = std::make_unique<ServerRuntime>(m_settings, m_handlers, Sinks());
  std::string error;
  const ServerRuntime::StartResult started = m_server->Start(&error);
  if (started != ServerRuntime::StartResult::kStarted) {
    // The cause a person can mend, then the database's or the system's own text; in the box
    // too as below it, unless a port was refused.
    std::fprintf(stderr, "%s\n", error.c_str());
    if (started != ServerRuntime::StartResult::kListenFailed) {
      ui::MessageBox(this, QString::fromUtf8(error), ui::kDefaultCaption, ui::MB_OK);
      StopServerService();
    }
    m_server.reset();
    m_exitCode = 1;
    m_closed = true;
    EndDialog(ui::IDCANCEL);
    return true;
  }
  m_pDBAccess = &m_server->dba();
  m_pAdminDlg = nullptr;
  AddTrayIcon();
  if (m_tray) QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
  UpdateStatusLine();
  StartTimers();
  return true;
}

// What the running server tells the window. Every sink but the warning runs on a server
// thread: it hands its news to the window's thread and returns.
RuntimeSinks CServerMainDlg::Sinks() {
  RuntimeSinks sinks;
  sinks.monitor = [this](const std::string& line) { QueueMonitorLine(line); };
  sinks.clients = [this](const std::vector<std::string>& addresses) {
    QStringList list;
    for (const std::string& a : addresses) list << QString::fromStdString(a);
    QMetaObject::invokeMethod(
        this, [this, list] { ShowClients(list); }, Qt::QueuedConnection);
  };
  sinks.notice = [this](int code) {
    QMetaObject::invokeMethod(
        this, [this, code] { OnNotice(code); }, Qt::QueuedConnection);
  };
  // The operator sees it where he looks at the server, and the service log has it too.
  sinks.warning = [this](const std::string& text) {
    std::fprintf(stderr, "kestrune: %s\n", text.c_str());
    QueueMonitorLine(text);
  };
  return sinks;
}

void CServerMainDlg::QueueMonitorLine(const std::string& line) {
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(m_monitorMutex);
    first = m_monitorLines.empty();
    m_monitorLines.push_back(line);
    if (m_monitorLines.size() > kMonitorBacklog) m_monitorLines.erase(m_monitorLines.begin());
  }
  if (first)
    QMetaObject::invokeMethod(
        this, [this] { TakeMonitorLines(); }, Qt::QueuedConnection);
}

void CServerMainDlg::StartTimers() {
  m_statusTimer = new QTimer(this);
  connect(m_statusTimer, &QTimer::timeout, this, &CServerMainDlg::UpdateStatusLine);
  m_statusTimer->start(kStatusEveryMs);
  if (!m_settings.watchProcess.empty()) {
    m_watchTimer = new QTimer(this);
    connect(m_watchTimer, &QTimer::timeout, this, &CServerMainDlg::WatchProcess);
    m_watchTimer->start(kWatchEveryMs);
  }
}

// The clock step waits for the database lock; while a request or a settlement holds it the
// minute's update is skipped rather than freezing the window behind it.
void CServerMainDlg::UpdateStatusLine() {
  if (!m_pDBAccess) return;
  clock::DateTime now;
  std::string message;
  int status = 0;
  if (!m_pDBAccess->TryGetServerStatus(now, message, status)) return;
  m_editStatus->setText(QString::fromStdString(FormatStatusLine(status, now)));
}

// Said where the window's other words that outlive it go (the service log has them too), as
// the window closes at once: a box would keep the program waiting after the server stopped.
void CServerMainDlg::WatchProcess() {
  if (service::IsProcessRunning(m_settings.watchProcess)) return;
  m_watchTimer->stop();
  std::fprintf(stderr, "%s\n", WatchedProgramGoneLine(m_settings.watchProcess).c_str());
  RequestClose();
}

void CServerMainDlg::TakeMonitorLines() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(m_monitorMutex);
    lines.swap(m_monitorLines);
  }
  if (lines.empty()) return;
  QString text = m_editMonitor->toPlainText();
  for (const std::string& line : lines) text = PrependMonitorLine(text, QString::fromStdString(line));
  m_editMonitor->setPlainText(text);
}

void CServerMainDlg::ShowClients(const QStringList& addresses) {
  m_listClients->clear();
  m_listClients->addItems(addresses);
}

// Notice 101 (members changed) makes an open administrators dialog reload its member list.
void CServerMainDlg::OnNotice(int code) {
  if (code == wire::NOTICE_MEMBERS && m_pAdminDlg != nullptr)
    QCoreApplication::postEvent(m_pAdminDlg, new ui::NoticeEvent(ui::NoticeSet{code}));
}

void CServerMainDlg::OnClearMonitor() { m_editMonitor->setPlainText(QString()); }

void CServerMainDlg::OnSystemAdmin() {
  ModalScope scope(*this);
  CSystemAdminDlg dlg(this);
  m_pAdminDlg = &dlg;
  dlg.DoModal();
  m_pAdminDlg = nullptr;
}

void CServerMainDlg::OnChangeServerPassword() {
  ModalScope scope(*this);
  CChangeServerPasswordDlg dlg(this);
  dlg.DoModal();
}

void CServerMainDlg::OnStopService() {
  // Without a unit the server runs in this window only, and stopping it is closing it.
  if (m_settings.serviceUnit.empty()) {
    Close();
    return;
  }
  const int stopped = StopServerService();
  if (stopped == 1) return;
  const char* text = stopped < 0 ? kServiceStopRefusedText : kServiceNotStoppedText;
  ui::MessageBox(this, QString::fromUtf8(text).arg(QString::fromStdString(m_settings.serviceUnit)), ui::kDefaultCaption,
                 ui::MB_OK | ui::MB_ICONERROR);
}

int CServerMainDlg::StopServerService() {
  return RunOperation([unit = m_settings.serviceUnit] { return service::ServiceControl(unit).StopServerService(); });
}

void CServerMainDlg::OnShowServiceWindow() {
  showNormal();
  raise();
  activateWindow();
}

// The clock is the operating system's; this program does not set it.
void CServerMainDlg::OnSetServerTime() {
  ui::MessageBox(this, QString::fromUtf8(kSetClockWithSystemTools), ui::kDefaultCaption, ui::MB_OK);
}

void CServerMainDlg::changeEvent(QEvent* event) {
  ui::CDialog::changeEvent(event);
  // Without a tray a hidden window could not be brought back: it stays minimised then.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray)
    QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

std::uint16_t CServerMainDlg::requestPort() const { return m_server ? m_server->requestPort() : 0; }

std::uint16_t CServerMainDlg::notifyPort() const { return m_server ? m_server->notifyPort() : 0; }

}  // namespace velk::server
