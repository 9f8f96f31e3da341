// The server's one assembly; the order of start and stop is in server_runtime.h.
#include "server/core/server_runtime.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "platform/clock/clock.h"
#include "platform/net/descriptor_limit.h"
#include "platform/store/kept_page_cache.h"
#include "server/core/answer_memory.h"
#include "server/core/data_access_error.h"
#include "server/core/open_refusal.h"
#include "wire/notices.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// The clients the notification channel admits: what the open-file limit leaves once the
// request connections (those refused busy and those in line for a place included) and the
// server's own files have theirs, halved between registered clients and those answering;
// never fewer than the channel's usual 256. Real clients beyond the cap would push one
// another out.
std::size_t NotifyClientLimit(std::size_t openFileLimit, const ServerSettings& settings) {
  const std::size_t reserved = RequestConnectionsHeld(settings) + ServerFilesReserve(settings);
  const std::size_t usual = NotifyOptions{}.maxClients;
  if (openFileLimit <= reserved) return usual;
  return std::max(usual, (openFileLimit - reserved) / 2);
}

}  // namespace

// Databases, journals, listeners and wake-up events; a snapshot reader holds Current.db and
// its log open (the log's index is shared by the process), and so does the checkpoint
// thread's connection; a reader is open for each request answered at once.
std::size_t ServerFilesReserve(const ServerSettings& settings) {
  constexpr std::size_t kOwnFiles = 64, kFilesPerConnection = 2;
  const std::size_t readers = static_cast<std::size_t>(std::max(0, settings.maxConnections));
  return kOwnFiles + kFilesPerConnection * (readers + 1);
}

bool UsesBuiltInKey(const ServerSettings& settings) { return settings.dbPassword == ServerSettings{}.dbPassword; }

ServerRuntime::ServerRuntime(ServerSettings settings, const HandlerTable& handlers, RuntimeSinks sinks)
    : m_settings(std::move(settings)), m_handlers(handlers), m_sinks(std::move(sinks)) {
  BoundAnswerMemory();
}

ServerRuntime::~ServerRuntime() { Stop(); }

// The start reads the books beyond their open (the stored day) and makes threads: a failure
// of any step is the start's refusal, said as the open's are, and never leaves the start as an
// exception that would end the program without a word of its cause.
ServerRuntime::StartResult ServerRuntime::Start(std::string* error) {
  Stop();
  StartResult result = StartResult::kFailed;
  std::string why;
  try {
    return StartSteps(error);
  } catch (const store::DbError& e) {
    why = OpenRefusalText(OpenRefusalCause(e), DataAccessErrorText(e));
    result = StartResult::kDatabaseFailed;
  } catch (const std::bad_alloc&) {
    why = OpenRefusalText(MSG_OUT_OF_MEMORY, wire::MSG_SYSTEM_ERROR);
  } catch (const std::exception& e) {
    why = OpenRefusalText(MSG_START_FAILED, e.what());
  }
  if (error) *error = why;
  Stop();
  return result;
}

ServerRuntime::StartResult ServerRuntime::StartSteps(std::string* error) {
  m_dba = std::make_unique<CDBAccess>(m_settings, m_handlers);
  m_dba->SetFaultSink([monitor = m_sinks.monitor, fault = m_sinks.fault](const std::string& text) {
    if (monitor) monitor(text);
    if (fault) fault(text);
  });
  std::string why;
  if (m_dba->OpenOrCreateDatabase(&why) != 0) {
    if (error) *error = why;
    m_dba.reset();
    return StartResult::kDatabaseFailed;
  }
  constexpr std::chrono::milliseconds kKeeperPeriod = std::chrono::seconds(1);
  m_memoryKeeper = std::make_unique<AnswerMemoryKeeper>(
      kKeeperPeriod, [&dba = *m_dba] { return dba.ReleaseUnusedReaderCaches(kKeeperPeriod); },
      [&dba = *m_dba] { return dba.ReleaseReaderCaches(); });

  NotifyOptions channel;
  channel.maxClients = NotifyClientLimit(net::OpenFileLimit(), m_settings);
  m_notify = std::make_unique<NotifyServer>(channel);
  if (m_sinks.clients) m_notify->SetSentSink(m_sinks.clients);
  // On a later day than the books last ran on, the clock step (the start's status line, or
  // the first request) announces the day before any client has registered: the clients
  // whose sessions are of the earlier day hear of it as they register that day.
  const std::string today = clock::FormatDate(clock::Now());
  if (m_dba->StoredServerDay() < today) m_notify->GreetRegistrationsOn(today, wire::NOTICE_SESSION);
  m_dba->SetNoticeSink([notify = m_notify.get(), sink = m_sinks.notice](int code) {
    notify->PostNotice(code);
    if (sink) sink(code);
  });

  // Requests first: a client that finds the notification port open registers and renews its
  // session (request 91001) at once.
  auto requests = std::make_unique<RequestServer>(*m_dba, m_settings);
  if (m_sinks.monitor) requests->SetMonitorSink(m_sinks.monitor);
  if (!requests->Start(&why)) {
    if (error) *error = OpenRefusalText(MSG_NOT_SERVING, why);
    Release();
    return StartResult::kListenFailed;
  }
  m_requests = std::move(requests);
  if (!m_notify->Start(m_settings.notifyPort, m_settings.listenAddress, &why)) {
    if (error) *error = OpenRefusalText(MSG_NOT_SERVING, why);
    Stop();
    return StartResult::kListenFailed;
  }
  // A port the system chose is known now; no client has heard of it before a login names it.
  if (m_settings.notifyPort == 0) m_dba->SetAnsweredNotifyPort(m_notify->port());
  // Once every step has passed, so that a refused start says its cause first and alone.
  if (UsesBuiltInKey(m_settings) && m_sinks.warning) m_sinks.warning(kBuiltInKeyWarning);
  if (const std::string notice = store::KeptPageCacheNotice(); !notice.empty() && m_sinks.warning)
    m_sinks.warning(notice);
  return StartResult::kStarted;
}

void ServerRuntime::Stop() {
  if (!m_dba) return;
  const auto graceEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.stopGraceMs);
  CDBAccess& dba = *m_dba;
  if (m_requests) m_requests->Stop(graceEnd, [&dba] { dba.InterruptWork(); });
  dba.StopSettlement(graceEnd);
  Release();
}

// What is left once no request runs: the channel, then the database.
void ServerRuntime::Release() {
  m_memoryKeeper.reset();  // first: its thread reaches m_dba's readers to give back their caches
  m_requests.reset();
  if (m_notify) m_notify->Stop();
  if (m_dba) {
    m_dba->SetNoticeSink({});
    m_dba->CloseDatabase();
  }
  m_notify.reset();
  m_dba.reset();
}

}  // namespace velk::server
