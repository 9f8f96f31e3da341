// The scripted test server; see scripted_server.h.
#include "scripted_server.h"

#include <chrono>
#include <cstring>

#include "platform/clock/clock.h"
#include "platform/text/gbk.h"
#include "wire/answer_header.h"

namespace velk::clientnet::scripted {

using namespace std::chrono_literals;

namespace {
// Bounds each blocking send and receive in the scripts, so a silent or stalled client ends a
// script after ten seconds.
constexpr int kServerWaitMs = 10000;
}

ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
  // Port 0 lets the system choose a free port, which port() reports; the listener is open before
  // the thread that accepts on it starts.
  listener_.Listen(0, "127.0.0.1");
  thread_ = std::thread([this] { Serve(); });
}

// Starts from AnswerBytes(0), a header with status 0 and no body, until SetAnswer replaces it.
ScriptedServer::ScriptedServer() : answer_(AnswerBytes(0)) {
  script_ = [](net::Socket& s, ScriptedServer& server) {
    if (!SendChallenge(s) || !server.ReadRequest(s)) return;
    std::vector<char> answer;
    {
      std::lock_guard<std::mutex> lock(server.mutex_);
      answer = server.answer_;
    }
    s.SendAll(answer.data(), answer.size(), kServerWaitMs);
  };
  listener_.Listen(0, "127.0.0.1");
  thread_ = std::thread([this] { Serve(); });
}

void ScriptedServer::SetAnswer(std::vector<char> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = std::move(answer);
}

ScriptedServer::~ScriptedServer() {
  // Serve checks stop_ between accepts, so join returns once the running script, if any, finishes.
  stop_ = true;
  thread_.join();
}

void ScriptedServer::Serve() {
  while (!stop_) {
    net::Socket s;
    // The short accept wait keeps the loop coming back to stop_; a failed or timed-out accept just
    // tries again.
    if (listener_.Accept(10, s) != net::IoStatus::Ok) continue;
    // Connections are served one at a time on this thread; another client waits until the script
    // returns.
    script_(s, *this);
  }
}

std::vector<CapturedRequest> ScriptedServer::requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy so the test can read it while the server thread keeps appending.
  return requests_;
}

CapturedRequest ScriptedServer::lastRequest() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.empty() ? CapturedRequest{} : requests_.back();
}

bool ScriptedServer::SendChallenge(net::Socket& s) {
  const std::uint8_t c = kChallenge;
  return s.SendAll(&c, 1, kServerWaitMs) == net::IoStatus::Ok;
}

bool ScriptedServer::ReadRequest(net::Socket& s, bool watchForExtraBytes) {
  CapturedRequest r;
  bool whole = s.RecvAll(&r.header, sizeof r.header, kServerWaitMs) == net::IoStatus::Ok;
  if (whole) {
    wire::UnscrambleRequestHeader(reinterpret_cast<unsigned char*>(&r.header));
    r.checked = wire::CheckRequestHeader(r.header, kChallenge);
    // A negative result leaves the body empty and marks the read as incomplete.
    const long long length = wire::BodyLengthOf(r.header, 64 * 1024 * 1024);
    r.body.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    whole = length >= 0 && s.RecvAll(r.body.data(), r.body.size(), kServerWaitMs) == net::IoStatus::Ok;
    if (whole && watchForExtraBytes) {
      char extra;
      std::size_t got = 0;
      // Any byte arriving within the short wait after the announced body marks the request as
      // having extra bytes.
      r.bytesAfterBody = s.RecvSome(&extra, 1, 300, got) == net::IoStatus::Ok && got > 0;
    }
  }
  // Recorded even when incomplete, so a test can inspect a header whose body never came.
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(r);
  return whole;
}

void ScriptedServer::SendInPieces(net::Socket& s, const std::vector<char>& bytes, std::size_t piece) {
  // For 45 bytes in pieces of 20 this sends 20, 20 and 5; piece must be above zero or i never
  // advances.
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    s.SendAll(bytes.data() + i, std::min(piece, bytes.size() - i), kServerWaitMs);
    std::this_thread::sleep_for(1ms);
  }
}

