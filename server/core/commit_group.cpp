// The serial road's queue: a request that needs the database lock waits here, in the order
// it came, and the request that takes the lock serves every one queued by then in one
// transaction on the current database, each behind savepoints of its own, with one commit.
//
// Why: a commit waits for the disk (synchronous=FULL on the write-ahead log), and under load
// that wait bounded the writers, not their work: a voucher save held the lock about 6 ms, 5
// of them in its commit, of which 1 on the processor; 64 clients queued about 50 saves deep
// behind it. One commit for the whole queue costs what one request's did.
//
// What a request's answer means does not change:
// - Nothing is answered before the commit that holds its work has returned.
// - The members run one after another, each seeing what those before it wrote, as they would
//   have one lock hold after another, in the order they came.
// - A member's own failure undoes its own work only, as its own transaction did: a refused
//   handler's work is rolled back to its savepoint and what the session steps stored (the
//   server time) is kept; a database error or an exception in the steps undoes the steps
//   too.
// - A commit that fails fails every member that had succeeded, -2 with the composed text, as
//   it would have failed each alone; so does a database error that ends the transaction
//   itself (SQLite rolls back the whole transaction on some errors and on an interrupt).
// - A request whose road is not one transaction on the current database (a closed year's
//   selector or plan, a preparation), or whose work does not all lie in the transaction (a
//   settlement started runs on its own thread, a changed password is in the credential
//   store's file: a later member's failure would answer them failed with the work done),
//   leaves the group as it found it, rolled back to its savepoint, and is served on its own
//   road after the group's commit, under the same hold.
//
// The queue is first come, first served: on the bare mutex a waiting writer could be passed
// by later ones again and again (saves waited up to 3 s while the median waited 0.5 s).
// The request at the queue's head takes the lock and serves the groups until its own is
// done; another waiting one then takes over. The database lock is taken before the group is
// taken from the queue, so that a group holds every request that queued while the lock was
// busy.
#include <algorithm>
#include <array>

#include "platform/clock/clock.h"
#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/core/writing_requests.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// The most requests one commit serves: each waits for the ones after it in its group.
constexpr std::size_t kMostInAGroup = 32;

// Requests whose work outlives the transaction (see above): served on their own road.
constexpr std::array kBeyondTheTransaction{wire::REQ_SETTLE_START, wire::REQ_CHANGE_PASSWORD};

}  // namespace

std::size_t CDBAccess::SerialRequestsWaiting() {
  std::lock_guard<std::mutex> lock(m_serialMutex);
  return m_serialWaiting.size();
}

int CDBAccess::DispatchSerial(SerialRequest& request) {
  std::unique_lock<std::mutex> waiting(m_serialMutex);
  m_serialWaiting.push_back(&request);
  m_serialTurn.wait(waiting, [&] { return request.done || !m_serialLeading; });
  if (request.done) return request.status;
  m_serialLeading = true;
  while (!request.done) {
    std::array<SerialRequest*, kMostInAGroup> group;
    std::size_t size = 0;
    waiting.unlock();
    try {
      std::lock_guard<std::mutex> lock(m_csDatabase);
      {
        std::lock_guard<std::mutex> queue(m_serialMutex);
        size = std::min(group.size(), m_serialWaiting.size());
        std::copy_n(m_serialWaiting.begin(), size, group.begin());
        m_serialWaiting.erase(m_serialWaiting.begin(), m_serialWaiting.begin() + static_cast<std::ptrdiff_t>(size));
      }
      ServeGroup(group.data(), size);
    } catch (...) {
      // The lock could not be taken, or memory ran out for an answer: the group's requests
      // (or, with none taken, this one) end as a system error; the queue goes on.
      if (size == 0) {
        std::lock_guard<std::mutex> queue(m_serialMutex);
        std::erase(m_serialWaiting, &request);
        group[size++] = &request;
      }
      // Each answered as a system error, text and time too; with no memory left for the
      // text, the status alone (a throw here would leave the queue to a leader that has gone).
      for (std::size_t i = 0; i < size; ++i) {
        SerialRequest& r = *group[i];
        r.status = wire::RESULT_SYSTEM_ERROR;
        try {
          r.answer.SetSystemErrorMessage();
          r.answerTime = clock::Now();
        } catch (...) {
        }
      }
    }
    waiting.lock();
    for (std::size_t i = 0; i < size; ++i) group[i]->done = true;
    m_serialTurn.notify_all();
  }
  m_serialLeading = false;
  m_serialTurn.notify_all();
  return request.status;
}

