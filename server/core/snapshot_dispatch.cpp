// Queries served from a read snapshot of Current.db beside the writers, without the
// database lock (snapshot_readers.h says why such an answer is one the serial road could
// have given). Writes stay serial: every request that changes anything takes the lock.
//
// A request is served here when all of these hold, and otherwise it takes the serial road
// from its start, as if it had never been here:
// - It changes nothing: not a request of the writing list (writing_requests.h), not the
//   login, not the change of a password (the credential store); its handler prepares nothing.
// - Its selector names no closed year, and neither does its handler's plan (the years the
//   body names, or that the lookup reads from the rows it names): archives are read on
//   their own connections or attached to the current one, under the lock. Both are judged
//   on the snapshot, in the read transaction that gives the answer: for a year that is not
//   closed in that state the serial road would attach nothing either, and the handler reads
//   the current year's tables, as it would there.
// - Its clock step would store nothing: the server time is still the stored text, to the
//   second (every other request of that second). Storing it, the first request of a new day
//   with its notice, stays serial. The time is read after the snapshot's first read, so every
//   time the snapshot holds was taken before it: a clock that did not go back is never taken
//   for one that did.
// - Its handler writes nothing: the connection refuses a write without effect, and the
//   request number goes the serial road from then on. No query is meant to write (a query
//   chooses its rows by its statements, never by marks written into a table): this only
//   keeps a stray write from failing a client.
// The refusals of the session steps (password, permission, timestamp, a clock that went
// back) read the same committed state and are answered here.
#include <sqlite3.h>

#include <algorithm>

#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/core/writing_requests.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {

const HandlerEntry* CDBAccess::SnapshotEntry(int requestNo) {
  if (requestNo == wire::REQ_LOGIN || requestNo == wire::REQ_CHANGE_PASSWORD || ChangesData(requestNo)) return nullptr;
  const HandlerEntry* entry = m_handlers.Find(requestNo);
  if (!entry || !entry->handler || entry->prepare) return nullptr;
  std::lock_guard<std::mutex> lock(m_writingQueriesMutex);
  return m_writingQueries.contains(requestNo) ? nullptr : entry;
}

// Whether the handler's plan names a closed year, read on the snapshot.
bool CDBAccess::PlanNamesAClosedYear(store::Database& db, const HandlerEntry& entry, const text::FieldReader& body) {
  const std::vector<std::string> years = entry.PlannedYears(db, body);
  return std::any_of(years.begin(), years.end(), [&](const std::string& year) { return IsClosedYear(db, year); });
}

bool CDBAccess::DispatchOnSnapshot(const char clientKind4[4], Session& session, const std::string& dataSet,
                                   int requestNo, const text::FieldReader& body, Reply& answer,
                                   clock::DateTime& answerTime, int& status) {
  const HandlerEntry* entry = SnapshotEntry(requestNo);
  if (!entry) return false;
  const clock::DateTime arrived = answerTime;
  try {
    SnapshotReaders::Lease lease = m_readers.Take();
    if (!lease) return false;
    store::Database& db = lease.db();
    db.BeginRead();
    std::string storedTime;
    if (!PassReadingSteps(db, clientKind4, session, requestNo, answer, status, storedTime)) return true;
    std::string message;
    const int clockStep = JudgeClock(storedTime, answerTime, message);
    if (clockStep < 0) {
      answer.SetReplyMessage(message);
      status = clockStep;
      return true;
    }
    if (clockStep == kClockToStore || IsClosedYear(db, dataSet) || PlanNamesAClosedYear(db, *entry, body)) {
      answer.Clear();
      answerTime = arrived;
      return false;
    }
    status = CallHandler(db, entry, requestNo, body, answer, answerTime, session, "");
    return true;  // the lease ends the read transaction
  } catch (const store::DbError& e) {
    if (e.code() == SQLITE_READONLY) {
      {
        std::lock_guard<std::mutex> lock(m_writingQueriesMutex);
        m_writingQueries.insert(requestNo);
      }
      answer.Clear();
      answerTime = arrived;
      return false;
    }
    answer.SetReplyMessage(DataAccessErrorText(e));
    status = wire::RESULT_DATA_ACCESS_ERROR;
    return true;
  } catch (...) {
    answer.SetSystemErrorMessage();
    answerTime = clock::Now();
    status = wire::RESULT_SYSTEM_ERROR;
    return true;
  }
}

}  // namespace velk::server
