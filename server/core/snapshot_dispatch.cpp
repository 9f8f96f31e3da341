// Queries served from a read snapshot of Current.db beside the writers, without the
// database lock (snapshot_readers.h says why such an answer is one the serial road could
// have given). Writes stay serial: every request that changes anything takes the lock.
//
// A request is served here when all of these hold, and otherwise it takes the serial road
// from its start, as if it had never been here:
// - It changes nothing: not a request of the writing list (writing_requests.h), not the
//   login, not the change of a password (the credential store); its handler prepares nothing.
// - A closed year it reads is read on read connections too, as the serial road reads it: a
//   plan's years (those the body names, or that the lookup reads from the rows it names)
//   attached to the reader of Current.db, read only as it is; a selector's year on a reader
//   of that year's archive, the plan's other years attached to it, where the handler runs
//   while the steps run on Current.db's. Which years are closed is judged on the snapshot,
//   in the read transaction that gives the answer (the years are attached before it begins,
//   as SQLite refuses an attach inside one, and judged again in it: what differs takes the
//   serial road). An archive changes only while the readers are shut (snapshot_readers.h),
//   so it reads as it stood at the snapshot. Served under the lock, the books of a closed
//   year held every save behind them: 150 cash books of 5.9 MiB asked at once from one
//   address held another address's saves for up to 13 s.
// - Its clock step would store nothing: the server time is still the stored text, to the
//   second (every other request of that second). The first query of a new second stores it
//   alone when the lock is free (StoreTheSecond: a transaction of its own, committed before
//   the query's snapshot is taken) and is then served here: its handler held the lock for
//   the whole query before, and every save and query of that second waited behind it. The
//   queries that come in that second meanwhile wait for that one store, not for the lock:
//   behind a long write, each of them took the lock for a commit of its own. While another
//   holds the lock the second is owed instead: the query is served at it at once, every
//   clock step judges against it as if it were stored (a clock that goes back below it is
//   found), and the next clock step that takes the lock stores a later one (a stop before
//   that forgets it). Behind a closed year's book under the lock, or a month-end, every
//   query of each new second waited for the whole hold. The sessions'
//   timestamp steps read only the stored day, so the query's steps pass on the new snapshot
//   as they passed on the one before. The first request of a new day, whose clock step posts
//   its notice and changes what the timestamp steps read, stays serial. A query whose second
//   turns again before its snapshot (it waited its turn) is served at the time its snapshot
//   holds, stored for it at or after its arrival: it took the serial road and built its
//   answer under the lock. The time is read after the snapshot's first read, so every time
//   the snapshot holds was taken before it: a clock that did not go back is never taken for
//   one that did.
// - A read connection is free, or one comes back: a query that can open none waits for one
//   (snapshot_readers.h) rather than build its answer under the lock, and one that comes
//   while they are shut for a commit over two files (a year-end, a closed year's reversal)
//   waits for them to open again. Only while Current.db stays off the log does it take the
//   serial road.
// - Its handler writes nothing: the connection refuses a write without effect, and the
//   request number goes the serial road from then on, said on the monitor and standard
//   error (the writing list misses it). No query is meant to write (a query chooses its rows
//   by its statements, never by marks written into a table): this only keeps a stray write
//   to the current year from failing a client. A closed year's archive refuses it on the
//   serial road too (dispatcher.cpp), and its read connections as the current year's do.
// The refusals of the session steps (password, permission, timestamp, a clock that went
// back) read the same committed state and are answered here. The steps and the road are
// TakeTheSteps' (dispatcher.cpp), as on the serial road; only the clock step differs: here it
// judges the server time and stores nothing.
//
// Queries take turns (settings.queriesAtOnce at work at once for big answers, and a quarter
// more for small ones, shared among their peers' addresses as turn_gate.h says, so that the
// bursts of big books of one address or of many neither keep another's small question
// waiting for any of them nor take every processor from the others' saves). The request
// server takes a query's turn before it gives it a worker, and hands it in (DispatchRequest):
// a query waiting for its turn holds no worker. The turn is given back as the query leaves
// the read snapshots: served, or to the
// serial road; a query that first stores its second keeps it meanwhile (StoreTheSecond: one
// short commit, which never waits for the lock). With every worker at a
// query at once, the processors were shared among all of them, so that a heavy list took its
// time many times over while the light ones waited behind it anyway; at 64 clients without a
// pause a relation list took 1.2 s and the p99 of all answers was 0.9-1.1 s, with turns
// 0.26-0.41 s. One turn a processor: at 8 processors, 16 at once gave a p99 of 0.34-0.66 s
// and less throughput than 8 at once in each of three rounds. The serial road takes no turn:
// a write never waits for the queries.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/core/writing_requests.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// The closed years attached to a read connection for one query: detached once its read
// transaction has ended (SQLite refuses a detach inside one), before the connection goes
// back, so that the next query finds attached only what its own plan names (a handler reads
// a year's archive where it finds it attached); a connection that keeps one is closed.
class YearsAttached {
 public:
  YearsAttached(SnapshotReaders& readers, SnapshotReaders::Lease& lease) : m_readers(readers), m_lease(lease) {}
  ~YearsAttached() {
    if (m_years.empty()) return;
    m_lease.db().Rollback();
    for (const std::string& year : m_years) m_readers.Detach(m_lease, "y" + year);
  }
  YearsAttached(const YearsAttached&) = delete;
  YearsAttached& operator=(const YearsAttached&) = delete;
  void Attach(const std::string& path, const std::string& year) {
    m_readers.Attach(m_lease, path, "y" + year);
    m_years.push_back(year);
  }
  const std::vector<std::string>& years() const { return m_years; }

