// The running server, put together in one place and one order for every way it runs:
// `kestrune --headless`, the server window and the tests' TestServer.
//
// Start, in this order:
//   1. the database object (the handlers' services installed into it, the background
//      settlement among them), the data folder and Current.db (made on the first start);
//   2. the database object's notices routed to the notification channel, which admits as
//      many clients as the open-file limit leaves room for beside the request connections
//      (never fewer than 256); on a start on a later day than the books last ran on, it
//      greets every client that registers that day with notice 998 (the clock step's 998
//      of that day went out before any client had registered);
//   3. the request listener, then the notification channel's port: a client registered on
//      the channel may renew its session at once, so requests are taken by then;
//   4. the built-in key warning, when DbPassword is the system's own default (once every
//      step has passed, so that a refused start says its cause first and alone); a warning
//      when the SQLite under it is not the one the readers' kept page cache was proven on
//      (platform/store/kept_page_cache.h), whose own cache then serves them.
// A database that cannot be opened stops the start before any port is opened; a port
// that cannot be opened stops it too, and so does a failure of any other step (a read of
// the books after their open, a thread the system will not make): what was started is
// stopped again, and the start says why in two lines, the cause (open_refusal.h for the
// books and memory) then the database's or the system's words.
//
// Stop, bounded by settings.stopGraceMs from its beginning:
//   1. the request listener closes; requests not arrived whole are dropped (what has
//      arrived is read first), those read whole may be dispatched and answered within
//      the grace;
//   2. the background settlement may finish within the same grace;
//   3. at the grace's end, database work still running (a request, a settlement) is
//      interrupted and rolled back, and connections still open are cut; work whose commit
//      was under way then is committed after all, and a request's client is answered;
//   4. the notification channel closes every client; 5. the database closes.
//
// What the server says goes to the front end's sinks; nothing is printed here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/core/answer_memory.h"
#include "server/core/db_access.h"
#include "server/core/handler_table.h"
#include "server/core/notify_server.h"
#include "server/core/request_server.h"
#include "server/core/settings.h"

namespace velk::server {

// Said at every start while the database key is the built-in one, which every copy of the
// program holds: the operator reads it in the window's monitor or on standard error. A key
// opens only the database made with it, and nothing changes the key of a database once made:
// DbPassword set over books already made refuses the start, so those books keep the
// built-in key.
inline constexpr const char* kBuiltInKeyWarning =
    "数据库使用的是系统内置的密钥（每一份程序都相同）：请在建立数据库之前，在kestrune.ini中设置数据库密钥(DbPassword)！"
    "已经建立的数据库始终使用建立它时的密钥：为它设置DbPassword，服务器将打不开它而拒绝启动，所以已有的数据库只能继续使用内置密钥。";

// The files the server holds open beside its connections: its own (databases, journals,
// listeners, wake-up events), the snapshot readers' (up to one for each request answered at
// once) and the checkpoint thread's. The notification channel is sized to what the
// open-file limit leaves beside them and the request connections.
std::size_t ServerFilesReserve(const ServerSettings& settings);

// True when the settings keep the system's own database key.
bool UsesBuiltInKey(const ServerSettings& settings);

struct RuntimeSinks {
  // A request's monitor line (a dispatching thread); must not block.
  std::function<void(const std::string& line)> monitor;
  // Each notice code as it goes to the channel (the poster's thread); must not block.
  std::function<void(int code)> notice;
  // The addresses of the registered clients after every heartbeat and push (the channel's
  // thread); must not block.
  std::function<void(const std::vector<std::string>& addresses)> clients;
  // A fault of the server's own work, said beside the monitor (the thread that met it);
  // must not block.
  std::function<void(const std::string& text)> fault;
  // A warning of the start (the starting thread), without the program's name.
  std::function<void(const std::string& text)> warning;
};

// The first line of a start whose port could not be opened (or whose request workers could
// not be made); the system's words below it name the port.
inline constexpr const char* MSG_NOT_SERVING =
    "服务器不能在网络端口上开始服务（端口可能已被其他程序占用），原因见下一行！";
// The first line of a start that failed for another cause than the books, memory or a port.
inline constexpr const char* MSG_START_FAILED = "服务器不能启动，原因见下一行！";

class ServerRuntime {
 public:
  // kDatabaseFailed: the books could not be opened or read; kFailed: another step failed.
  enum class StartResult { kStarted, kDatabaseFailed, kListenFailed, kFailed };

  ServerRuntime(ServerSettings settings, const HandlerTable& handlers, RuntimeSinks sinks = {});
  ~ServerRuntime();  // stops
  ServerRuntime(const ServerRuntime&) = delete;
  ServerRuntime& operator=(const ServerRuntime&) = delete;

  // On a failure *error says why in two lines: the cause's, then the database's data-access
  // text or the system's words.
  StartResult Start(std::string* error = nullptr);
  void Stop();  // runs once per start; returns when everything has ended
  bool running() const { return m_requests != nullptr; }

  const ServerSettings& settings() const { return m_settings; }
  // While started (or until the next start after a stop, for the database object).
  CDBAccess& dba() { return *m_dba; }
  RequestServer& requests() { return *m_requests; }
  NotifyServer& notify() { return *m_notify; }
  std::uint16_t requestPort() const { return m_requests ? m_requests->port() : 0; }
  std::uint16_t notifyPort() const { return m_notify ? m_notify->port() : 0; }

 private:
  StartResult StartSteps(std::string* error);
  void Release();

  ServerSettings m_settings;
  const HandlerTable& m_handlers;
  RuntimeSinks m_sinks;
  std::unique_ptr<AnswerMemoryKeeper> m_memoryKeeper;  // while started
  std::unique_ptr<CDBAccess> m_dba;
  std::unique_ptr<NotifyServer> m_notify;
  std::unique_ptr<RequestServer> m_requests;
};

}  // namespace velk::server
