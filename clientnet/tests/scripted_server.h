// A small request server for tests that follows a script: a loopback listener whose thread
// runs the script on every connection it accepts, with helpers for the usual steps (send the
// challenge, read and check the request, answer in pieces, fall silent, hang up). What each
// connection sent is captured for the test to inspect.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientnet/net_service_para.h"
#include "platform/net/socket.h"
#include "wire/request_header.h"

namespace velk::clientnet::scripted {

// One request as the server received it.
struct CapturedRequest {
  bool checked = false;            // the check byte matched the challenge
  wire::_REQUEST_HEADER header{};  // unscrambled
  std::vector<char> body;
  bool bytesAfterBody = false;  // more arrived than the header announced

  int requestNo() const { return wire::RequestNumberOf(header); }
  std::string dataSet() const { return std::string(header.DataSet, sizeof header.DataSet); }
  std::string bodyLengthText() const { return wire::FieldBytes(header.BodyLength, sizeof header.BodyLength); }
};

class ScriptedServer;
using Script = std::function<void(net::Socket&, ScriptedServer&)>;

class ScriptedServer {
 public:
  explicit ScriptedServer(Script script);
  // Answers every request with the answer last set (status 0 and no body at first).
  ScriptedServer();
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::uint16_t port() const { return listener_.port(); }
  void SetAnswer(std::vector<char> answer);
  std::vector<CapturedRequest> requests();
  CapturedRequest lastRequest();

  // Steps for scripts.
  static constexpr std::uint8_t kChallenge = 0xA7;
  static bool SendChallenge(net::Socket& s);
  // Reads the header and the announced body and records them; false when they did not come.
  bool ReadRequest(net::Socket& s, bool watchForExtraBytes = false);
  // Sends the bytes in pieces of `piece` bytes with a short pause between pieces.
  static void SendInPieces(net::Socket& s, const std::vector<char>& bytes, std::size_t piece);
  // Holds the connection open, sending nothing, until the client gives up and closes.
  static void WaitForClientToClose(net::Socket& s);

 private:
  void Serve();

  Script script_;
  net::Listener listener_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<CapturedRequest> requests_;
  std::vector<char> answer_;
  std::thread thread_;
};

// The server's time in every scripted answer header.
inline constexpr const char* kServerTime = "2024-05-06 07:08:09";

// A whole answer: the 40-byte header (status, the body's length) and the body.
std::vector<char> AnswerBytes(int status, const std::vector<char>& body = {});
// A header with the given status and length texts written as they are.
std::vector<char> AnswerHeaderBytes(const std::string& statusText, const std::string& lengthText);
// The bytes of a text in GBK, with a terminating zero.
std::vector<char> GbkMessage(const std::string& utf8);

// Scripts.
Script Answering(int status, const std::vector<char>& body = {});
Script AnsweringBytes(const std::vector<char>& answer);

// A connection record for a scripted or test server on loopback.
_NETSERVICE_PARA LoopbackPara(std::uint16_t port, int timeoutSeconds);

// Writes a text at an offset of a record buffer (as a server would, GBK, no terminator added).
void Put(std::vector<char>& record, std::size_t offset, const std::string& utf8);

// A zero-filled record of `size` bytes with texts placed by hand at their offsets.
struct At {
  std::size_t offset;
  std::string text;
};
std::vector<char> Layout(std::size_t size, std::initializer_list<At> fields);
std::vector<char> Concat(std::initializer_list<std::vector<char>> parts);

}  // namespace velk::clientnet::scripted