 private:
  SnapshotReaders& m_readers;
  SnapshotReaders::Lease& m_lease;
  std::vector<std::string> m_years;
};

}  // namespace

const HandlerEntry* CDBAccess::SnapshotEntry(int requestNo) {
  if (requestNo == wire::REQ_LOGIN || requestNo == wire::REQ_CHANGE_PASSWORD || ChangesData(requestNo)) return nullptr;
  const HandlerEntry* entry = m_handlers.Find(requestNo);
  if (!entry || !entry->handler || entry->prepare) return nullptr;
  std::lock_guard<std::mutex> lock(m_writingQueriesMutex);
  return m_writingQueries.contains(requestNo) ? nullptr : entry;
}

// Whether the handler's plan names a closed year, read on the connection the steps run on.
bool CDBAccess::PlanNamesAClosedYear(store::Database& db, const HandlerEntry& entry, const text::FieldReader& body) {
  return NamesAClosedYear(db, entry.PlannedYears(db, body));
}

bool CDBAccess::NamesAClosedYear(store::Database& db, const std::vector<std::string>& years) {
  return std::any_of(years.begin(), years.end(), [&](const std::string& year) { return IsClosedYear(db, year); });
}

std::vector<std::string> CDBAccess::ClosedYearsToAttach(store::Database& judge, store::Database& on,
                                                        const HandlerEntry& entry, const text::FieldReader& body,
                                                        const std::string& ownYear) {
  std::vector<std::string> closed;
  for (const std::string& year : entry.PlannedYears(on, body)) {
    if (year == ownYear || std::find(closed.begin(), closed.end(), year) != closed.end()) continue;
    if (IsClosedYear(judge, year)) closed.push_back(year);
  }
  return closed;
}

CDBAccess::SnapshotRoad CDBAccess::DispatchOnSnapshot(DispatchedRequest& r) {
  const HandlerEntry* entry = SnapshotEntry(r.requestNo);
  if (!entry) return SnapshotRoad::kSerial;
  const clock::DateTime arrived = r.answerTime;
  const auto leave = [&](SnapshotRoad road) {
    r.answer.Clear();
    r.answerTime = arrived;
    return road;
  };
  try {
    SnapshotReaders::Lease lease = m_readers.Take();
    if (!lease) return SnapshotRoad::kSerial;
    store::Database& db = lease.db();
    const bool closedSelector = IsClosedYear(db, r.dataSet);
    SnapshotReaders::Lease archive =
        closedSelector ? m_readers.TakeOn(ExistingArchivePath(r.dataSet)) : SnapshotReaders::Lease();
    if (closedSelector && !archive) return SnapshotRoad::kSerial;
    SnapshotReaders::Lease& handlerLease = archive ? archive : lease;
    store::Database& handlerDb = handlerLease.db();
    const std::string ownYear = closedSelector ? r.dataSet : std::string();
    YearsAttached attached(m_readers, handlerLease);  // after the leases: detached before they go back
    for (const std::string& year : ClosedYearsToAttach(db, handlerDb, *entry, r.body, ownYear))
      attached.Attach(ExistingArchivePath(year), year);
    db.BeginRead();
    if (archive) handlerDb.BeginRead();
    switch (TakeTheSteps(db, StepsOn::kSnapshot, r).road) {
      case Road::kAnswered: return SnapshotRoad::kServed;
      case Road::kSecondFirst: return leave(SnapshotRoad::kClockFirst);
      case Road::kHere:
        if (IsClosedYear(db, r.dataSet) != closedSelector ||
            ClosedYearsToAttach(db, handlerDb, *entry, r.body, ownYear) != attached.years())
          break;
        r.status = CallHandler(handlerDb, entry, r.requestNo, r.body, r.answer, r.answerTime, r.session, ownYear);
        return SnapshotRoad::kServed;  // the leases end the read transactions
      case Road::kApart:
      case Road::kUnderTheLock: break;
    }
    return leave(SnapshotRoad::kSerial);
  } catch (const store::DbError& e) {
    if (e.code() == SQLITE_READONLY) {
      LearnWritingQuery(r.requestNo);
      return leave(SnapshotRoad::kSerial);
    }
    r.answer.SetReplyMessage(DataAccessAnswerText(e));
    r.status = wire::RESULT_DATA_ACCESS_ERROR;
    return SnapshotRoad::kServed;
  } catch (...) {
    r.answer.SetSystemErrorMessage();
    r.answerTime = clock::Now();
    r.status = wire::RESULT_SYSTEM_ERROR;
    return SnapshotRoad::kServed;
  }
}

