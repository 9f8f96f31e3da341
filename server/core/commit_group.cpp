// The serial road's queue: a request that needs the database lock waits here, in the order
// it queued, and groups of the requests queued are served each in one transaction on the
// current database, each member behind savepoints of its own, with one commit.
//
// Why: a commit waits for the disk (synchronous=FULL on the write-ahead log), and under load
// that wait bounded the writers, not their work: a voucher save held the lock about 6 ms, 5
// of them in its commit, of which 1 on the processor; 64 clients queued about 50 saves deep
// behind it. One commit for the whole queue costs what one request's did.
//
// What a request's answer means does not change:
// - Nothing is answered before the commit that holds its work has returned.
// - The members run one after another, each seeing what those before it wrote, as they would
//   have one lock hold after another, in the order they queued; a member that goes apart
//   (below) runs after its group's commit and sees what the later members wrote, an order
//   they could as well have had, all of them waiting at once.
// - A member's own failure undoes its own work only, as its own transaction did: a refused
//   handler's work is rolled back to its savepoint and what the session steps stored (the
//   server time) is kept; a database error or an exception in the steps undoes the steps
//   too.
// - A commit that fails fails every member that had succeeded, -2 with the composed text, as
//   it would have failed each alone; so does a database error that ends the transaction
//   itself (SQLite rolls back the whole transaction on some errors and on an interrupt).
//   Only a commit that no start can find answers "not stored": one that may yet be found
//   (store::CommitInDoubt) leaves every member that had succeeded and whose client looks for
//   the outcome of a lost answer (a change) without an answer, its connection closed, which
//   its client takes as an answer lost (kOutcomeUnknown); the others (a query whose clock
//   step stored the server time, the login) are answered -2 as for any failed commit: their
//   answers may show what the commit held, and their clients would only be told that the
//   connection closed.
// - A request that the session steps send apart (dispatcher.cpp: its road is not one
//   transaction on the current database, or its work does not all lie in the transaction)
//   leaves the group as it found it, rolled back to its savepoint, and is served on its own
//   road after the group's commit, under the same hold.
// - Memory that runs out where not even a failure can be answered, before the group's
//   commit, ends the whole group: its transaction is rolled back before the lock is given
//   back (the next group would commit it otherwise), and every member is answered -1. On a
//   road apart, after the commit, it fails that request alone.
//
// The queue is first come, first served: on the bare mutex a waiting writer could be passed
// by later ones again and again (saves waited up to 3 s while the median waited 0.5 s).
// One waiting request at a time leads: it takes the lock, takes the requests queued by then
// from the queue's head as a group and serves it, and so on until its own is done; then it
// hands the lead to another waiting one, whichever wakes first. The database lock is taken
// before the group is taken from the queue, so that a group holds every request that queued
// while the lock was busy.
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

}  // namespace

std::size_t CDBAccess::SerialRequestsWaiting() {
  std::lock_guard<std::mutex> lock(m_serialMutex);
  return m_serialWaiting.size();
}

