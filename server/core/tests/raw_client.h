// A hand-made request client for the exchange tests: unlike RawRequest it can send a
// header piece by piece, spoil its check byte or body length, and tell an answer from a
// silent close.
#pragma once

#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/socket.h"
#include "server/testing/from_address.h"
#include "server/testing/test_server.h"
#include "wire/request_header.h"

namespace velk::testing {

using PlainHeader = std::array<unsigned char, wire::kRequestHeaderSize>;

struct RawClient {
  net::Socket sock;
  std::uint8_t challenge = 0;

  // Connects and reads the one challenge byte.
  bool Connect(std::uint16_t port, int timeoutMs = 5000) {
    return net::Socket::Connect("127.0.0.1", port, timeoutMs, sock) == net::IoStatus::Ok &&
           sock.RecvAll(&challenge, 1, timeoutMs) == net::IoStatus::Ok;
  }
  // The same from another loopback address (from_address.h).
  bool ConnectFrom(const std::string& from, std::uint16_t port, int timeoutMs = 5000) {
    sock = velk::testing::ConnectFrom(from, port, timeoutMs);
    return sock.valid() && sock.RecvAll(&challenge, 1, timeoutMs) == net::IoStatus::Ok;
  }

  PlainHeader Plain(const wire::RequestHeaderFields& f) const {
    const wire::_REQUEST_HEADER h = wire::MakeRequestHeader(f, challenge);
    PlainHeader out;
    std::memcpy(out.data(), &h, out.size());
    return out;
  }

  // Writes the text into the body-length field and makes the check byte match again.
  void SetBodyLengthText(PlainHeader& plain, std::string_view text) const {
    constexpr std::size_t at = offsetof(wire::_REQUEST_HEADER, BodyLength);
    std::memset(plain.data() + at, 0, sizeof(wire::_REQUEST_HEADER::BodyLength));
    std::memcpy(plain.data() + at, text.data(), text.size());
    plain[offsetof(wire::_REQUEST_HEADER, Check)] =
        static_cast<unsigned char>(plain[at] ^ plain[offsetof(wire::_REQUEST_HEADER, RequestNo)] ^ challenge);
  }

  static std::vector<char> Scrambled(PlainHeader plain) {
    wire::ScrambleRequestHeader(plain.data());
    return std::vector<char>(plain.begin(), plain.end());
  }

  bool Send(const std::vector<char>& bytes, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    count = std::min(count, bytes.size() - from);
    return sock.SendAll(bytes.data() + from, count, 5000) == net::IoStatus::Ok;
  }

  RawAnswer ReadAnswer(int timeoutMs = 10000) { return ReadRawAnswer(sock, timeoutMs); }

  // Closes the connection with a reset, as a peer that goes for good does: a plain close
  // after the request looks to the server like a client that has only finished sending.
  void HangUp() {
    const linger reset{1, 0};
    ::setsockopt(sock.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    sock.Close();
  }

  // True when the server closes the connection without sending a single byte.
  bool ClosedWithoutAnswer(int timeoutMs = 10000) {
    char byte;
    std::size_t got = 0;
    return sock.RecvSome(&byte, 1, timeoutMs, got) == net::IoStatus::Closed && got == 0;
  }
};

}  // namespace velk::testing
