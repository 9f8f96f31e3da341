// The dispatcher: one request's road from the connection exchange to its answer.
//
//   81001 (settlement progress): answered at once, without the database lock.
//   A query that may be served from a read snapshot (snapshot_dispatch.cpp) is served
//   there, beside the writers (the first of a new second after its clock step alone under
//   the lock); when it cannot be, it takes the road below like any other.
//   The serial road's queue (commit_group.cpp) serves the requests that wait for the lock
//   together, one commit for all of them: each one's road below is the same, its handler's
//   transaction being its savepoint in the group's.
//   Under the database lock, on the current database, in one transaction:
//     password step                               refused: -4 "密码不正确！"
//     91001: the login, committed whatever it answers; the road ends
//     permission step                             not granted (1): -6 "无此功能权限！"
//     timestamp step                              negative: "时间戳已过期，请重新登录！"
//     clock step                                  negative: its own message; it also
//                                                 replaces the answer's date and time
//   a request that changes data with a closed year's selector: refused, the archive is
//   read only                                 ClosedYearFailure(n) MSG_CLOSED_YEAR_READ_ONLY
//   a request on the current database that attaches nothing and prepares nothing runs its
//   handler inside the same transaction, behind a savepoint: a failure rolls back to it, so
//   that what the steps stored (the clock step's server time) is committed whatever the
//   handler answers, as it would be in a transaction of its own, for one commit instead
//   of two;
//   any other request commits the steps' transaction, then:
//   database selection: the current database, or a closed year's archive
//   closed years the handler's plan names are attached (outside any transaction), then the
//   handler's preparation runs (a year-end attaches the new archive it will fill); a
//   request that changes data with an archive attached takes the current database off the
//   write-ahead log first, so that its commit over both files is all or nothing
//   the handler in one transaction: committed when its status is 0 or more, else rolled back;
//   a request that is not on the writing list reads a closed year on a connection that
//   refuses every write (SQLITE_READONLY, answered -2)
//   closed years detached, and after a rollback the files the preparation made deleted
//   (unless its probe finds that a commit which reported an error did take effect);
//   the lock left; on success the request number's notices posted.
//
// A store::DbError anywhere rolls back what is open and answers -2 with the composed
// data-access text; any other exception answers -1. Either way a partly built answer is
// discarded, and no exception leaves the dispatcher.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/core/notice_map.h"
#include "server/core/writing_requests.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

bool Refuse(Reply& answer, int status, std::string_view message, int& out) {
  answer.SetReplyMessage(message);
  out = status;
  return false;
}

void RollBackIfOpen(store::Database& db) {
  if (db.IsOpen() && db.InTransaction()) db.Rollback();
}

// Undoes the handler's work and keeps what the session steps stored before it: rolled back
// to the savepoint and committed, or, where even that fails (an interrupted connection runs
// nothing more), rolled back whole. Never throws.
void RollBackToTheSteps(store::Database& db) {
  try {
    db.Exec("ROLLBACK TO handler");
    db.Commit();
  } catch (...) {
    RollBackIfOpen(db);
  }
}

// A request that is not on the writing list reads the closed years attached to the writer's
// connection while that connection refuses every write, as an archive's own connection
// always does (SelectDatabase): a handler missing from the list fails instead of changing a
// closed year for good. Its end never throws (SQLite sets the flag while it prepares the
// pragma, before anything could interrupt it).
class WritesRefused {
 public:
  WritesRefused(store::Database& db, bool refuse) : m_db(refuse ? &db : nullptr) {
    if (m_db) m_db->ExecScript("PRAGMA query_only=ON");
  }
  ~WritesRefused() {
    try {
      if (m_db) m_db->ExecScript("PRAGMA query_only=OFF");
    } catch (...) {
    }
  }
  WritesRefused(const WritesRefused&) = delete;
  WritesRefused& operator=(const WritesRefused&) = delete;

 private:
  store::Database* m_db;
};

}  // namespace

void ReleasePrepared(store::Database& db, PreparedFiles& prepared, bool committed) {
  if (!committed && !prepared.madeFiles.empty() && prepared.tookEffect) {
    try {
      committed = prepared.tookEffect(db);
    } catch (...) {
      committed = true;  // unsure: a kept file is found and taken over again, a lost one is not
    }
  }
  for (const std::string& alias : prepared.attached) db.Detach(alias);
  prepared.attached.clear();
  if (!committed) {
    for (const std::string& path : prepared.madeFiles) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
      std::filesystem::remove(path + "-journal", ec);
    }
  }
  prepared.madeFiles.clear();
  prepared.tookEffect = nullptr;
  if (prepared.backToLog) {
    prepared.backToLog = false;
    try {
      db.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
    } catch (const store::DbError&) {
      // Left on the rollback journal, as safe, but readers on it would hold up the writer.
      if (prepared.offTheLogOwner) prepared.offTheLogOwner->KeepReadersShutOffTheLog(std::move(prepared.readersShut));
    }
  }
  prepared.readersShut = {};
}

