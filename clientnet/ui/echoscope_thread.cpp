// The notification thread's loop over POSIX sockets; see echoscope_thread.h.
//
// The stop event is a WakeEvent that every wait watches beside the socket (or alone, while
// there is no connection), so Stop() never waits for a network time-out. A failed reconnect leaves
// no socket: the wait then sees only the stop event and times out, after which the thread
// tries again, so a server that is down is tried once per time-out.
#include "clientnet/ui/echoscope_thread.h"

#include <arpa/inet.h>

#include <string_view>

#include "platform/net/poller.h"
#include "platform/text/number.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "wire/notices.h"

namespace velk::clientui {

static_assert(ui::kNoticeEventNumber == wire::WM_REFRESHNOTICE);

namespace {

// A session without a time-out would make every wait return at once and reconnect in a
// tight loop; it waits as long as the usual session time-out instead.
constexpr int kFallbackWaitMs = 10000;
// The server's heartbeat interval: a registered connection quiet for longer has lost what the
// server sent; one quiet for less (a wait time-out below it) may just have had nothing.
constexpr int kHeartbeatMs = 5000;

}  // namespace

CEchoscopeThread::CEchoscopeThread(const char* address, int port, int waitTimeoutMs)
    : m_address(address ? address : ""),
      m_port(port),
      m_waitTimeoutMs(waitTimeoutMs > 0 ? waitTimeoutMs : kFallbackWaitMs) {}

CEchoscopeThread::~CEchoscopeThread() { Stop(); }

bool CEchoscopeThread::CreateThread() {
  if (m_thread.joinable() || !m_stopEvent.valid()) return false;
  m_stopEvent.Drain();  // a thread stopped before may have left it signalled
  m_registered = false;
  m_mayHaveMissed = false;
  m_running = true;
  m_thread = std::thread([this] { InitInstance(); });
  return true;
}

void CEchoscopeThread::Stop() {
  m_stopEvent.Signal();
  if (m_thread.joinable()) m_thread.join();
}

bool CEchoscopeThread::StopSignalled() const { return m_stopEvent.Signalled(); }

void CEchoscopeThread::InitInstance() {
  try {
    RunLoop();
  } catch (...) {
    // Nothing may leave the thread; the program goes on without notices.
  }
  m_socket.Close();
  m_running = false;
}

void CEchoscopeThread::RunLoop() {
  if (!FirstConnect()) return;
  for (;;) {
    const Wake wake = WaitForEvent();
    if (wake == Wake::Stop) return;
    if (wake == Wake::Timeout) {
      if (!m_challenged || m_waitTimeoutMs > kHeartbeatMs) m_mayHaveMissed = true;
      Reconnect();
    } else if (!ReadMessagePart()) {
      DropConnection();
    }
  }
}

// A bad port or a first connection that fails shows one message box; the thread then ends.
bool CEchoscopeThread::FirstConnect() {
  const QString caption = QString::fromUtf8(kEchoscopeCaption);
  if (m_port <= 0 || m_port >= 65535) {
    ui::PostMessageBox(QString::fromUtf8(kEchoscopeBadPortText), caption);
    return false;
  }
  if (Connect()) return true;
  if (!StopSignalled()) ui::PostMessageBox(QString::fromUtf8(kEchoscopeNoConnectText), caption);
  return false;
}

// Reads what has arrived of the current message and handles the message once it is whole;
// false when the connection broke.
bool CEchoscopeThread::ReadMessagePart() {
  std::size_t got = 0;
  // Only what has arrived: the wait before it said there is something (or a hang-up).
  const net::IoStatus st = m_socket.RecvSome(m_message + m_have, sizeof m_message - m_have, 0, got);
  if (st == net::IoStatus::Timeout) return true;
  if (st != net::IoStatus::Ok) return false;
  m_have += got;
  if (m_have == sizeof m_message) {
    HandleMessage(m_message);
    m_have = 0;
  }
  return true;
}

CEchoscopeThread::Wake CEchoscopeThread::WaitForEvent() {
  net::Poller poller;
  const std::size_t stop = poller.Add(m_stopEvent.fd(), true);
  if (m_socket.valid()) poller.Add(m_socket.fd(), true);
  // A failed wait counts as a time-out: start over with a new connection.
  if (poller.Wait(net::Deadline::AfterMs(m_waitTimeoutMs)) != net::IoStatus::Ok) return Wake::Timeout;
  if (poller.Ready(stop)) return Wake::Stop;
  return Wake::Readable;  // data, hang-up or error: the read tells which
}

void CEchoscopeThread::HandleMessage(const char (&msg)[wire::kNotifyMessageSize]) {
  if (msg[0] == wire::kNoticeTag) {
    ui::PostNotice(static_cast<int>(text::ParseInt(std::string_view(msg + 1, 3))));
  } else if (msg[0] == wire::kChallengeTag) {
    m_challenged = true;
    const std::string answer = wire::RegistrationAnswer(
        static_cast<std::uint8_t>(msg[1]), static_cast<std::uint8_t>(msg[2]), static_cast<std::uint8_t>(msg[3]));
    // A failed send shows up as a broken connection at the next read.
    if (m_socket.SendAll(answer.data(), answer.size(), m_waitTimeoutMs) != net::IoStatus::Ok) return;
    if (m_registered && m_mayHaveMissed) ui::PostNotice(kNoticeRegisteredAgain);
    m_registered = true;
    m_mayHaveMissed = false;
  }
}

// Only a dotted address names the server (a host name would need a lookup that nothing
// bounds); the connect gives up at the wait time-out or the stop event.
bool CEchoscopeThread::Connect() {
  m_socket.Close();
  m_have = 0;  // a new connection starts with a new message
  m_challenged = false;
  in_addr ip{};
  if (m_port <= 0 || m_port > 65535 || ::inet_pton(AF_INET, m_address.c_str(), &ip) != 1) return false;
  net::Socket sock;
  if (net::Socket::Connect(m_address, static_cast<std::uint16_t>(m_port), net::Deadline::AfterMs(m_waitTimeoutMs), sock,
                           &m_stopEvent) != net::IoStatus::Ok)
    return false;
  m_socket = std::move(sock);
  return true;
}

void CEchoscopeThread::Reconnect() {
  if (!Connect()) m_mayHaveMissed = true;  // a failure shows up as the next wait's time-out
}

// A registered connection that breaks is made again at once; one that breaks before its
// challenge is left closed until the next wait's time-out, or a server that closes every
// connection at once would have the thread connecting in a tight loop.
void CEchoscopeThread::DropConnection() {
  m_mayHaveMissed = true;
  if (m_challenged) {
    Reconnect();
  } else {
    m_socket.Close();
    m_have = 0;
  }
}

}  // namespace velk::clientui
