// The notification thread's loop over POSIX sockets; see echoscope_thread.h.
//
// The stop event is an eventfd that every wait polls beside the socket (or alone, while there
// is no connection), so Stop() never waits for a network time-out. A failed reconnect leaves
// no socket: the wait then sees only the stop event and times out, after which the thread
// tries again, so a server that is down is tried once per time-out.
#include "clientnet/ui/echoscope_thread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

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

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

CEchoscopeThread::CEchoscopeThread(const char* address, int port, int waitTimeoutMs)
    : m_address(address ? address : ""),
      m_port(port),
      m_waitTimeoutMs(waitTimeoutMs > 0 ? waitTimeoutMs : kFallbackWaitMs) {}

CEchoscopeThread::~CEchoscopeThread() { Stop(); }

bool CEchoscopeThread::CreateThread() {
  if (m_thread.joinable()) return false;
  m_stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_stopEvent < 0) return false;
  m_running = true;
  m_thread = std::thread([this] { InitInstance(); });
  return true;
}

void CEchoscopeThread::Stop() {
  if (m_stopEvent >= 0) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_stopEvent, &one, sizeof one);
  }
  if (m_thread.joinable()) m_thread.join();
  CloseFd(m_stopEvent);
}

bool CEchoscopeThread::StopSignalled() const {
  pollfd p{m_stopEvent, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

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
  const ssize_t n = ::recv(m_socket.fd(), m_message + m_have, sizeof m_message - m_have,
                           MSG_DONTWAIT);
  if (n <= 0) return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
  m_have += static_cast<std::size_t>(n);
  if (m_have == sizeof m_message) {
    HandleMessage(m_message);
    m_have = 0;
  }
  return true;
}

CEchoscopeThread::Wake CEchoscopeThread::WaitForEvent() {
  pollfd fds[2] = {{m_stopEvent, POLLIN, 0}, {m_socket.fd(), POLLIN, 0}};
  const nfds_t count = m_socket.valid() ? 2 : 1;
  for (;;) {
    int n = ::poll(fds, count, m_waitTimeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Wake::Timeout;  // a failed wait: start over with a new connection
    if (n == 0) return Wake::Timeout;
    if (fds[0].revents != 0) return Wake::Stop;
    return Wake::Readable;  // data, hang-up or error: the read tells which
  }
}

void CEchoscopeThread::HandleMessage(const char (&msg)[wire::kNotifyMessageSize]) {
  if (msg[0] == wire::kNoticeTag) {
    ui::PostNotice(static_cast<int>(text::ParseInt(std::string_view(msg + 1, 3))));
  } else if (msg[0] == wire::kChallengeTag) {
    m_challenged = true;
    const std::string answer = wire::RegistrationAnswer(static_cast<std::uint8_t>(msg[1]),
                                                        static_cast<std::uint8_t>(msg[2]),
                                                        static_cast<std::uint8_t>(msg[3]));
    // A failed send shows up as a broken connection at the next read.
    m_socket.SendAll(answer.data(), answer.size(), m_waitTimeoutMs);
  }
}

bool CEchoscopeThread::Connect() {
  m_socket.Close();
  m_have = 0;  // a new connection starts with a new message
  m_challenged = false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(m_port));
  if (::inet_pton(AF_INET, m_address.c_str(), &addr.sin_addr) != 1) return false;
  net::Socket sock(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!sock.valid()) return false;
  if (::connect(sock.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
      (errno != EINPROGRESS || !AwaitConnected(sock.fd())))
    return false;
  m_socket = std::move(sock);
  return true;
}

// The rest of a connect under way: false when it failed, took longer than the wait
// time-out or the stop event came first.
bool CEchoscopeThread::AwaitConnected(int fd) const {
  pollfd fds[2] = {{fd, POLLOUT, 0}, {m_stopEvent, POLLIN, 0}};
  int n;
  do {
    n = ::poll(fds, 2, m_waitTimeoutMs);
  } while (n < 0 && errno == EINTR);
  int err = -1;
  socklen_t len = sizeof err;
  return n > 0 && fds[1].revents == 0 && (fds[0].revents & POLLOUT) != 0 &&
         ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

void CEchoscopeThread::Reconnect() {
  Connect();  // a failure shows up as the next wait's time-out
}

// A registered connection that breaks is made again at once; one that breaks before its
// challenge is left closed until the next wait's time-out, or a server that closes every
// connection at once would have the thread connecting in a tight loop.
void CEchoscopeThread::DropConnection() {
  if (m_challenged) {
    Reconnect();
  } else {
    m_socket.Close();
    m_have = 0;
  }
}

}  // namespace velk::clientui
