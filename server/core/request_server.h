// The request listener and the connection exchange: one thread per accepted connection
// (at most settings.maxConnections at once; further connections wait in the listen queue).
// Exchange: one challenge byte, the 126-byte scrambled header (check byte against the
// challenge, else closed without an answer), the body, the dispatcher, 100 ms pause after a
// failure, the 40-byte answer header and the answer body.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/socket.h"
#include "server/core/db_access.h"
#include "wire/request_header.h"

namespace velk::server {

inline constexpr long long kMaxBodyLength = 16 * 1024 * 1024;
inline constexpr int kReadTimeoutMs = 100 * 1000;

// "%4d%02d%02d %02d:%02d:%02d 收到请求包：[" + the unscrambled header's bytes but the last
// (the check byte), zero bytes shown as "|" and the 20 password bytes as "*", + "]". The
// header's texts are GBK; the line is UTF-8.
std::string FormatMonitorLine(const clock::DateTime& when, const unsigned char* header126);

class RequestServer {
 public:
  RequestServer(CDBAccess& dba, const ServerSettings& settings);
  ~RequestServer();

  bool Start(std::string* error = nullptr);  // listens; port 0 picks a free port
  void Stop();                               // closes the listener, waits for connections
  std::uint16_t port() const { return m_listener.port(); }

  // Each accepted header's monitor line (already masked). Called on the connection thread;
  // must not block. Set before Start.
  void SetMonitorSink(std::function<void(const std::string&)> sink) { m_monitor = std::move(sink); }

 private:
  // Where a connection is, so that Stop can cut it: a request still being read is dropped
  // at once; one being answered gets a grace period to finish.
  enum class Phase { Reading, Cut, Answering };

  void AcceptLoop();
  bool WaitForSlot();
  void Launch(net::Socket sock);
  void Serve(net::Socket sock);
  void Exchange(net::Socket& sock);
  bool EnterAnswering(int fd);
  int Dispatch(const wire::_REQUEST_HEADER& header, const std::vector<char>& body,
               Reply& answer, clock::DateTime& answerTime);
  void CutConnections(bool readersOnly);  // with m_mutex held

  CDBAccess& m_dba;
  ServerSettings m_settings;
  net::Listener m_listener;
  std::thread m_acceptThread;
  std::atomic<bool> m_stopping{false};
  std::mutex m_mutex;
  std::condition_variable m_idle;             // a connection ended, or stopping
  std::map<int, Phase> m_connections;         // the running connections by socket, under m_mutex
  std::function<void(const std::string&)> m_monitor;
};

}  // namespace velk::server