int CDBAccess::DispatchSerial(DispatchedRequest& request) {
  std::unique_lock<std::mutex> waiting(m_serialMutex);
  m_serialWaiting.push_back(&request);
  m_serialTurn.wait(waiting, [&] { return request.done || !m_serialLeading; });
  if (request.done) return request.status;
  m_serialLeading = true;
  while (!request.done) {
    std::array<DispatchedRequest*, kMostInAGroup> group;
    std::size_t size = 0;
    waiting.unlock();
    {
      std::unique_lock<std::mutex> lock(m_csDatabase, std::defer_lock);
      try {
        lock.lock();
        {
          std::lock_guard<std::mutex> queue(m_serialMutex);
          size = std::min(group.size(), m_serialWaiting.size());
          std::copy_n(m_serialWaiting.begin(), size, group.begin());
          m_serialWaiting.erase(m_serialWaiting.begin(), m_serialWaiting.begin() + static_cast<std::ptrdiff_t>(size));
        }
        ServeGroup(group.data(), size);
      } catch (...) {
        // The lock could not be taken, or memory ran out for an answer. What the group's
        // transaction holds goes before the lock does: the next group would commit it.
        if (lock.owns_lock()) m_current.Rollback();
        if (size == 0) {  // none taken: this one ends alone
          std::lock_guard<std::mutex> queue(m_serialMutex);
          std::erase(m_serialWaiting, &request);
          group[size++] = &request;
        }
        AnswerSystemError(group.data(), size);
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

// Each answered as a system error, text and time too; with no memory left for the text, the
// status alone (a throw here would leave the queue to a leader that has gone).
void CDBAccess::AnswerSystemError(DispatchedRequest* const* group, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    DispatchedRequest& r = *group[i];
    r.status = wire::RESULT_SYSTEM_ERROR;
    try {
      r.answer.SetSystemErrorMessage();
      r.answerTime = clock::Now();
    } catch (...) {
    }
  }
}

// Lock held. Throws only when memory runs out for an answer before the group's commit
// (DispatchSerial then rolls the transaction back and answers every member -1).
void CDBAccess::ServeGroup(DispatchedRequest* const* group, std::size_t size) {
  // The transaction that held the work of group[from, to) is gone: each of them that had
  // succeeded gets the failure that ended it (a commit in doubt: no answer, where its client
  // looks for the outcome); how many were left without an answer.
  const auto failTheSucceeded = [group](std::size_t from, std::size_t to, int status, const std::string& message) {
    std::size_t unanswered = 0;
    for (std::size_t i = from; i < to; ++i) {
      DispatchedRequest& r = *group[i];
      if (r.ownRoad || r.status < 0) continue;
      r.status =
          status == kOutcomeUnknown && !LooksForTheOutcome(r.requestNo) ? wire::RESULT_DATA_ACCESS_ERROR : status;
      if (r.status == kOutcomeUnknown) {
        r.answer.Clear();
        ++unanswered;
      } else if (r.status == wire::RESULT_DATA_ACCESS_ERROR) {
        r.answer.SetReplyMessage(message);
      } else {
        r.answer.SetSystemErrorMessage();
      }
    }
    return unanswered;
  };
  ReturnToTheLog();
  std::size_t from = 0;  // the first member whose work the open transaction holds
  for (std::size_t i = 0; i < size; ++i) {
    DispatchedRequest& r = *group[i];
    try {
      if (!m_current.InTransaction()) {
        m_current.Begin();
        from = i;
      }
      RunInGroup(r);
    } catch (const store::DbError& e) {  // the begin
      r.failure = DataAccessAnswerText(e);
      r.answer.SetReplyMessage(r.failure);
      r.status = wire::RESULT_DATA_ACCESS_ERROR;
    }
    if (!m_current.InTransaction()) failTheSucceeded(from, i, r.status, r.failure);
  }
  if (m_current.InTransaction()) {
    try {
      m_current.Commit();
    } catch (const store::CommitInDoubt& e) {
      SayCommitInDoubt(e, failTheSucceeded(from, size, kOutcomeUnknown, DataAccessAnswerText(e)));
    } catch (const store::DbError& e) {
      if (m_current.InTransaction()) m_current.Rollback();
      failTheSucceeded(from, size, wire::RESULT_DATA_ACCESS_ERROR, DataAccessAnswerText(e));
    }
  }
  // The group's work is committed and answered: memory that runs out on a road apart fails
  // that request alone (its work rolled back), not the members already answered.
  for (std::size_t i = 0; i < size; ++i) {
    if (!group[i]->ownRoad) continue;
    try {
      group[i]->status = DispatchLocked(*group[i]);
    } catch (...) {
      AnswerSystemError(&group[i], 1);
    }
  }
}

// Lock held, in the group's transaction: the member's steps and, on the group's road, its
// handler, each behind a savepoint. After a failure that its savepoint could not undo, the
// transaction is rolled back whole. Throws only when memory runs out for the answer of a
// failure, its work then still in the transaction.
void CDBAccess::RunInGroup(DispatchedRequest& r) {
  const clock::DateTime arrived = r.answerTime;
  bool inHandler = false;
  try {
    m_current.Exec("SAVEPOINT request");
    const StepsTaken taken = TakeTheSteps(m_current, StepsOn::kWriter, r);
    switch (taken.road) {
      case Road::kAnswered: break;
      case Road::kApart:
        m_current.Exec("ROLLBACK TO request");
        m_current.Exec("RELEASE request");
        r.answer.Clear();
        r.answerTime = arrived;
        r.ownRoad = true;
        return;
      case Road::kHere:
        m_current.Exec("SAVEPOINT handler");
        inHandler = true;
        r.status = CallHandler(m_current, taken.entry, r.requestNo, r.body, r.answer, r.answerTime, r.session, "");
        if (r.status < 0) m_current.Exec("ROLLBACK TO handler");
        break;
      case Road::kSecondFirst:
      case Road::kUnderTheLock: SnapshotRoadOnTheWriter();
    }
    m_current.Exec("RELEASE request");
    return;
  } catch (const store::DbError& e) {
    r.failure = DataAccessAnswerText(e);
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
