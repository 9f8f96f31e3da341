// The dispatcher: one request's road from the connection exchange to its answer.
//
//   81001 (settlement progress): answered at once, without the database lock.
//   Every other request takes the session steps, and TakeTheSteps, the one place that does,
//   chooses its road by what they found:
//     password step                               refused: -4 "密码不正确！"
//     91001: the login, committed whatever it answers; the road ends
//     permission step                             not granted (1): -6 "无此功能权限！"
//     timestamp step                              negative: "时间戳已过期，请重新登录！"
//     clock step                                  negative: its own message; it also
//                                                 replaces the answer's date and time
//     a request that changes data with a closed year's selector: refused, the archive is
//     read only                               ClosedYearFailure(n) MSG_CLOSED_YEAR_READ_ONLY
//     a request with a closed year's selector, a plan that names a closed year, a
//     preparation, or work that outlives the transaction (a settlement's start, a password's
//     change) goes apart; any other runs its handler where the steps ran.
//   A query that may be served from a read snapshot (snapshot_dispatch.cpp) takes the steps
//   there, beside the writers, and is answered there, closed years read on its read
//   connections too, unless it is the first request of a new day; then it takes the serial
//   road like any other. When its clock step must store the server time, the first query of
//   the new second stores it alone when the lock is free, or owes it while the lock is held,
//   those of the same second wait for that store, and each comes back to its snapshot.
//   The serial road's queue (commit_group.cpp) serves the requests that wait for the lock
//   together, under the lock, in one transaction on the current database with one commit:
//   each one's steps and handler behind savepoints of its own, so that a handler's failure
//   rolls back to its savepoint and what the steps stored (the clock step's server time) is
//   committed whatever the handler answers. A request that goes apart is taken out of the
//   group and served after its commit, under the same hold (DispatchLocked):
//   the steps again, in a transaction of their own, committed;
//   database selection: the current database, or a closed year's archive
//   a request that changes data with a closed year in its plan takes the current database
//   off the write-ahead log, so that its commit over both files is all or nothing, with the
//   readers shut: when queries still hold them, it is undone and queued again once they
//   have come back, waited for without the lock (DispatchSerialReadersFirst)
//   closed years the handler's plan names are attached (outside any transaction), then the
//   handler's preparation runs (a year-end attaches the new archive it will fill, and takes
//   the current database off the log the same way)
//   the handler in one transaction: committed when its status is 0 or more, else rolled back;
//   a request that is not on the writing list reads a closed year on a connection that
//   refuses every write (SQLITE_READONLY, answered -2)
//   a commit that reported an error but may have been made is judged by the preparation's
//   probe (the year-end reads Years) on the writer's connection opened again, which reads
//   the file as SQLite's recovery leaves it: made, the request is answered as done; not made,
//   as a database error; without a probe, it stays in doubt (below)
//   closed years detached, and after a rollback the files the preparation made deleted
//   (unless its probe finds that a commit which reported an error did take effect);
//   the lock left; on success the request number's notices posted.
//
// A store::DbError anywhere rolls back what is open and answers -2 with the composed
// data-access text (a failure of the disk said in a sentence first: data_access_error.h),
// unless it is a commit that the next start may yet find (store::CommitInDoubt) of a
// request whose client looks for the outcome of a lost answer (LooksForTheOutcome): that
// request gets no answer at all (kOutcomeUnknown). Any other exception answers -1. Either
// way a partly built answer is discarded. Only memory running out where even that answer
// cannot be written leaves the dispatcher, with everything rolled back (the connection's
// worker then answers -1 or drops the connection).
#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/core/dispatcher_test_hooks.h"
#include "server/core/notice_map.h"
#include "server/core/writing_requests.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

std::atomic<bool (*)()> g_writerDetachRefused{nullptr};

// Whether nothing stays attached as alias.
bool DetachFromTheWriter(store::Database& db, const std::string& alias) {
  if (auto* refused = g_writerDetachRefused.load(); refused && refused()) return false;
  return db.Detach(alias);
}

// Requests whose work outlives the transaction: a settlement started runs on its own thread,
// a changed password is in the credential store's file. In a group, a later member's failure
// would answer them failed with the work done.
constexpr std::array kBeyondTheTransaction{wire::REQ_SETTLE_START, wire::REQ_CHANGE_PASSWORD};