void UseRollbackJournal(CDBAccess& dba, store::Database& db, PreparedFiles& prepared) {
  if (db.journalMode() != store::Database::JournalMode::kWriteAheadLog) return;
  prepared.readersShut = dba.ShutSnapshotReaders();
  prepared.offTheLogOwner = &dba;
  db.SetJournalMode(store::Database::JournalMode::kRollback);
  prepared.backToLog = true;
}

int CDBAccess::DispatchRequest(const std::string& /*identity*/, const char clientKind4[4], const std::string& userName,
                               const std::string& password, const std::string& timestamp, const std::string& dataSet,
                               int requestNo, const text::FieldReader& body, Reply& answer,
                               clock::DateTime& answerTime) {
  answer.Clear();
  answerTime = clock::Now();
  if (requestNo == wire::REQ_SETTLE_PROGRESS) return AnswerSettleProgress(userName, password, body, answer);

  Session session;
  session.clientKind = clientKind4[0];
  session.userName = userName;
  session.password = password;
  session.timestamp = timestamp;
  int status;
  SnapshotRoad road =
      DispatchOnSnapshot(clientKind4, session, dataSet, requestNo, body, false, answer, answerTime, status);
  if (road == SnapshotRoad::kClockFirst && StoreTheSecond())
    road = DispatchOnSnapshot(clientKind4, session, dataSet, requestNo, body, true, answer, answerTime, status);
  if (road != SnapshotRoad::kServed) {
    try {
      SerialRequest serial{clientKind4, session, dataSet, requestNo, body, answer, answerTime};
      status = DispatchSerial(serial);
    } catch (...) {  // no place in the queue (its mutex, or memory); the lock failing is answered there
      answer.SetSystemErrorMessage();
      answerTime = clock::Now();
      return wire::RESULT_SYSTEM_ERROR;
    }
  }
  if (status >= 0) PostNotices(NoticesOf(requestNo));
  return status;
}