// Lock held. Never throws.
void CDBAccess::ServeGroup(SerialRequest* const* group, std::size_t size) {
  // The transaction that held the work of group[from, to) is gone: each of them that had
  // succeeded gets the failure that ended it.
  const auto failTheSucceeded = [group](std::size_t from, std::size_t to, int status, const std::string& message) {
    for (std::size_t i = from; i < to; ++i) {
      SerialRequest& r = *group[i];
      if (r.ownRoad || r.status < 0) continue;
      r.status = status;
      if (status == wire::RESULT_DATA_ACCESS_ERROR)
        r.answer.SetReplyMessage(message);
      else
        r.answer.SetSystemErrorMessage();
    }
  };
  ReturnToTheLog();
  std::size_t from = 0;  // the first member whose work the open transaction holds
  for (std::size_t i = 0; i < size; ++i) {
    SerialRequest& r = *group[i];
    try {
      if (!m_current.InTransaction()) {
        m_current.Begin();
        from = i;
      }
      RunInGroup(r);
    } catch (const store::DbError& e) {  // the begin
      r.failure = DataAccessErrorText(e);
      r.answer.SetReplyMessage(r.failure);
      r.status = wire::RESULT_DATA_ACCESS_ERROR;
    }
    if (!m_current.InTransaction()) failTheSucceeded(from, i, r.status, r.failure);
  }
  if (m_current.InTransaction()) {
    try {
      m_current.Commit();
    } catch (const store::DbError& e) {
      if (m_current.InTransaction()) m_current.Rollback();
      failTheSucceeded(from, size, wire::RESULT_DATA_ACCESS_ERROR, DataAccessErrorText(e));
    }
  }
  for (std::size_t i = 0; i < size; ++i) {
    SerialRequest& r = *group[i];
    if (r.ownRoad)
      r.status = DispatchLocked(r.clientKind4, r.session, r.dataSet, r.requestNo, r.body, r.answer, r.answerTime);
  }
}

// Lock held, in the group's transaction. Never throws; after a failure that its savepoint
// could not undo, the transaction is rolled back whole.
void CDBAccess::RunInGroup(SerialRequest& r) {
  const clock::DateTime arrived = r.answerTime;
  bool inHandler = false;
  try {
    m_current.Exec("SAVEPOINT request");
    if (!PassSessionSteps(m_current, r.clientKind4, r.session, r.requestNo, r.answer, r.answerTime, r.status)) {
      m_current.Exec("RELEASE request");
      return;
    }
    const bool closedYear = IsClosedYear(m_current, r.dataSet);
    if (ChangesData(r.requestNo) && closedYear) {
      r.answer.SetReplyMessage(MSG_CLOSED_YEAR_READ_ONLY);
      r.status = ClosedYearFailure(r.requestNo);
      m_current.Exec("RELEASE request");
      return;
    }
    const HandlerEntry* entry = m_handlers.Find(r.requestNo);
    if (closedYear || std::ranges::find(kBeyondTheTransaction, r.requestNo) != kBeyondTheTransaction.end() ||
        (entry && (entry->prepare || PlanNamesAClosedYear(m_current, *entry, r.body)))) {
      m_current.Exec("ROLLBACK TO request");
      m_current.Exec("RELEASE request");
      r.answer.Clear();
      r.answerTime = arrived;
      r.ownRoad = true;
      return;
    }
    m_current.Exec("SAVEPOINT handler");
    inHandler = true;
    r.status = CallHandler(m_current, entry, r.requestNo, r.body, r.answer, r.answerTime, r.session, "");
    if (r.status < 0) m_current.Exec("ROLLBACK TO handler");
    m_current.Exec("RELEASE request");
    return;
  } catch (const store::DbError& e) {
    r.failure = DataAccessErrorText(e);
    r.answer.SetReplyMessage(r.failure);
    r.status = wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    r.answer.SetSystemErrorMessage();
    r.answerTime = clock::Now();
    r.status = wire::RESULT_SYSTEM_ERROR;
  }
  try {
    if (!m_current.InTransaction()) return;
    m_current.Exec(inHandler ? "ROLLBACK TO handler" : "ROLLBACK TO request");
    m_current.Exec("RELEASE request");
  } catch (...) {
    if (m_current.InTransaction()) m_current.Rollback();
  }
}

}  // namespace velk::server
