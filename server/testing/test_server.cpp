// TestServer: the real core on a temporary data folder and a free loopback port. The
// database is made from scratch at the first start; Restart keeps the folder.
#include "server/testing/test_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "server/core/admin_operations.h"
#include "server/core/writing_requests.h"
#include "server/services/request_table.h"
#include "server/testing/temp_folder.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk::testing {

namespace {

// The settings on a fresh temporary folder and free loopback ports; no reader is keyed ahead
// (SetReadersAtStart), which would cost every test's start a derivation of the key (tens of
// milliseconds) on a thread of its own.
server::ServerSettings ForTests(server::ServerSettings settings, const std::string& dataDir) {
  settings.dataDir = dataDir;
  settings.readersAtStart = 0;
  settings.requestPort = 0;
  settings.notifyPort = 0;
  settings.listenAddress = "127.0.0.1";
  return settings;
}

server::HandlerTable& WithAllHandlers(server::HandlerTable& table, const TestServer::ExtraHandlers& extra) {
  if (extra) extra(table);
  server::RegisterAllHandlers(table);
  return table;
}

}  // namespace

TestServer::TestServer(server::ServerSettings settings, ExtraHandlers extra)
    : m_dataDir(MakeTempFolder()),
      m_settings(ForTests(std::move(settings), m_dataDir)),
      m_runtime(std::make_unique<server::ServerRuntime>(m_settings, WithAllHandlers(m_handlers, extra), Sinks())) {
  try {
    Start();
    SignInAtStart();
  } catch (...) {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
    throw;
  }
}

TestServer::~TestServer() {
  Stop();
  std::error_code ec;
  std::filesystem::remove_all(m_dataDir, ec);
}

// The runtime's sinks: notices and monitor lines recorded, and a request that wrote though
// the writing list misses it fails the test that sent it (its handler may have been let run
// again, or write a closed year, for the list's word that it writes nothing). No warning
// sink: every test server uses the built-in key, and a warning without a sink is not said.
server::RuntimeSinks TestServer::Sinks() {
  server::RuntimeSinks sinks;
  sinks.fault = [this](const std::string& text) {
    if (text.find(server::FAULT_NOT_ON_THE_WRITING_LIST) == std::string::npos) return;
    std::lock_guard<std::mutex> lock(m_faultMutex);
    ADD_FAILURE() << text;
    ++m_writingFaults;
    m_faultAdded.notify_all();
  };
  sinks.notice = [this](int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.push_back(code);
  };
  sinks.monitor = [this](const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_monitorLines.push_back(line);
  };
  return sinks;
}

void TestServer::Start() {
  std::string error;
  if (m_runtime->Start(&error) != server::ServerRuntime::StartResult::kStarted)
    throw std::runtime_error("test server cannot start: " + error);
  m_lastRequestPort = requestPort();
  m_lastNotifyPort = notifyPort();
}

void TestServer::SignInAtStart() {
  if (!SignInAsAdministrator()) throw std::runtime_error("test server cannot sign in");
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notices.clear();
  m_monitorLines.clear();
}

bool TestServer::SignInAsAdministrator(const std::string& name, const std::string& pw) {
  server::AdminOperations admin(dba());
  std::string message;
  admin.AddEmployee(name, server::ADMIN_SEX_FEMALE, message);  // -102 when it exists
  std::vector<server::_MEMBERNAME_REC> members;
  admin.GetMemberList(members, message);
  for (const auto& m : members) {
    if (m.MemberName != name) continue;
    if (admin.AddAdministrator(m.MemberId, name, message) < 0) return false;
    if (admin.SetAdminPassword(name, pw, message) < 0) return false;
    userName = name;
    password = pw;
    return Login() == 1;
  }
  return false;
}

int TestServer::Login(char clientKind) {
  const RawAnswer a = Request(wire::REQ_LOGIN, {}, clientKind);
  if (!a.ok) return wire::RESULT_SYSTEM_ERROR;
  if (a.status == 1) {
    text::FieldReader r(a.body);
    timestamp = r.Raw(offsetof(wire::_LOGIN_ANSWER, Timestamp), sizeof(wire::_LOGIN_ANSWER::Timestamp));
  }
  return a.status;
}

void TestServer::MarkAccountsEstablished() {
  const auto lock = dba().LockDatabase();
  dba().current().Exec("update SystemPara set IsAccEstablished=1");
}

void TestServer::Stop() { m_runtime->Stop(); }

void TestServer::SetReadersAtStart(int count) { m_settings.readersAtStart = count; }

void TestServer::Restart() {
  Stop();
  StartAgain();
}

void TestServer::RestartAfterAKill() {
  const std::string kept = CopyOfTheFolder();
  RestartOn(kept, Kept::kMoved);
  std::filesystem::remove_all(kept);
}

std::string TestServer::CopyOfTheFolder() {
  namespace fs = std::filesystem;
  const std::string kept = MakeTempFolder();
  const auto lock = dba().LockDatabase();
  for (const fs::directory_entry& file : fs::directory_iterator(m_dataDir)) {
    const std::string name = file.path().filename().string();
    if (file.is_regular_file() && !name.ends_with("-shm")) fs::copy_file(file.path(), kept + "/" + name);
  }
  return kept;
}

void TestServer::RestartOn(const std::string& kept) { RestartOn(kept, Kept::kCopied); }

void TestServer::RestartOn(const std::string& kept, Kept how) {
  namespace fs = std::filesystem;
  Stop();
  for (const fs::directory_entry& file : fs::directory_iterator(m_dataDir)) fs::remove_all(file.path());
  for (const fs::directory_entry& file : fs::directory_iterator(kept)) {
    const fs::path to = fs::path(m_dataDir) / file.path().filename();
    if (how == Kept::kMoved)
      fs::rename(file.path(), to);
    else
      fs::copy_file(file.path(), to);
  }
  StartAgain();
}

void TestServer::StartAgain() {
  server::ServerSettings same = m_settings;
  same.requestPort = m_lastRequestPort;
  same.notifyPort = m_lastNotifyPort;
  m_runtime = std::make_unique<server::ServerRuntime>(same, m_handlers, Sinks());
  if (m_runtime->Start() == server::ServerRuntime::StartResult::kStarted) return;
  m_runtime = std::make_unique<server::ServerRuntime>(m_settings, m_handlers, Sinks());
  Start();
}

std::uint16_t TestServer::requestPort() const { return m_runtime->requestPort(); }

std::uint16_t TestServer::notifyPort() const { return m_runtime->notifyPort(); }

std::vector<int> TestServer::Notices() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_notices;
}

void TestServer::ClearNotices() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notices.clear();
}

std::vector<std::string> TestServer::MonitorLines() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_monitorLines;
}

bool TestServer::WaitForWritingFaults(int count) {
  std::unique_lock<std::mutex> lock(m_faultMutex);
  return m_faultAdded.wait_for(lock, std::chrono::seconds(10), [&] { return m_writingFaults >= count; });
}

wire::RequestHeaderFields TestServer::Header(int requestNo, char clientKind) const {
  wire::RequestHeaderFields f = ClientHeader(requestNo, userName, password, clientKind);
  f.timestamp = timestamp;
  return f;
}

RawAnswer TestServer::Request(int requestNo, const std::vector<char>& body, char clientKind) {
  wire::RequestHeaderFields f = Header(requestNo, clientKind);
  f.bodyLength = static_cast<long long>(body.size());
  return RawRequest(requestPort(), f, body);
}

}  // namespace velk::testing
