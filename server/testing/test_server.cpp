// TestServer: the real core on a temporary data folder and a free loopback port. The
// database is made from scratch at the first start; Restart keeps the folder.
#include "server/testing/test_server.h"

#include <filesystem>
#include <stdexcept>

#include "server/core/admin_operations.h"
#include "server/services/request_table.h"
#include "server/testing/temp_folder.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk::testing {

TestServer::TestServer(server::ServerSettings settings, ExtraHandlers extra)
    : m_settings(std::move(settings)), m_dataDir(MakeTempFolder()) {
  m_settings.dataDir = m_dataDir;
  m_settings.requestPort = 0;
  m_settings.notifyPort = 0;
  m_settings.listenAddress = "127.0.0.1";
  if (extra) extra(m_handlers);
  server::RegisterAllHandlers(m_handlers);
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

void TestServer::Start() {
  m_dba = std::make_unique<server::CDBAccess>(m_settings, m_handlers);
  m_notify = std::make_unique<server::NotifyServer>();
  m_dba->SetNoticeSink([this](int code) {
    m_notify->PostNotice(code);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.push_back(code);
  });
  std::string error;
  if (m_dba->OpenOrCreateDatabase(&error) != 0)
    throw std::runtime_error("test database cannot be opened: " + error);
  if (!m_notify->Start(0, m_settings.listenAddress, &error)) throw std::runtime_error(error);
  m_requests = std::make_unique<server::RequestServer>(*m_dba, m_settings);
  m_requests->SetMonitorSink([this](const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_monitorLines.push_back(line);
  });
  if (!m_requests->Start(&error)) throw std::runtime_error(error);
}

void TestServer::SignInAtStart() {
  if (!SignInAsAdministrator()) throw std::runtime_error("test server cannot sign in");
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notices.clear();
  m_monitorLines.clear();
}

bool TestServer::SignInAsAdministrator(const std::string& name, const std::string& pw) {
  server::AdminOperations admin(*m_dba);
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
    timestamp = r.Raw(offsetof(wire::_LOGIN_ANSWER, Timestamp),
                      sizeof(wire::_LOGIN_ANSWER::Timestamp));
  }
  return a.status;
}

void TestServer::MarkAccountsEstablished() {
  std::lock_guard<std::mutex> lock(m_dba->m_csDatabase);
  m_dba->current().Exec("update SystemPara set IsAccEstablished=1");
}

void TestServer::Stop() {
  if (m_requests) m_requests->Stop();
  m_requests.reset();
  if (m_notify) m_notify->Stop();
  if (m_dba) m_dba->SetNoticeSink({});
  m_notify.reset();
  if (m_dba) m_dba->CloseDatabase();
  m_dba.reset();
}

void TestServer::Restart() {
  Stop();
  Start();
}

std::uint16_t TestServer::requestPort() const { return m_requests ? m_requests->port() : 0; }

std::uint16_t TestServer::notifyPort() const { return m_notify ? m_notify->port() : 0; }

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
