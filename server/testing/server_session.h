// One user's session against a running server on a loopback port, as a client program holds
// it: the user name and password every request carries, the client kind, and what the login
// 91001 hands out (the session timestamp, both dates, the member id). Works alike against a
// TestServer in the test process and a kestrune started as a process (KestruneProcess).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/testing/test_server.h"

namespace velk::testing {

class ServerSession {
 public:
  // clientKind: '4' opening accounts (the only one admitted before the accounts are
  // established), '5' finance, '2' bills, '3' warehouse.
  ServerSession(std::uint16_t requestPort, std::string userName, std::string password, char clientKind = '5');

  // 91001; on success keeps the timestamp, the dates and the member id. Returns the status
  // (1 signed in), the server's message in lastMessage() otherwise.
  int Login();
  // The header the session's requests carry; dataSet "" is the current year, "2023" that
  // closed year.
  wire::RequestHeaderFields Header(int requestNo, std::size_t bodyLength = 0, const std::string& dataSet = "") const;
  // One request with the session's header.
  RawAnswer Request(int requestNo, const std::vector<char>& body = {}, const std::string& dataSet = "") const;

  void SetClientKind(char kind) { clientKind_ = kind; }
  void SetPort(std::uint16_t requestPort) { port_ = requestPort; }  // a restarted server

  std::uint16_t requestPort() const { return port_; }
  const std::string& userName() const { return userName_; }
  const std::string& password() const { return password_; }
  char clientKind() const { return clientKind_; }
  const std::string& timestamp() const { return timestamp_; }
  const std::string& systemDate() const { return systemDate_; }
  const std::string& finDate() const { return finDate_; }
  int memberId() const { return memberId_; }
  int notifyPort() const { return notifyPort_; }
  const std::string& lastMessage() const { return lastMessage_; }

 private:
  std::uint16_t port_;
  std::string userName_;
  std::string password_;
  char clientKind_;
  std::string timestamp_, systemDate_, finDate_, lastMessage_;
  int memberId_ = 0;
  int notifyPort_ = 0;
};

}  // namespace velk::testing