int CDBAccess::AnswerSettleProgress(const std::string& userName, const std::string& password,
                                    const text::FieldReader& body, Reply& answer) {
  try {
    if (m_settleProgress) return m_settleProgress(userName, password, body, answer);
    answer.SetReplyMessage(wire::MSG_NO_FUNCTION);
    return wire::RESULT_NO_FUNCTION;
  } catch (const store::DbError& e) {
    answer.SetReplyMessage(DataAccessErrorText(e));
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    answer.SetSystemErrorMessage();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

// Everything that runs under the database lock; never throws.
int CDBAccess::DispatchLocked(const char clientKind4[4], Session& session, const std::string& dataSet, int requestNo,
                              const text::FieldReader& body, Reply& answer, clock::DateTime& answerTime) {
  store::Database* db = &m_current;
  PreparedFiles prepared;
  try {
    int status = 0;
    ReturnToTheLog();
    m_current.Begin();
    if (!PassSessionSteps(m_current, clientKind4, session, requestNo, answer, answerTime, status)) {
      m_current.Commit();
      return status;
    }
    const bool closedYear = IsClosedYear(m_current, dataSet);
    if (ChangesData(requestNo) && closedYear) {
      Refuse(answer, ClosedYearFailure(requestNo), MSG_CLOSED_YEAR_READ_ONLY, status);
      m_current.Commit();
      return status;
    }
    const HandlerEntry* entry = m_handlers.Find(requestNo);
    if (!closedYear && !(entry && (entry->archives || entry->archiveLookup || entry->prepare)))
      return RunHandlerAfterTheSteps(entry, requestNo, body, answer, answerTime, session);
    m_current.Commit();
    std::string year;
    db = &SelectDatabase(dataSet, year);
    return RunHandler(*db, year, entry, requestNo, body, answer, answerTime, session, prepared);
  } catch (const store::DbError& e) {
    RollBackIfOpen(*db);
    RollBackIfOpen(m_current);
    ReleasePrepared(*db, prepared, false);
    answer.SetReplyMessage(DataAccessErrorText(e));
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    RollBackIfOpen(*db);
    RollBackIfOpen(m_current);
    ReleasePrepared(*db, prepared, false);
    answer.SetSystemErrorMessage();
    answerTime = clock::Now();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

// The checks of the session, each on the current database whatever the selector says,
// inside the transaction the caller began. Returns false when the road ends here, with the
// status set.
bool CDBAccess::PassSessionSteps(store::Database& db, const char clientKind4[4], Session& session, int requestNo,
                                 Reply& answer, clock::DateTime& answerTime, int& status) {
  std::string storedTime;
  if (!PassReadingSteps(db, clientKind4, session, requestNo, answer, status, storedTime)) return false;
  std::string message;
  const int clockStatus = CheckServerClockAgainst(db, storedTime, answerTime, message);
  if (clockStatus < 0) return Refuse(answer, clockStatus, message, status);
  return true;
}

// The steps that only read: password, the login (which ends the road), permission and
// timestamp. storedTime receives SystemPara's CurrentSystemTime as the timestamp step read it.
bool CDBAccess::PassReadingSteps(store::Database& db, const char clientKind4[4], Session& session, int requestNo,
                                 Reply& answer, int& status, std::string& storedTime) {
  if (CheckPassword(db, 1, session.userName, session.password, session) != 0)
    return Refuse(answer, wire::RESULT_BAD_PASSWORD, wire::MSG_BAD_PASSWORD, status);
  if (requestNo == wire::REQ_LOGIN) {
    status = HandleLogin(db, clientKind4, session.userName, answer);
    return false;
  }
  if (CheckPermission(db, clientKind4, requestNo, session.userName, session) != 1)
    return Refuse(answer, wire::RESULT_NO_RIGHT, wire::MSG_NO_RIGHT, status);
  const int stamp = CheckTimestamp(db, session.timestamp, &storedTime);
  if (stamp < 0) return Refuse(answer, stamp, wire::MSG_STALE_TIMESTAMP, status);
  return true;
}

// The handler in the steps' own transaction on the current database (see above).
int CDBAccess::RunHandlerAfterTheSteps(const HandlerEntry* entry, int requestNo, const text::FieldReader& body,
                                       Reply& answer, const clock::DateTime& now, Session& session) {
  m_current.Exec("SAVEPOINT handler");
  int status;
  try {
    status = CallHandler(m_current, entry, requestNo, body, answer, now, session, "");
  } catch (...) {
    RollBackToTheSteps(m_current);
    throw;
  }
  if (status >= 0) {
    m_current.Exec("RELEASE handler");
    m_current.Commit();
  } else {
    RollBackToTheSteps(m_current);
  }
  return status;
}

int CDBAccess::CallHandler(store::Database& db, const HandlerEntry* entry, int requestNo, const text::FieldReader& body,
                           Reply& answer, const clock::DateTime& now, Session& session, const std::string& year) {
  if (entry && entry->handler) {
    RequestContext ctx{*this, db, now, body, answer, session, requestNo, year};
    return entry->handler(ctx);
  }
  answer.SetReplyMessage(wire::MSG_NO_FUNCTION);
  return wire::RESULT_NO_FUNCTION;
}

int CDBAccess::RunHandler(store::Database& db, const std::string& year, const HandlerEntry* entry, int requestNo,
                          const text::FieldReader& body, Reply& answer, const clock::DateTime& now, Session& session,
                          PreparedFiles& prepared) {
  if (entry && (entry->archives || entry->archiveLookup)) AttachPlanned(db, *entry, body, prepared.attached);
  // A change with a closed year attached may write into its archive (a reversal marks the
  // archived voucher or stock bill): one commit over both files.
  if (!prepared.attached.empty() && ChangesData(requestNo)) UseRollbackJournal(*this, db, prepared);
  if (entry && entry->prepare) entry->prepare(*this, db, body, prepared);
  const bool readsAClosedYear = !year.empty() || !prepared.attached.empty();
  const bool onlyReads = readsAClosedYear && !ChangesData(requestNo);
  const WritesRefused refused(db, onlyReads && &db == &m_current);
  if (onlyReads)
    db.BeginRead();  // BEGIN IMMEDIATE is a write to a connection that refuses them
  else
    db.Begin();
  const int status = CallHandler(db, entry, requestNo, body, answer, now, session, year);
  if (status >= 0)
    db.Commit();
  else
    db.Rollback();
  ReleasePrepared(db, prepared, status >= 0);
  return status;
}

// Attaches each closed year the plan names once; texts that name no closed year are skipped
// (the handler then finds no such schema and reads nothing from it).
void CDBAccess::AttachPlanned(store::Database& db, const HandlerEntry& entry, const text::FieldReader& body,
                              std::vector<std::string>& attached) {
  for (const std::string& year : entry.PlannedYears(db, body)) {
    if (std::find(attached.begin(), attached.end(), "y" + year) != attached.end()) continue;
    std::string alias = AttachClosedYear(db, year);
    if (!alias.empty()) attached.push_back(std::move(alias));
  }
}

}  // namespace velk::server
