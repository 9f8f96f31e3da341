// The notification thread of a client program. It keeps one TCP connection to the server's
// notification port and turns what the server pushes into notice events for every window of
// the program (platform/ui/notice_event.h). Messages on the connection are 4 bytes each
// (wire/notify_messages.h):
//   challenge              once per connection; answered with RegistrationAnswer
//   heartbeat              every 5 s; ignored
//   notice                 its code is posted as a notice event
//   anything else          ignored
// A message may arrive in pieces: it is read until its 4 bytes are there. When nothing at all
// arrives within the wait time-out, or a registered connection breaks, the thread connects
// again (which registers it again) and keeps doing so for as long as it runs. A registration
// that follows a broken connection, a failed connect or a silence longer than the server's
// heartbeat is posted as kNoticeRegisteredAgain once it is answered: notices sent meanwhile
// are lost, and the program makes up for them (client_startup.h). A quiet connection that
// is only renewed because the wait time-out is below the heartbeat interval posts nothing. A connection
// closed before its challenge came (a server at its client limit closes at once, or another
// service listens on the port) is tried again only after the time-out, so the thread never
// spins connecting. A bad port or a
// first connection that fails shows one message box and ends the thread; the program goes
// on without notices. The thread touches nothing of the user interface: it only posts.
//
// Stop() (and the destructor) ends the thread at once, whatever it is waiting for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/net/socket.h"
#include "platform/net/wake_event.h"
#include "wire/notify_messages.h"

namespace velk::clientui {

// What the thread posts when it has registered again (no notice of the server has a negative
// code).
inline constexpr int kNoticeRegisteredAgain = -1;

inline constexpr const char* kEchoscopeCaption = "侦听连接失败";
inline constexpr const char* kEchoscopeBadPortText = "无法获取来自服务器的数据刷新消息！";
inline constexpr const char* kEchoscopeNoConnectText =
    "不能获取服务器的数据刷新消息，请退出\n并检查登录对话中的网络设置！";

class CEchoscopeThread {
 public:
  // address: dotted IPv4 text; waitTimeoutMs: the session's time-out in seconds times 1000.
  CEchoscopeThread(const char* address, int port, int waitTimeoutMs);
  ~CEchoscopeThread();
  CEchoscopeThread(const CEchoscopeThread&) = delete;
  CEchoscopeThread& operator=(const CEchoscopeThread&) = delete;

  bool CreateThread();  // starts the loop; false when it runs already or cannot start
  void Stop();          // signals the stop event and waits for the loop to end
  bool IsRunning() const { return m_running.load(); }

 private:
  enum class Wake { Readable, Stop, Timeout };

  void InitInstance();  // the whole loop, on the thread
  void RunLoop();
  bool FirstConnect();
  bool ReadMessagePart();
  bool Connect();  // closes the old connection first; false when it failed or stopping
  void Reconnect();
  void DropConnection();
  Wake WaitForEvent();
  void HandleMessage(const char (&msg)[wire::kNotifyMessageSize]);
  bool StopSignalled() const;

  std::string m_address;
  int m_port;
  int m_waitTimeoutMs;
  net::Socket m_socket;
  char m_message[wire::kNotifyMessageSize] = {};
  std::size_t m_have = 0;     // bytes of the current message read so far
  bool m_challenged = false;  // the current connection has had its challenge
  bool m_registered = false;  // a challenge has been answered since the thread started
  // Since the last registration the connection broke, a connect failed, or nothing came for
  // longer than the server's heartbeat: notices may have gone by.
  bool m_mayHaveMissed = false;
  net::WakeEvent m_stopEvent;
  std::thread m_thread;
  std::atomic<bool> m_running{false};
};

}  // namespace velk::clientui
