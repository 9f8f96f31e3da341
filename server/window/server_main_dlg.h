// CServerMainDlg: the server's window. It owns the running server (the database object, the
// request listener and the notification channel) for the life of the program and shows:
//   1003  the addresses of the registered notification clients (rebuilt at every heartbeat
//         and every notice)
//   1000  the request monitor, newest request first, passwords masked
//   1001  the status line: server clock, clock and database state
// Buttons: 1004 operators (the administrators dialog), 1008 no action, 1006 management
// password, 1002 clear the monitor, 1018 (default) stop the system service (the unit of
// ServiceUnit; a failure is said; with no unit, the server in this window, as closing it
// does). A tray icon,
// where the desktop has a tray, brings the window back; the window starts hidden behind it
// and hides again when minimised. Closing the window (close box, Escape, a stop signal, the
// process watch) stops the server.
//
// Timers: the status line every 60 s (it also runs the clock step; skipped while the
// database is busy), the process watch every second while WatchProcess is set (a watched
// program found not running is said on standard error, then the window closes). The 5 s
// heartbeat belongs to the notification channel's own thread.
//
// Nothing on the window's thread waits on the network or on the database lock: connection
// threads and the channel hand their lines over through queued calls, and the
// administration dialogs run their database operations through RunOperation.
#pragma once

#include <QStringList>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "server/core/admin_operations.h"
#include "server/core/db_access.h"
#include "server/core/server_runtime.h"
#include "server/core/settings.h"
#include "server/window/off_window_thread.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTimer;

namespace velk::server {

class CSystemAdminDlg;

inline constexpr int IDC_MONITOR = 1000;
inline constexpr int IDC_STATUS = 1001;
inline constexpr int IDC_CLEAR_MONITOR = 1002;
inline constexpr int IDC_CLIENTS = 1003;
inline constexpr int IDC_SYSTEM_ADMIN = 1004;
inline constexpr int IDC_CHANGE_SERVER_PASSWORD = 1006;
inline constexpr int IDC_CHANGE_SYSTEM_STATE = 1008;
inline constexpr int IDC_STOP_SERVICE = 1018;
inline constexpr int ID_SHOW_SERVICE_WINDOW = 32771;
inline constexpr int ID_SET_SERVER_TIME = 32772;

// What the set-time command says instead of opening a clock applet.
inline constexpr const char* kSetClockWithSystemTools = "请使用操作系统自带的日期和时间工具设置服务器时间。";
// What "关闭服务" says when the service manager did not stop the unit (%1): it could not be
// opened or refused the stop; or the unit was not running or was not seen stopped in time.
inline constexpr const char* kServiceStopRefusedText = "服务管理器无法停止系统服务[%1]！";
inline constexpr const char* kServiceNotStoppedText = "系统服务[%1]没有在运行，或没有在限定时间内停止！";

class CServerMainDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CServerMainDlg(ServerSettings settings, const HandlerTable& handlers, QWidget* parent = nullptr);
  ~CServerMainDlg() override;

  // Work that may wait for the database lock, run without freezing the window.
  template <class Work>
  auto RunOperation(Work work) -> decltype(work()) {
    ModalScope scope(*this);
    return RunOffWindowThread(std::move(work));
  }
  AdminOperations Admin() { return AdminOperations(*m_pDBAccess); }

  // Any thread: closes the window and stops the server, as the close box does. Dialogs
  // still open are ended first (the close waits until they have returned).
  void RequestClose();
  // Stops the server: listeners, running requests (bounded), notification clients, tray,
  // database. Runs once; the window's end (and the destructor) call it.
  void CloseServer();

  // While a dialog or an operation of the window runs: a close waits until it has returned.
  struct ModalScope {
    explicit ModalScope(CServerMainDlg& d) : dlg(d) { ++dlg.m_modalDepth; }
    ~ModalScope() { --dlg.m_modalDepth; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    CServerMainDlg& dlg;
  };

  // 0 after a normal close; 1 when the server could not start (database, listeners).
  int exitCode() const { return m_exitCode; }
  bool serverRunning() const { return m_server != nullptr && m_server->running(); }
  std::uint16_t requestPort() const;
  std::uint16_t notifyPort() const;

  CSystemAdminDlg* m_pAdminDlg = nullptr;  // the administrators dialog while it is open
  CDBAccess* m_pDBAccess = nullptr;        // the running server's database object, else null

  // The handlers of the window's commands (public so that tests press them as a user does).
  void OnClearMonitor();
  void OnSystemAdmin();
  void OnChangeServerPassword();
  void OnChangeSystemState() {}
  void OnStopService();
  void OnShowServiceWindow();
  void OnSetServerTime();

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void AddTrayIcon();
  void RemoveTrayIcon();
  RuntimeSinks Sinks();
  void QueueMonitorLine(const std::string& line);
  void StartTimers();
  void UpdateStatusLine();
  void WatchProcess();
  void TakeMonitorLines();
  void ShowClients(const QStringList& addresses);
  void OnNotice(int code);
  int StopServerService();
  void Close();
  void FinishClose();
  void EndOpenDialogs();

  ServerSettings m_settings;
  const HandlerTable& m_handlers;
  std::unique_ptr<ServerRuntime> m_server;
  int m_exitCode = 0;
  bool m_closed = false;
  int m_modalDepth = 0;

  QListWidget* m_listClients = nullptr;
  QLineEdit* m_editStatus = nullptr;
  QPlainTextEdit* m_editMonitor = nullptr;
  QMenu* m_trayMenu = nullptr;  // the tray's menu; made even where no tray exists
  QSystemTrayIcon* m_tray = nullptr;
  QTimer* m_statusTimer = nullptr;
  QTimer* m_watchTimer = nullptr;
  QTimer* m_closeTimer = nullptr;  // a close waiting for open dialogs to return

  // Monitor lines from connection threads, taken by the window in one go.
  std::mutex m_monitorMutex;
  std::vector<std::string> m_monitorLines;
};

}  // namespace velk::server