void ScriptedServer::WaitForClientToClose(net::Socket& s) {
  char sink[256];
  std::size_t got = 0;
  // Drains until RecvSome stops returning Ok, as when the client closes or ten seconds pass with
  // nothing.
  while (s.RecvSome(sink, sizeof sink, kServerWaitMs, got) == net::IoStatus::Ok) {
  }
}

std::vector<char> AnswerHeaderBytes(const std::string& statusText, const std::string& lengthText) {
  std::vector<char> h(wire::kAnswerHeaderSize, 0);
  std::memcpy(h.data(), kServerTime, std::strlen(kServerTime));
  // The status text is cut to 9 bytes and the length text to 11; every other byte stays zero, and
  // the server time sits at 0 without its terminator.
  std::memcpy(h.data() + offsetof(wire::_ANSWER_HEADER, Status), statusText.data(),
              std::min<std::size_t>(statusText.size(), 9));
  std::memcpy(h.data() + offsetof(wire::_ANSWER_HEADER, BodyLength), lengthText.data(),
              std::min<std::size_t>(lengthText.size(), 11));
  return h;
}

std::vector<char> AnswerBytes(int status, const std::vector<char>& body) {
  // Both go in as decimal text: a three-byte body with status 0 gives the status text 0 and the
  // length text 3.
  std::vector<char> bytes = AnswerHeaderBytes(std::to_string(status), std::to_string(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::vector<char> GbkMessage(const std::string& utf8) {
  const std::string gbk = text::Utf8ToGbk(utf8);
  std::vector<char> bytes(gbk.begin(), gbk.end());
  bytes.push_back(0);
  return bytes;
}

Script AnsweringBytes(const std::vector<char>& answer) {
  // The answer is held by value, so the script keeps its bytes after the caller's vector is gone,
  // and each connection gets the same ones.
  return [answer](net::Socket& s, ScriptedServer& server) {
    if (!ScriptedServer::SendChallenge(s) || !server.ReadRequest(s)) return;
    s.SendAll(answer.data(), answer.size(), kServerWaitMs);
  };
}

Script Answering(int status, const std::vector<char>& body) { return AnsweringBytes(AnswerBytes(status, body)); }

_NETSERVICE_PARA LoopbackPara(std::uint16_t port, int timeoutSeconds) {
  _NETSERVICE_PARA para = EmptyNetServicePara();
  SetServerAddress(para, "127.0.0.1");
  para.RequestPort = port;
  para.TimeOut = timeoutSeconds;
  SetParaText(para.Identity, "ABCDEF");
  para.ClientKind = '5';
  SetParaText(para.Version, "0.40");
  para.MemberId = 10000001;
  para.MemberStyle = 32;
  SetParaText(para.UserName, "张三");
  SetParaText(para.Password, "口令pw");
  // Copies sizeof Timestamp bytes straight from the literal, with no terminator added.
  std::memcpy(para.Timestamp, "2024050612345678", sizeof para.Timestamp);
  return para;
}

void Put(std::vector<char>& record, std::size_t offset, const std::string& utf8) {
  const std::string gbk = text::Utf8ToGbk(utf8);
  // No bounds check: offset plus the GBK size must fit the record, and a four-character Chinese
  // name takes 8 bytes.
  std::memcpy(record.data() + offset, gbk.data(), gbk.size());
}

std::vector<char> Layout(std::size_t size, std::initializer_list<At> fields) {
  std::vector<char> record(size, 0);
  // Gaps stay zero, so a text shorter than its field ends in a zero, as 2024 in a five-byte field;
  // a later overlapping field overwrites an earlier one.
  for (const At& f : fields) Put(record, f.offset, f.text);
  return record;
}

std::vector<char> Concat(std::initializer_list<std::vector<char>> parts) {
  std::vector<char> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace velk::clientnet::scripted
