// A real server core for tests: a temporary data folder, free loopback ports, the database
// made from scratch, every handler registered, and the notices it posts recorded. It runs
// through the same assembly as `kestrune` (server/core/server_runtime.h), so what a test
// meets is what users run. Tests talk to it over TCP (RawRequest here, or the client
// communication layer). A request whose handler writes though the writing list misses it
// fails the test that meets it (a non-fatal failure, from the server's thread).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/socket.h"
#include "server/core/server_runtime.h"
#include "wire/request_header.h"

namespace velk::testing {

struct RawAnswer {
  bool ok = false;  // a whole answer arrived
  int status = 0;
  std::string dateTime;
  std::vector<char> body;       // GBK bytes as sent
  std::string Message() const;  // the body as a UTF-8 message (up to its zero byte)
};

// One request over TCP: connect, read the challenge, send the scrambled header and body,
// read the answer. Fields not given are left zero.
RawAnswer RawRequest(std::uint16_t port, const wire::RequestHeaderFields& header, const std::vector<char>& body = {},
                     int timeoutMs = 10000);
// The same into an answer kept from one request to the next, whose body's memory is used
// again, as a client program's allocator gives a freed block to its next answer: a bench
// then times the server's delivery, not its own process faulting in fresh pages.
void RawRequestInto(std::uint16_t port, const wire::RequestHeaderFields& header, const std::vector<char>& body,
                    int timeoutMs, RawAnswer& into);
// The same from another loopback address than 127.0.0.1 (from_address.h): a peer of its own.
RawAnswer RawRequestFrom(const std::string& from, std::uint16_t port, const wire::RequestHeaderFields& header,
                         const std::vector<char>& body = {}, int timeoutMs = 10000);
void RawRequestFromInto(const std::string& from, std::uint16_t port, const wire::RequestHeaderFields& header,
                        const std::vector<char>& body, int timeoutMs, RawAnswer& into);
// On a connection just made, the request as a client sends it: reads the challenge byte, then
// sends the header scrambled with it and the body in one piece. False when the challenge did not
// come or the request did not go whole within the time-out.
bool SendRequestOn(net::Socket& sock, const wire::RequestHeaderFields& header, const std::vector<char>& body,
                   int timeoutMs);
// Reads the answer header and body from a connection whose request has been sent; `ok`
// only when both arrived whole.
RawAnswer ReadRawAnswer(net::Socket& sock, int timeoutMs);
void ReadRawAnswerInto(net::Socket& sock, int timeoutMs, RawAnswer& into);
// The header fields a client program of the kind fills for a signed-in user: identity,
// version, user and password (no timestamp, body length 0).
wire::RequestHeaderFields ClientHeader(int requestNo, const std::string& userName, const std::string& password,
                                       char clientKind = '5');

class TestServer {
 public:
  // Handlers a test or benchmark adds; they come before the real ones, so a stub under a
  // served number (32101, say) is the one the dispatcher finds.
  using ExtraHandlers = std::function<void(server::HandlerTable&)>;

  // Starts at once; the data folder is removed when the object goes. The settings' data
  // folder and ports are replaced by a fresh temporary folder and free loopback ports.
  explicit TestServer(server::ServerSettings settings = {}, ExtraHandlers extra = {});
  ~TestServer();

  std::uint16_t requestPort() const;
  std::uint16_t notifyPort() const;  // the notification channel; every posted notice goes out
  const std::string& dataDir() const { return m_dataDir; }
  // While running (between a start and a stop).
  server::CDBAccess& dba() { return m_runtime->dba(); }
  server::RequestServer& requests() { return m_runtime->requests(); }
  server::NotifyServer& notify() { return m_runtime->notify(); }

  // Stops (unless stopped) and starts the server on the same data folder (a restart), on the
  // ports it had, as a real server comes back where its clients look for it; on new ports
  // only when another program took one meanwhile.
  void Restart();
  // The same after a stop as kill -9 makes it: the data folder's files as they are at the
  // call (a clean stop would copy the log into Current.db, remove it and end its journals),
  // without the log's index, which the next open rebuilds from the log. The folder is read
  // under the database lock, so that no commit runs meanwhile.
  void RestartAfterAKill();
  // The data folder's files as they are at the call, copied under the database lock into a
  // folder of their own (the -shm left out: the next start reads the log as one whose index
  // is gone, every index checked); the caller removes it, or starts the server on it again
  // and again (RestartOn).
  std::string CopyOfTheFolder();
  // Stops the server, puts a copy of the files of `kept` in place of the data folder's (the
  // folder as a kill at the copy's moment left it), and starts again; `kept` stays as it is.
  void RestartOn(const std::string& kept);
  void Stop();
  // After Stop: starts on the same folder and, when free, the same ports.
  void StartAgain();
  // Read connections keyed ahead from the next restart on (none at the first start).
  void SetReadersAtStart(int count);

  std::vector<int> Notices();  // codes posted so far, in order
  void ClearNotices();
  std::vector<std::string> MonitorLines();  // request monitor lines so far, in order
  // Waits, 10 s at most, until `count` requests in all have failed the test for writing
  // though the writing list misses them; false if they have not by then. The server's
  // thread adds each failure under the mutex this takes, so that a check of the failures on
  // the caller's thread (EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS) comes after them in the
  // order the threads are seen to run in, as a thread checker sees it too.
  bool WaitForWritingFaults(int count);

  // A header for a request signed in as the given user (fields a login would fill); its
  // body length is 0.
  wire::RequestHeaderFields Header(int requestNo, char clientKind = '5') const;
  // One request with Header() and the body (its length set from the body).
  RawAnswer Request(int requestNo, const std::vector<char>& body = {}, char clientKind = '5');

  // Sessions. The constructor signs in as "admin" with "pw", so every test starts with a
  // valid session (the notices and monitor lines of that sign-in are cleared).
  // SignInAsAdministrator makes the member an employee and administrator with the password
  // through the administration operations, as a person at the server would (the parts that
  // exist are kept), then logs in; it fails when the store refuses the password.
  bool SignInAsAdministrator(const std::string& name = "admin", const std::string& password = "pw");
  // 91001 with userName and password; on success keeps the answer's timestamp. Returns the
  // status.
  int Login(char clientKind = '4');
  // Sets SystemPara.IsAccEstablished, so that the finance, bill and warehouse clients may
  // log in before the establishing of the accounts exists in a test.
  void MarkAccountsEstablished();

  std::string userName = "admin";  // what Header() signs in with
  std::string password;
  std::string timestamp;

 private:
  void Start();
  // How the kept files come into the data folder: copied (kept stays as it is), or moved.
  enum class Kept { kCopied, kMoved };
  void RestartOn(const std::string& kept, Kept how);
  void SignInAtStart();
  server::RuntimeSinks Sinks();
  std::string m_dataDir;
  server::ServerSettings m_settings;
  server::HandlerTable m_handlers;
  std::mutex m_mutex;
  std::vector<int> m_notices;
  std::vector<std::string> m_monitorLines;
  std::mutex m_faultMutex;  // the test's failures for a write off the list are added under it
  std::condition_variable m_faultAdded;
  int m_writingFaults = 0;
  std::uint16_t m_lastRequestPort = 0, m_lastNotifyPort = 0;  // of the latest start
  std::unique_ptr<server::ServerRuntime> m_runtime;           // last: it stops before what its sinks use goes
};

}  // namespace velk::testing
