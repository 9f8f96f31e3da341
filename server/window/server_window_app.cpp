// The window's application: the stop signals arrive through a signalfd watched by the event
// loop (they are blocked in every thread, so nothing else receives them), and the end of the
// window ends the loop.
#include "server/window/server_window_app.h"

#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/ui/chinese_texts.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {
namespace {

bool IsSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The X display of DISPLAY, with its authorisation, as Qt's xcb platform opens it.
bool XDisplayOpens() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = c != nullptr && xcb_connection_has_error(c) == 0;
  if (c != nullptr) xcb_disconnect(c);
  return ok;
}

// The Wayland compositor's socket: WAYLAND_DISPLAY (wayland-0 when unset), a path of its
// own or a name in XDG_RUNTIME_DIR.
bool WaylandDisplayOpens() {
  std::string path = IsSet("WAYLAND_DISPLAY") ? Env("WAYLAND_DISPLAY") : "wayland-0";
  if (path.front() != '/') {
    if (!IsSet("XDG_RUNTIME_DIR")) return false;
    path = Env("XDG_RUNTIME_DIR") + "/" + path;
  }
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// Calls onStop (on the event loop's thread) when one of the signals arrives.
class StopSignalWatch {
 public:
  StopSignalWatch(const sigset_t& stopSignals, std::function<void()> onStop)
      : m_fd(::signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC)) {
    if (m_fd < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this, onStop] {
      signalfd_siginfo info;
      while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      }
      onStop();
    });
  }
  ~StopSignalWatch() {
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
  }
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

 private:
  int m_fd;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

// Qt picks the X platform unless told otherwise; a platform named explicitly that is
// neither X nor Wayland (offscreen, a list of fallbacks) is Qt's to open.
bool CanOpenDisplay(std::string* why) {
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (platform.rfind("wayland", 0) == 0) {
    if (WaylandDisplayOpens()) return true;
    if (why) *why = "不能连接Wayland图形显示\"" + Env("WAYLAND_DISPLAY") + "\"";
    return false;
  }
  if (!platform.empty() && platform != "xcb") return true;
  if (XDisplayOpens()) {
    // What was tried is what Qt opens, whatever session type the desktop announces.
    ::setenv("QT_QPA_PLATFORM", "xcb", 0);
    return true;
  }
  if (why) *why = "不能连接图形显示\"" + Env("DISPLAY") + "\"";
  return false;
}

int RunServerWindow(int& argc, char** argv, const ServerSettings& settings, const HandlerTable& handlers,
                    const sigset_t& stopSignals) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ui::UseChineseTexts();
  CServerMainDlg dlg(settings, handlers);
  StopSignalWatch watch(stopSignals, [&dlg] { dlg.RequestClose(); });
  bool ended = false;
  QObject::connect(&dlg, &QDialog::finished, &app, [&] {
    ended = true;
    QCoreApplication::quit();
  });
  dlg.show();  // starts the server; a start that fails ends the window at once
  if (!ended) QApplication::exec();
  dlg.CloseServer();
  return dlg.exitCode();
}

}  // namespace velk::server