bool Refuse(Reply& answer, int status, std::string_view message, int& out) {
  answer.SetReplyMessage(message);
  out = status;
  return false;
}

void RollBackIfOpen(store::Database& db) {
  if (db.IsOpen() && db.InTransaction()) db.Rollback();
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

void detail::SetWriterDetachRefusedHook(bool (*refused)()) { g_writerDetachRefused.store(refused); }

void ReleasePrepared(store::Database& db, PreparedFiles& prepared, bool committed) {
  if (!committed && !prepared.madeFiles.empty() && prepared.tookEffect) {
    try {
      committed = prepared.tookEffect(db);
    } catch (...) {
      committed = true;  // unsure: a kept file is found and taken over again, a lost one is not
    }
  }
  // A year SQLite would not detach stays attached to the writer's connection, and every later
  // request that attaches it fails: the connection is opened again before its next use.
  for (const std::string& alias : prepared.attached)
    if (!DetachFromTheWriter(db, alias)) db.OpenAgainBeforeNextUse();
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

// The probe reads the file, not what the connection held of the failed transaction: the
// failed commit leaves the connection to be opened again before its next use (store), so its
// first read lets SQLite's own recovery decide what landed (a hot journal played back while
// the master journal is there). Asked on the connection as it was, a year-end whose journal's
// sync failed before its commit point read its own Years row back and was answered done, its
// vouchers in neither file.
void CommitPrepared(CDBAccess& dba, store::Database& db, const PreparedFiles& prepared) {
  try {
    db.Commit();
  } catch (const store::CommitInDoubt& e) {
    if (!prepared.tookEffect) throw;
    bool made = false;
    try {
      made = prepared.tookEffect(db);
    } catch (...) {
      throw e;
    }
    if (!made) throw store::DbError(e.code(), e.errstr(), e.detail());
    dba.ReportFault("a commit of " + db.path() + " failed (" + e.what() +
                    ") after its commit point: the books hold it, and it is answered as made");
  }
}

void UseRollbackJournal(CDBAccess& dba, store::Database& db, PreparedFiles& prepared) {
  if (db.journalMode() != store::Database::JournalMode::kWriteAheadLog) return;
  prepared.readersShut = dba.ShutSnapshotReadersIfNoneLent();
  if (!prepared.readersShut) throw ReadersAtWork{};
  prepared.offTheLogOwner = &dba;
  db.SetJournalMode(store::Database::JournalMode::kRollback);
  prepared.backToLog = true;
}

int CDBAccess::DispatchRequest(const std::string& /*identity*/, const char clientKind4[4], const std::string& userName,
                               const std::string& password, const std::string& timestamp, const std::string& dataSet,
                               int requestNo, const text::FieldReader& body, Reply& answer, clock::DateTime& answerTime,
                               const std::string& peer, TurnGate::Pass* turn) {
  answer.Clear();
  answerTime = clock::Now();
  if (requestNo == wire::REQ_SETTLE_PROGRESS) return AnswerSettleProgress(userName, password, body, answer);

  Session session;
  session.clientKind = clientKind4[0];
  session.userName = userName;
  session.password = password;
  session.timestamp = timestamp;
  DispatchedRequest r{clientKind4, session, dataSet, requestNo, body, answer, answerTime};
  r.peer = &peer;
  TurnGate::Pass ownTurn;  // when the caller took none: it runs without
  r.turn = turn != nullptr ? turn : &ownTurn;
  SnapshotRoad road = DispatchOnSnapshot(r);
  if (road == SnapshotRoad::kClockFirst && StoreTheSecond(r)) road = DispatchOnSnapshot(r);
  r.turn->Release();  // the serial road takes none
  if (road != SnapshotRoad::kServed) {
    try {
      r.status = DispatchSerialReadersFirst(r);
    } catch (...) {  // no place in the queue (its mutex, or memory); the lock failing is answered there
      answer.SetSystemErrorMessage();
      answerTime = clock::Now();
      return wire::RESULT_SYSTEM_ERROR;
    }
  }
  if (r.status >= 0) PostNotices(NoticesOf(requestNo));
  return r.status;
}

int CDBAccess::AnswerSettleProgress(const std::string& userName, const std::string& password,
                                    const text::FieldReader& body, Reply& answer) {
  try {
    if (m_settleProgress) return m_settleProgress(userName, password, body, answer);
    answer.SetReplyMessage(wire::MSG_NO_FUNCTION);
    return wire::RESULT_NO_FUNCTION;
  } catch (const store::DbError& e) {
    answer.SetReplyMessage(DataAccessAnswerText(e));
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    answer.SetSystemErrorMessage();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

// The session steps on db, each on the current database whatever the selector says, and
// the road they leave the request to: on the writer's connection under the lock, inside the
// transaction the caller began, where the clock step stores the server time; or on a read
// snapshot, where it only judges the time, and a time to store sends the request where that
// can be done. The answer and status are set when the steps answered it.
CDBAccess::StepsTaken CDBAccess::TakeTheSteps(store::Database& db, StepsOn on, DispatchedRequest& r) {
  StepsTaken taken;
  std::string storedTime;
  if (!PassReadingSteps(db, r.clientKind4, r.session, r.requestNo, r.answer, r.status, storedTime)) return taken;
  std::string message;
  const int clockStep = on == StepsOn::kWriter ? CheckServerClockAgainst(db, storedTime, r.answerTime, message)
                                               : JudgeClock(storedTime, r.answerTime, message);
  if (clockStep < 0) {
    Refuse(r.answer, clockStep, message, r.status);
    return taken;
  }
  const bool closedYear = IsClosedYear(db, r.dataSet);
  if (closedYear && ChangesData(r.requestNo)) {
    Refuse(r.answer, ClosedYearFailure(r.requestNo), MSG_CLOSED_YEAR_READ_ONLY, r.status);
    return taken;
  }
  taken.entry = m_handlers.Find(r.requestNo);
  const bool outlives = std::ranges::find(kBeyondTheTransaction, r.requestNo) != kBeyondTheTransaction.end();
  // On a snapshot the closed years are read on the query's own read connections.
  const bool readsClosedYears =
      on == StepsOn::kWriter && (closedYear || (taken.entry && PlanNamesAClosedYear(db, *taken.entry, r.body)));
  if (readsClosedYears || outlives || (taken.entry && taken.entry->prepare))
    taken.road = Road::kApart;
  else if (clockStep != kClockToStore)
    taken.road = Road::kHere;
  else if (ServeAtTheStoredSecond(storedTime, r))
    taken.road = Road::kHere;
  else if (!r.secondStored.empty() || !SameDay(storedTime, r.answerTime))
    taken.road = Road::kUnderTheLock;
  else
    taken.road = Road::kSecondFirst;
  return taken;
}

// A query whose second turned again between the store made for it and its snapshot (it may
// have waited its turn for seconds) is served at the time its snapshot holds, which is at or
// after its arrival and at or after every time the snapshot holds: on the serial road it
// would hold the writers' lock for the whole of its answer, or it would store a second again
// and again while it waits its turn. A query whose second is owed (the lock was held) is
// served at that second while the snapshot holds its day: a second at or after its arrival,
// and after every time the snapshot holds, below which every clock step now finds the
// clock gone back.
bool CDBAccess::ServeAtTheStoredSecond(const std::string& storedTime, DispatchedRequest& r) {
  if (r.secondStored.empty()) return false;
  const bool held = storedTime >= r.secondStored;
  clock::DateTime at;
  if (!clock::ParseDateTime(held ? storedTime : r.secondStored, at)) return false;
  if (!held && !(r.secondOwed && SameDay(storedTime, at))) return false;
  r.answerTime = at;
  return true;
}

// A change over two files shuts the readers, which it may do only once no query holds one
// (UseRollbackJournal). When some still do, it is undone (DispatchLocked) and waits for them
// here, holding no lock, with the readers shut from then on (no query takes one, the others
// wait for them to open again), and queues again: the readers are then shut at once under
// the lock. Shut under the lock, they were waited for there, and every save of every
// client waited behind the books being read, then behind the queries that came meanwhile,
// served one after another under the lock.
int CDBAccess::DispatchSerialReadersFirst(DispatchedRequest& r) {
  const clock::DateTime arrived = r.answerTime;
  int status = DispatchSerial(r);
  while (status == kReadersFirst) {
    const SnapshotReaders::ShutHold shut = ShutSnapshotReadersOnceFree();
    r.status = 0;
    r.done = r.ownRoad = false;
    r.failure.clear();
    r.answer.Clear();
    r.answerTime = arrived;
    status = DispatchSerial(r);
  }
  return status;
}

// A request served apart, under the lock, after its group's commit: the steps again, in a
// transaction of their own that is committed whatever follows (what they stored is kept, as
// the group would have kept it), then its handler on the database its selector chooses, in
// a transaction of its own. Throws only when memory runs out for the answer of a failure,
// with everything rolled back.
int CDBAccess::DispatchLocked(DispatchedRequest& r) {
  store::Database* db = &m_current;
  PreparedFiles prepared;
  const auto undo = [&](bool mayHaveCommitted) {
    RollBackIfOpen(*db);
    RollBackIfOpen(m_current);
    ReleasePrepared(*db, prepared, mayHaveCommitted);
  };
  try {
    ReturnToTheLog();
    m_current.Begin();
    const StepsTaken taken = TakeTheSteps(m_current, StepsOn::kWriter, r);
    m_current.Commit();
    switch (taken.road) {
      case Road::kAnswered: return r.status;
      case Road::kHere:
      case Road::kApart: break;
      case Road::kSecondFirst:
      case Road::kUnderTheLock: SnapshotRoadOnTheWriter();
    }
    std::string year;
    db = &SelectDatabase(r.dataSet, year);
    return RunHandler(*db, year, taken.entry, r.requestNo, r.body, r.answer, r.answerTime, r.session, prepared);
  } catch (const ReadersAtWork&) {
    undo(false);
    return kReadersFirst;  // its answer and time are set anew as it queues again
  } catch (const store::CommitInDoubt& e) {
    // Files a preparation made are kept: the start that finds the commit needs them.
    undo(true);
    const bool unanswered = LooksForTheOutcome(r.requestNo);
    SayCommitInDoubt(e, unanswered ? 1 : 0);
    if (!unanswered) {
      r.answer.SetReplyMessage(DataAccessAnswerText(e));
      return wire::RESULT_DATA_ACCESS_ERROR;
    }
    r.answer.Clear();
    return kOutcomeUnknown;
  } catch (const store::DbError& e) {
    undo(false);
    r.answer.SetReplyMessage(DataAccessAnswerText(e));
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    undo(false);
    r.answer.SetSystemErrorMessage();
    r.answerTime = clock::Now();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

void CDBAccess::SnapshotRoadOnTheWriter() {
  throw std::logic_error("the session steps on the writer's connection left a road of a snapshot's");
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
  // A change with a closed year attached may write into its archive (a reversal marks the
  // archived voucher or stock bill): one commit over both files. Taken off the log before
  // the archive is attached (and keyed), so that one that must wait for the readers first
  // gives way at once; one whose plan's years are only read stays on the log. The plan is
  // read once: a lookup is a query, under the lock.
  const std::vector<std::string> planned = entry ? entry->PlannedYears(db, body) : std::vector<std::string>();
  if (entry && ChangesData(requestNo) && !entry->archivesOnlyRead && NamesAClosedYear(db, planned))
    UseRollbackJournal(*this, db, prepared);
  AttachPlanned(db, planned, prepared.attached);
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
    CommitPrepared(*this, db, prepared);
  else
    db.Rollback();
  ReleasePrepared(db, prepared, status >= 0);
  return status;
}

// Attaches each closed year the plan names once; texts that name no closed year are skipped
// (the handler then finds no such schema and reads nothing from it).
void CDBAccess::AttachPlanned(store::Database& db, const std::vector<std::string>& planned,
                              std::vector<std::string>& attached) {
  for (const std::string& year : planned) {
    if (std::find(attached.begin(), attached.end(), "y" + year) != attached.end()) continue;
    std::string alias = AttachClosedYear(db, year);
    if (!alias.empty()) attached.push_back(std::move(alias));
  }
}

}  // namespace velk::server
