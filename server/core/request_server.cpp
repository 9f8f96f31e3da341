// The connection exchange, one thread per connection:
//
//   server -> client   1 challenge byte
//   client -> server   126-byte scrambled header, then exactly BodyLength body bytes
//   server -> client   40-byte answer header, then the answer body; the server closes
//
// Every wait is bounded: the header must be whole within 100 s of the challenge, each read
// of the body and each send waits at most 100 s. A header whose check byte does not match
// the challenge, or whose body length is malformed or above kMaxBodyLength, is closed
// without an answer and without a monitor line. A failed request (negative status) is
// answered 100 ms late, which slows a client that guesses.
//
// At most settings.maxConnections threads run at once: the accept loop waits for a free
// slot, so further connections wait in the listen queue. Stop cuts the connections still
// reading, gives those being answered a grace period, then cuts them too and waits for
// every thread to leave the dispatcher; no thread outlives Stop.
#include "server/core/request_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/text/gbk.h"
#include "wire/answer_header.h"
#include "wire/request_header.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using Clock = std::chrono::steady_clock;
using wire::_REQUEST_HEADER;

constexpr std::size_t kPiece = 20480;          // most bytes moved by one read or send
constexpr int kAcceptWaitMs = 500;             // how often the accept loop looks at Stop
constexpr auto kFailurePause = std::chrono::milliseconds(100);
constexpr auto kStopGrace = std::chrono::seconds(3);

std::uint8_t NextChallenge() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(generator() & 0xFF);
}

// Reads exactly n bytes, all of them within totalMs.
bool ReadWithin(net::Socket& sock, unsigned char* buf, std::size_t n, int totalMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(totalMs);
  std::size_t have = 0;
  while (have < n) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    std::size_t got = 0;
    if (left <= 0 || sock.RecvSome(buf + have, n - have, static_cast<int>(left), got) !=
                         net::IoStatus::Ok || got == 0)
      return false;
    have += got;
  }
  return true;
}

// The body grows as it arrives, so an announced length costs memory only once it is sent.
bool ReadBody(net::Socket& sock, long long length, std::vector<char>& body) {
  const auto total = static_cast<std::size_t>(length);
  while (body.size() < total) {
    const std::size_t have = body.size();
    const std::size_t piece = std::min(kPiece, total - have);
    body.resize(have + piece);
    if (sock.RecvAll(body.data() + have, piece, kReadTimeoutMs) != net::IoStatus::Ok)
      return false;
  }
  return true;
}

void SendAnswer(net::Socket& sock, int status, const clock::DateTime& when, const Reply& answer) {
  wire::_ANSWER_HEADER header;
  wire::MakeAnswerHeader(header, status, when, answer.length());
  // Header and body leave in one buffer: two small sends would meet Nagle's delay.
  std::vector<char> out(sizeof header + answer.body().size());
  std::memcpy(out.data(), &header, sizeof header);
  std::copy(answer.body().begin(), answer.body().end(), out.begin() + sizeof header);
  for (std::size_t off = 0; off < out.size(); off += kPiece) {
    const std::size_t piece = std::min(kPiece, out.size() - off);
    if (sock.SendAll(out.data() + off, piece, kReadTimeoutMs) != net::IoStatus::Ok) return;
  }
}

}  // namespace

std::string FormatMonitorLine(const clock::DateTime& when, const unsigned char* header126) {
  std::string shown(reinterpret_cast<const char*>(header126), wire::kRequestHeaderSize - 1);
  std::replace(shown.begin(), shown.end(), '\0', '|');
  std::fill_n(shown.begin() + offsetof(_REQUEST_HEADER, Password),
              sizeof(_REQUEST_HEADER::Password) - 1, '*');
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%4d%02d%02d %02d:%02d:%02d ", when.year, when.month,
                when.day, when.hour, when.minute, when.second);
  return std::string(stamp) + "收到请求包：[" + text::GbkToUtf8(shown) + "]";
}

RequestServer::RequestServer(CDBAccess& dba, const ServerSettings& settings)
    : m_dba(dba), m_settings(settings) {}

RequestServer::~RequestServer() { Stop(); }

bool RequestServer::Start(std::string* error) {
  if (!m_listener.Listen(m_settings.requestPort, m_settings.listenAddress)) {
    if (error)
      *error = "cannot listen on " + m_settings.listenAddress + ":" +
               std::to_string(m_settings.requestPort) + ": " + std::strerror(errno);
    return false;
  }
  m_stopping = false;
  m_acceptThread = std::thread(&RequestServer::AcceptLoop, this);
  return true;
}

void RequestServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_idle.notify_all();
  // Wakes an accept that waits on the listener.
  if (m_listener.fd() >= 0) ::shutdown(m_listener.fd(), SHUT_RDWR);
  if (m_acceptThread.joinable()) m_acceptThread.join();
  m_listener.Close();

  std::unique_lock<std::mutex> lock(m_mutex);
  CutConnections(true);
  const auto allEnded = [this] { return m_connections.empty(); };
  if (!m_idle.wait_for(lock, kStopGrace, allEnded)) {
    CutConnections(false);
    m_idle.wait(lock, allEnded);
  }
}

