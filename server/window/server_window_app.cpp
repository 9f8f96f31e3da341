// The window's application: the stop signals arrive through a signalfd watched by the event
// loop (they are blocked in every thread, so nothing else receives them), and the end of the
// window ends the loop.
#include "server/window/server_window_app.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <functional>
#include <memory>

#include "server/window/server_main_dlg.h"

namespace velk::server {
namespace {

bool IsSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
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

bool HasDisplay() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

int RunServerWindow(int& argc, char** argv, const ServerSettings& settings,
                    const HandlerTable& handlers, const sigset_t& stopSignals) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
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
