// A started server window for tests: a temporary data folder, free loopback ports, every
// handler, message boxes recorded instead of shown. Helpers answer the modal dialogs the
// window opens (a dialog is found as the active modal widget and handed to a script) and
// talk to the running server over TCP.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/socket.h"
#include "platform/ui/control_id.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/core/notify_server.h"
#include "server/services/request_table.h"
#include "server/testing/temp_folder.h"
#include "server/testing/test_server.h"
#include "server/window/server_main_dlg.h"
#include "wire/notify_messages.h"

namespace velk::server::testing {

// A script waiting for a modal dialog; it waits no longer than its handle lives (so a
// dialog that never came cannot catch a later test's dialog) and at most ten seconds.
class ModalScript {
 public:
  ModalScript() : m_timer(new QTimer), m_ran(std::make_shared<bool>(false)) {}
  ~ModalScript() { delete m_timer; }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;
  bool ran() const { return *m_ran; }

  QTimer* m_timer;
  std::shared_ptr<bool> m_ran;
};

// Runs `script` on the dialog of type T as soon as it is the active modal widget.
template <class T>
[[nodiscard]] std::unique_ptr<ModalScript> WhenModal(std::function<void(T*)> script) {
  auto handle = std::make_unique<ModalScript>();
  QTimer* timer = handle->m_timer;
  auto ran = handle->m_ran;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, script, ran, started] {
    auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !dlg->isVisible()) {
      if (started->elapsed() > 10000) timer->stop();
      return;
    }
    timer->stop();
    *ran = true;
    script(dlg);
  });
  timer->start();
  return handle;
}

inline void Click(QWidget* dlg, int id) {
  auto* button = ui::FindCtrl<QPushButton>(dlg, id);
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

inline QStringList Items(QWidget* dlg, int id) {
  QStringList items;
  auto* list = ui::FindCtrl<QListWidget>(dlg, id);
  for (int i = 0; list != nullptr && i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// A notification client that has answered the challenge.
inline bool RegisterNotifyClient(std::uint16_t port, net::Socket& sock) {
  unsigned char challenge[4];
  if (net::Socket::Connect("127.0.0.1", port, 5000, sock) != net::IoStatus::Ok ||
      sock.RecvAll(challenge, 4, 5000) != net::IoStatus::Ok)
    return false;
  const std::string answer = wire::RegistrationAnswer(challenge[1], challenge[2], challenge[3]);
  return sock.SendAll(answer.data(), answer.size(), 5000) == net::IoStatus::Ok;
}

class ServerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::App();
    RegisterAllHandlers(handlers);
    settings.dataDir = dataDir;
    settings.requestPort = 0;
    settings.notifyPort = 0;
    settings.listenAddress = "127.0.0.1";
  }
  void TearDown() override {
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // Shows the window, which starts its server.
  void Open() {
    window = std::make_unique<CServerMainDlg>(settings, handlers);
    window->show();
    requestPort = window->requestPort();
  }
  // One request to the window's server, signed in as `user`.
  velk::testing::RawAnswer Request(int requestNo, const std::string& user = "admin", const std::string& password = "",
                                   char clientKind = '5') {
    return velk::testing::RawRequest(requestPort, velk::testing::ClientHeader(requestNo, user, password, clientKind),
                                     {}, 5000);
  }

  ui::MessageRecorder recorder;
  std::string dataDir = velk::testing::MakeTempFolder("velk-window");
  ServerSettings settings;
  HandlerTable handlers;
  std::unique_ptr<CServerMainDlg> window;
  std::uint16_t requestPort = 0;  // of the window's server, kept for threads
};

}  // namespace velk::server::testing