void RequestServer::CutConnections(bool readersOnly) {
  for (auto& [fd, phase] : m_connections) {
    if (readersOnly && phase != Phase::Reading) continue;
    ::shutdown(fd, SHUT_RDWR);
    if (phase == Phase::Reading) phase = Phase::Cut;
  }
}

void RequestServer::AcceptLoop() {
  while (WaitForSlot()) {
    net::Socket sock;
    const net::IoStatus got = m_listener.Accept(kAcceptWaitMs, sock);
    if (got == net::IoStatus::Ok) {
      Launch(std::move(sock));
    } else if (got != net::IoStatus::Timeout && !m_stopping) {
      // Out of descriptors or a connection reset before accept: try again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

// Waits until fewer than maxConnections threads run; false when stopping.
bool RequestServer::WaitForSlot() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_idle.wait(lock, [this] {
    return m_stopping ||
           m_connections.size() < static_cast<std::size_t>(std::max(1, m_settings.maxConnections));
  });
  return !m_stopping;
}

void RequestServer::Launch(net::Socket sock) {
  const int fd = sock.fd();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections[fd] = Phase::Reading;
  }
  try {
    std::thread([this, s = std::move(sock)]() mutable { Serve(std::move(s)); }).detach();
  } catch (...) {
    // No thread: the socket has gone with the thread's closure.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections.erase(fd);
    m_idle.notify_all();
  }
}

void RequestServer::Serve(net::Socket sock) {
  try {
    Exchange(sock);
  } catch (...) {
    // Only the monitor sink or an allocation can throw outside the dispatcher: the
    // connection is dropped without an answer, and the slot is still given back below.
  }
  // Forgotten before it closes, so Stop never shuts down a reused descriptor; notified under
  // the lock, since Stop may destroy this object as soon as it sees no connection left.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_connections.erase(sock.fd());
  sock.Close();
  m_idle.notify_all();
}

void RequestServer::Exchange(net::Socket& sock) {
  const std::uint8_t challenge = NextChallenge();
  if (sock.SendAll(&challenge, 1, kReadTimeoutMs) != net::IoStatus::Ok) return;

  unsigned char raw[wire::kRequestHeaderSize];
  if (!ReadWithin(sock, raw, sizeof raw, kReadTimeoutMs)) return;
  wire::UnscrambleRequestHeader(raw);
  _REQUEST_HEADER header;
  std::memcpy(&header, raw, sizeof header);
  if (!wire::CheckRequestHeader(header, challenge)) return;
  const long long length = wire::BodyLengthOf(header, kMaxBodyLength);
  if (length < 0) return;
  std::vector<char> body;
  if (!ReadBody(sock, length, body)) return;
  if (!EnterAnswering(sock.fd())) return;

  if (m_monitor) m_monitor(FormatMonitorLine(clock::Now(), raw));
  Reply answer;
  clock::DateTime answerTime;
  const int status = Dispatch(header, body, answer, answerTime);
  if (status < 0) std::this_thread::sleep_for(kFailurePause);
  SendAnswer(sock, status, answerTime, answer);
}

// False when Stop has cut the connection while its request was still being read.
bool RequestServer::EnterAnswering(int fd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Phase& phase = m_connections[fd];
  if (phase == Phase::Cut) return false;
  phase = Phase::Answering;
  return true;
}

int RequestServer::Dispatch(const _REQUEST_HEADER& h, const std::vector<char>& body,
                            Reply& answer, clock::DateTime& answerTime) {
  try {
    // The kind and the three bytes after it, as the session checks read them.
    char clientKind4[4];
    std::memcpy(clientKind4,
                reinterpret_cast<const char*>(&h) + offsetof(_REQUEST_HEADER, ClientKind),
                sizeof clientKind4);
    // A request without a body still gets a readable (empty) buffer.
    static const char kNoBody[1] = {0};
    const text::FieldReader reader =
        body.empty() ? text::FieldReader(kNoBody, 0) : text::FieldReader(body);
    return m_dba.DispatchRequest(
        wire::FieldBytes(h.Identity, sizeof h.Identity), clientKind4,
        wire::FieldText(h.UserName, sizeof h.UserName),
        wire::FieldBytes(h.Password, sizeof h.Password),
        wire::FieldBytes(h.Timestamp, sizeof h.Timestamp),
        wire::FieldBytes(h.DataSet, sizeof h.DataSet), wire::RequestNumberOf(h), reader, answer,
        answerTime);
  } catch (...) {
    answer.SetSystemErrorMessage();
    answerTime = clock::Now();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

}  // namespace velk::server
