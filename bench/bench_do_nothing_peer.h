// A do-nothing peer of our own protocol: the floor of any server of it. It does the exchange
// as the server does (challenge byte, scrambled header, check byte, body, 40-byte answer
// header) and answers at once with status 0 and no body, without a database, on threads of
// its own, each blocked in accept() on the one listener (the kernel wakes one of them per
// connection). Header only: each bench is one program.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/net/socket.h"
#include "server/core/request_server.h"
#include "wire/answer_header.h"
#include "wire/request_header.h"

namespace velk::bench {

class DoNothingPeer {
 public:
  // threads: as many as the clients that may ask at once.
  explicit DoNothingPeer(int threads) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
        ::listen(m_listener, 1024) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size) != 0)
      std::abort();
    m_port = ntohs(at.sin_port);
    for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { ServeUntilStopped(); });
  }
  ~DoNothingPeer() {
    ::shutdown(m_listener, SHUT_RDWR);  // ends every accept() waiting on it
    for (std::thread& t : m_threads) t.join();
    ::close(m_listener);
  }
  DoNothingPeer(const DoNothingPeer&) = delete;
  DoNothingPeer& operator=(const DoNothingPeer&) = delete;
  std::uint16_t port() const { return m_port; }

 private:
  static constexpr int kWaitMs = 5000;

  void ServeUntilStopped() {
    std::mt19937 generator{std::random_device{}()};
    for (;;) {
      const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0 && errno == EINTR) continue;
      if (fd < 0) return;
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      net::Socket sock(fd);
      Exchange(sock, static_cast<std::uint8_t>(generator() & 0xFF));
    }
  }
  static void Exchange(net::Socket& sock, std::uint8_t challenge) {
    using net::IoStatus;
    unsigned char header[wire::kRequestHeaderSize];
    if (sock.SendAll(&challenge, 1, kWaitMs) != IoStatus::Ok ||
        sock.RecvAll(header, sizeof header, kWaitMs) != IoStatus::Ok)
      return;
    wire::UnscrambleRequestHeader(header);
    wire::_REQUEST_HEADER h;
    std::memcpy(&h, header, sizeof h);
    if (!wire::CheckRequestHeader(h, challenge)) return;
    const long long length = wire::BodyLengthOf(h, server::kMaxBodyLength);
    if (length < 0) return;
    std::vector<char> body(static_cast<std::size_t>(length));
    if (!body.empty() && sock.RecvAll(body.data(), body.size(), kWaitMs) != IoStatus::Ok) return;
    wire::_ANSWER_HEADER answer;
    wire::MakeAnswerHeader(answer, 0, clock::Now(), 0);
    sock.SendAll(&answer, sizeof answer, kWaitMs);
  }

  int m_listener = -1;
  std::uint16_t m_port = 0;
  std::vector<std::thread> m_threads;
};

}  // namespace velk::bench