// A handler that writes and is missing from the writing list would also be let write a
// closed year's archive, were it not refused there: said once, so that the list is mended.
void CDBAccess::LearnWritingQuery(int requestNo) {
  {
    std::lock_guard<std::mutex> lock(m_writingQueriesMutex);
    if (!m_writingQueries.insert(requestNo).second) return;
  }
  ReportFault("request " + std::to_string(requestNo) + " " + FAULT_NOT_ON_THE_WRITING_LIST +
              " (wire/writing_requests.cpp): it is served under the database lock from now on, and refused where it "
              "writes a closed year");
}

// Called with no reader held (a query that waited for the lock with one could keep a
// year-end, which holds the lock and waits for every reader, waiting for ever), with the
// query's turn (the top of this file says why). One query at
// a time stores: those that come meanwhile wait for its store, not for the lock, when it
// stores their second or a later one, so that a second costs one short write however many
// queries come in it. It never waits for the lock: when another holds it, the second is
// owed (the top of this file says why), and the queries that waited for that store are
// served at it too.
bool CDBAccess::StoreTheSecond(DispatchedRequest& r) {
  try {
    std::unique_lock<std::mutex> lock(m_secondMutex);
    const std::string wanted = clock::FormatDateTime(clock::Now());  // at or after its arrival
    for (;;) {
      if (m_secondStored >= wanted) {
        r.secondStored = m_secondStored;
        return true;
      }
      if (m_secondStoring.empty()) break;
      const bool coversIt = m_secondStoring >= wanted;
      const std::string storing = m_secondStoring;
      m_secondStoreEnded.wait(lock, [&] { return m_secondStoring != storing; });
      if (!coversIt || m_secondStored >= wanted) continue;
      if (m_secondOwed.load() < SecondDigits(storing)) return false;  // that store found a step for the lock
      r.secondStored = storing;
      r.secondOwed = true;
      return true;
    }
    m_secondStoring = wanted;
    lock.unlock();
    std::string stored;
    SecondStore done = SecondStore::kNotThisWay;
    try {
      done = TryStoreTheSecond(stored);
    } catch (...) {
    }
    lock.lock();
    m_secondStoring.clear();
    if (done == SecondStore::kStored && stored > m_secondStored) m_secondStored = stored;
    if (done == SecondStore::kLockHeld && m_secondOwed.load() < SecondDigits(wanted))
      m_secondOwed = SecondDigits(wanted);
    m_secondStoreEnded.notify_all();
    if (done == SecondStore::kNotThisWay) return false;
    r.secondStored = done == SecondStore::kStored ? stored : wanted;
    r.secondOwed = done == SecondStore::kLockHeld;
    return true;
  } catch (...) {  // a mutex failed to be taken
    return false;
  }
}

// Judged again under the lock: another request may have stored the second meanwhile (then
// there is nothing to store), or the day may have turned or the clock gone back (then the
// serial road takes the request and does or refuses the step as it always did).
CDBAccess::SecondStore CDBAccess::TryStoreTheSecond(std::string& stored) {
  std::unique_lock<std::mutex> lock(m_csDatabase, std::try_to_lock);
  if (!lock.owns_lock()) return SecondStore::kLockHeld;
  try {
    m_current.Begin();
    const std::string storedTime = StoredServerTime(m_current);
    clock::DateTime now;
    std::string message;
    const int clockStep = JudgeClock(storedTime, now, message);
    if (clockStep < 0 || (clockStep == kClockToStore && !SameDay(storedTime, now))) {
      m_current.Rollback();
      return SecondStore::kNotThisWay;
    }
    if (clockStep == kClockToStore) StoreServerTime(m_current, now);
    m_current.Commit();
    stored = clock::FormatDateTime(now);
    return SecondStore::kStored;
  } catch (...) {
    if (m_current.IsOpen() && m_current.InTransaction()) m_current.Rollback();
    return SecondStore::kNotThisWay;
  }
}

}  // namespace velk::server
