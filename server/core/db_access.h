// CDBAccess: the server's database object, the one owner of the data folder, the database
// files, the key and the credential store. Every write runs under the database lock
// (LockDatabase): the dispatcher holds it for a whole request, window-side operations and
// the background settlement for theirs. Queries that qualify are answered from read
// snapshots beside it (snapshot_dispatch.cpp).
//
// Files in the data folder: Current.db (the current financial year) and Current.db.pagesize
// (its page size, which SQLCipher cannot read from the file), <year>.db (one archive
// per closed year), Identity.sys and Identity.add (credentials). One keyed connection on
// Current.db is opened at start and reused for everything under the lock; the snapshot
// readers have connections of their own (on Current.db and, for the queries of closed
// years, on their archives); a closed year's connection for the serial road is opened when
// a request first selects it and kept.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "server/core/handler_table.h"
#include "server/core/settings.h"
#include "server/core/snapshot_readers.h"
#include "server/core/turn_gate.h"

namespace velk::server {

class CredentialStore;

class CDBAccess {
 public:
  CDBAccess(ServerSettings settings, const HandlerTable& handlers);
  ~CDBAccess();

  // Opens Current.db, making the data folder and the database from the server's own schema
  // when missing, folds the credential files once the key has opened it, runs the
  // first-start initialisation on a database whose SystemPara is empty, brings the indexes
  // up to date and compacts when that gains something. 0 when ready, -2 after a database
  // error; *error then holds two lines, the cause a person can mend (open_refusal.h) and
  // the database's own text. A refusal before the key has opened Current.db writes nothing.
  int OpenOrCreateDatabase(std::string* error = nullptr);
  void CloseDatabase();

  // The status of a request whose commit failed and may yet be found by the next start
  // (store::CommitInDoubt): no answer would be true but "may or may not be stored", so its
  // connection is closed without one, which a client takes as an answer lost on the way, to
  // be looked into before saving again. Only a request whose client looks so
  // (LooksForTheOutcome, writing_requests.h) gets it; any other is answered -2. Never on the
  // wire.
  static constexpr int kOutcomeUnknown = std::numeric_limits<int>::min();
  // One request, as the connection exchange hands it over, with the address of its peer
  // (its queries take their turns beside other addresses'), and a query's turn when the
  // caller took it (queryTurns()), given back here once the query has left the read
  // snapshots; a caller that took none (a test's, a bench's) runs its query without. Fills the
  // answer body, its date and time, and returns the status, or kOutcomeUnknown. Throws only
  // when memory runs out where not even a failure can be answered (dispatcher.cpp). The
  // user name is UTF-8; the password, timestamp and data-set selector are the header's
  // bytes as sent (the password GBK, compared byte for byte).
  int DispatchRequest(const std::string& identity, const char clientKind4[4], const std::string& userName,
                      const std::string& password, const std::string& timestamp, const std::string& dataSet,
                      int requestNo, const text::FieldReader& body, Reply& answer, clock::DateTime& answerTime,
                      const std::string& peer = {}, TurnGate::Pass* turn = nullptr);
  // Whether the request is a query for the read snapshots, which takes a query turn.
  bool TakesATurn(int requestNo) { return SnapshotEntry(requestNo) != nullptr; }
  // The turns of the queries on the read snapshots, by peer address.
  TurnGate& queryTurns() { return m_queryTurns; }

  // --- session checks (each runs on the current database under the lock) ---
  // 0 when the password of the kind (1: a member's) and owner is right, else -4.
  int CheckPassword(store::Database& db, int kind, const std::string& userName, const std::string& password,
                    Session& session);
  int HandleLogin(store::Database& db, const char clientKind4[4], const std::string& userName, Reply& answer);
  int CheckPermission(store::Database& db, const char clientKind4[4], int requestNo, const std::string& userName,
                      Session& session);
  // storedSystemTime, when given, receives SystemPara's CurrentSystemTime as read.
  int CheckTimestamp(store::Database& db, const std::string& timestamp, std::string* storedSystemTime = nullptr);
  int CheckServerClock(store::Database& db, clock::DateTime& now, std::string& message);
  // The clock step on a CurrentSystemTime read earlier under the same hold of the lock.
  int CheckServerClockAgainst(store::Database& db, const std::string& storedText, clock::DateTime& now,
                              std::string& message);
  // 1 when the year text names the current database (also "CUR", empty, unknown), else 0.
  int IsCurrentYear(store::Database& db, const std::string& year);
  // Four digits naming a closed row of Years of the current database, read on db.
  bool IsClosedYear(store::Database& db, const std::string& year);

  // Attaches a closed year's archive to the connection as "y<year>" when the text is four
  // ASCII digits naming a closed row of Years; returns the alias, or "" when it names none
  // or the connection is that archive's own (its tables are then the unprefixed ones).
  std::string AttachClosedYear(store::Database& db, const std::string& year);
  std::string ArchivePath(const std::string& year) const;  // <dataDir>/<year>.db
  std::string CurrentPath() const;                         // <dataDir>/Current.db

  // The date of the server time stored in the books ("YYYY-MM-DD"): at a start, the day the
  // server last ran on. Takes the lock.
  std::string StoredServerDay();

  // Notices: the dispatcher, the clock step and the settlement post codes here; the
  // notification channel (or a test) listens.
  void SetNoticeSink(std::function<void(int)> sink);
  void PostNotice(int code);
  void PostNotices(std::span<const int> codes);  // one request's codes, kept together

  // The clock step in a transaction of its own, for the status line: fills now and returns
  // 0 (clock sound), the clock step's fault status, or -2 after a database error (message
  // set on every failure).
  int GetServerStatus(clock::DateTime& now, std::string& message);
  // The same for the minute's status line, which must never wait: false, with nothing
  // done, while a request or a settlement holds the database lock.
  bool TryGetServerStatus(clock::DateTime& now, std::string& message, int& status);

  // Faults of the server's own threads (a checkpoint that failed), said on standard error and
  // to the sink (the request monitor), from any thread; the sink must not block.
  void SetFaultSink(std::function<void(const std::string& text)> sink);
  void ReportFault(const std::string& text);
  // A commit of Current.db that failed and may yet be found by the next start
  // (store::CommitInDoubt), said as a fault with what its requester was told instead of an
  // outcome (`told`). Never throws.
  void SayCommitInDoubt(const store::DbError& e, const std::string& told);

  // Lock held, after a commit over two files whose return of Current.db to the write-ahead
  // log failed: the readers stay shut by the hold (on the rollback journal their reads would
  // hold locks the writer must wait out) until a later request puts the file back on the log.
  void KeepReadersShutOffTheLog(SnapshotReaders::ShutHold hold);
  // Lock held: puts Current.db back on the log when a failed return left it off; the readers
  // open again once it is back.
  void ReturnToTheLog();

  // Requests queued for the serial road and not yet taken into a group (commit_group.cpp).
  std::size_t SerialRequestsWaiting();
  // Queries waiting for a read connection to be given back (none could be opened).
  int QueriesWaitingForAReader() { return m_readers.waiting(); }

  // The database lock, held: every write and everything on current() runs under it.
  std::unique_lock<std::mutex> LockDatabase() { return std::unique_lock<std::mutex>(m_csDatabase); }
  // Under the lock, before Current.db leaves the write-ahead log: the snapshot readers are
  // closed until the hold ends (their shared hold of the file would keep it on the log),
  // when no query holds one; else an empty hold. Queries meanwhile wait for them.
  SnapshotReaders::ShutHold ShutSnapshotReadersIfNoneLent() {
    return m_readers.ShutIfNoneLent(SnapshotReaders::WhileShut::kQueriesWait);
  }
  // Without the lock, for a change over two files that found queries on the readers
  // (ReadersAtWork): the readers closed until the hold ends, once no query is on one;
  // queries meanwhile wait for them to open again.
  SnapshotReaders::ShutHold ShutSnapshotReadersOnceFree() {
    return m_readers.Shut(SnapshotReaders::WhileShut::kQueriesWait);
  }
  // The readers closed until the hold ends, once no query is on one; queries meanwhile are
  // served under the lock, on the writer's connection.
  SnapshotReaders::ShutHold ShutSnapshotReaders() {
    return m_readers.Shut(SnapshotReaders::WhileShut::kQueriesTakeTheSerialRoad);
  }
  int ReaderConnections() { return m_readers.connections(); }  // open now
  // The page caches of readers no query took through kUnusedReaderKeepsItsCache of the
  // server's work, counting `worked` more of it; their bytes.
  std::size_t ReleaseUnusedReaderCaches(std::chrono::milliseconds worked) {
    return m_readers.ReleaseUnused(worked, kUnusedReaderKeepsItsCache);
  }
  // Every free reader's page cache, for a quiet server; their bytes.
  std::size_t ReleaseReaderCaches() { return m_readers.ReleaseUnused({}, {}); }

  // The writer's connection, for work under the database lock only. A handler that reaches
  // it while serving a query on a read snapshot (which holds no lock) gets std::logic_error,
  // which the dispatcher answers -1: its work would race the writer.
  store::Database& current();
  CredentialStore& credentials() { return *m_credentials; }
  const ServerSettings& settings() const { return m_settings; }
  // The notification port the login answer names: the one the channel listens on (a
  // setting of 0 lets the system choose it). Set before the request listener starts.
  // Workers read it while a login is answered; the runtime sets it once the channel is open.
  void SetAnsweredNotifyPort(std::uint16_t port) { m_answeredNotifyPort.store(port); }
  std::uint16_t AnsweredNotifyPort() const { return m_answeredNotifyPort.load(); }
  const HandlerTable& handlers() const { return m_handlers; }

  // The background settlement's marks and hooks, set by the service that runs it.
  bool IsSettling() const { return m_bSettling.load() != 0; }
  void SetSettling(bool settling) { m_bSettling = settling ? 1 : 0; }
  using SettleProgress = std::function<int(const std::string& user, const std::string& password,
                                           const text::FieldReader& body, Reply& answer)>;
  // Request 81001, answered before the lock is taken; without it 81001 is unknown.
  void SetSettleProgress(SettleProgress progress) { m_settleProgress = std::move(progress); }
  // Stops the background settlement: no new one starts, and one still running when graceEnd
  // comes is interrupted (rolled back); returns once it has ended. StopSettlement calls it.
  using SettlementStop = std::function<void(std::chrono::steady_clock::time_point graceEnd)>;
  void SetSettlementStop(SettlementStop stop) { m_stopSettlement = std::move(stop); }
  void StopSettlement(std::chrono::steady_clock::time_point graceEnd);
  // Makes the database work now running give up (the current database and every archive
  // connection are interrupted): it ends rolled back, and nothing begins any more until the
  // database is opened again. For a stop whose grace has ended; any thread, never waits.
  void InterruptWork();

 private:
  void OpenCurrent();
  void InitialiseIfNew();
  void UpdateArchiveIndexes();
  bool IsClosedYear(const std::string& year) { return IsClosedYear(m_current, year); }
  store::Database& SelectDatabase(const std::string& dataSet, std::string& selectedYear);
  int ServerStatusLocked(clock::DateTime& now, std::string& message);  // lock held
  // The clock step's verdict on the stored server time, with now read at the call: the
  // clock's fault status (message set), 0 when nothing is to be stored, kClockToStore. A
  // second a query was answered at before it could be stored (m_secondOwed) counts as
  // stored: the clock went back when now is before it too.
  static constexpr int kClockToStore = 1;
  int JudgeClock(const std::string& storedText, clock::DateTime& now, std::string& message);
  // "YYYY-MM-DD hh:mm:ss" as the number of its digits, which orders as the times do.
  static long long SecondDigits(const std::string& dateTimeText);
  static bool SameDay(const std::string& storedText, const clock::DateTime& now);
  static std::string StoredServerTime(store::Database& db);
  void StoreServerTime(store::Database& db, const clock::DateTime& now);

  // The dispatcher's road (dispatcher.cpp). One request as it goes from road to road.
  struct DispatchedRequest {
    const char* clientKind4;
    Session& session;
    const std::string& dataSet;
    int requestNo;
    const text::FieldReader& body;
    Reply& answer;
    clock::DateTime& answerTime;
    int status = 0;
    std::string secondStored;           // a time at or after its arrival, stored for it (StoreTheSecond)
    bool secondOwed = false;            // secondStored is owed: answered at before it is stored
    const std::string* peer = nullptr;  // the address it came from, for its turn among the queries
    TurnGate::Pass* turn = nullptr;     // a query's, while it is on the read snapshots
    // On the serial road's queue (commit_group.cpp):
    bool done = false;
    bool ownRoad = false;  // to be served on its own, after its group's commit
    std::string failure;   // the composed text of the database error that ended it
  };
  // Where the session steps leave a request (TakeTheSteps).
  enum class Road {
    kAnswered,  // the steps answered it: a refusal, the login, a change of a closed year
    kHere,      // its handler runs on the steps' connection, in their transaction
    kApart,     // a road of its own under the lock: a closed year selected or attached, a
                // preparation, work that outlives the transaction
    // Judged on a snapshot only, where the clock step cannot store the server time:
    kSecondFirst,   // served here once the second is stored (StoreTheSecond)
    kUnderTheLock,  // the first request of a new day
  };
  // A road judged on a snapshot only, met on the writer's connection: a fault of the steps,
  // thrown as std::logic_error so that the request is undone and answered -1.
  [[noreturn]] static void SnapshotRoadOnTheWriter();
  enum class StepsOn { kWriter, kSnapshot };
  struct StepsTaken {
    Road road = Road::kAnswered;
    const HandlerEntry* entry = nullptr;
  };
  StepsTaken TakeTheSteps(store::Database& db, StepsOn on, DispatchedRequest& r);
  static bool ServeAtTheStoredSecond(const std::string& storedTime, DispatchedRequest& r);
  int AnswerSettleProgress(const std::string& userName, const std::string& password, const text::FieldReader& body,
                           Reply& answer);
  int DispatchLocked(DispatchedRequest& r);
  // The status of a request that met queries holding read connections where it must shut
  // them (ReadersAtWork), undone: served again once they have come back. Never on the wire.
  static constexpr int kReadersFirst = kOutcomeUnknown + 1;
  int DispatchSerialReadersFirst(DispatchedRequest& r);
  bool PassReadingSteps(store::Database& db, const char clientKind4[4], Session& session, int requestNo, Reply& answer,
                        int& status, std::string& storedTime);
  int CallHandler(store::Database& db, const HandlerEntry* entry, int requestNo, const text::FieldReader& body,
                  Reply& answer, const clock::DateTime& now, Session& session, const std::string& year);
  int RunHandler(store::Database& db, const std::string& year, const HandlerEntry* entry, int requestNo,
                 const text::FieldReader& body, Reply& answer, const clock::DateTime& now, Session& session,
                 PreparedFiles& prepared);
  void AttachPlanned(store::Database& db, const std::vector<std::string>& planned, std::vector<std::string>& attached);

  // The serial road's queue and its groups of one commit (commit_group.cpp).
  int DispatchSerial(DispatchedRequest& request);
  void ServeGroup(DispatchedRequest* const* group, std::size_t size);
  static void AnswerSystemError(DispatchedRequest* const* group, std::size_t size);
  // Said on standard error and to the fault sink: requests left without an answer.
  void SayCommitInDoubt(const store::DbError& e, std::size_t requests);
  void RunInGroup(DispatchedRequest& request);

  // Queries beside the writers (snapshot_dispatch.cpp). The request's entry when it may be
  // served on a snapshot, else nullptr.
  const HandlerEntry* SnapshotEntry(int requestNo);
  bool PlanNamesAClosedYear(store::Database& db, const HandlerEntry& entry, const text::FieldReader& body);
  bool NamesAClosedYear(store::Database& db, const std::vector<std::string>& years);  // judged on db
  // The closed years (judged on `judge`) that the plan names for a handler on `on`, each
  // once, in the plan's order, without `ownYear` (the archive that is `on` itself).
  std::vector<std::string> ClosedYearsToAttach(store::Database& judge, store::Database& on, const HandlerEntry& entry,
                                               const text::FieldReader& body, const std::string& ownYear);
  // A query whose handler wrote on a snapshot: served under the lock from then on, and said.
  void LearnWritingQuery(int requestNo);
  // Served (status set); or to take the serial road, with nothing done; or to be tried again
  // once the server time is stored (StoreTheSecond): the one step of a query of the same day
  // that writes. A query that finds the second turned again after a second was stored for
  // it (r.secondStored) is served at the stored second.
  enum class SnapshotRoad { kServed, kSerial, kClockFirst };
  SnapshotRoad DispatchOnSnapshot(DispatchedRequest& r);
  // A second at or after the call stored, by this query or by another whose store it waited
  // for, or owed while the lock is held (r.secondOwed); false when the step would be another
  // than storing a time of the stored day (see snapshot_dispatch.cpp).
  bool StoreTheSecond(DispatchedRequest& r);
  // The clock step alone, in a transaction of its own, when the lock is free at once: the
  // time stored (in `stored`); the lock held by another; or a step other than storing a
  // time of the stored day, which only the serial road takes.
  enum class SecondStore { kStored, kLockHeld, kNotThisWay };
  SecondStore TryStoreTheSecond(std::string& stored);
  // <dataDir>/<year>.db, which must be there (ATTACH would make an empty file) and not be
  // refused for the journal beside it (ProveArchiveJournals): throws store::DbError, its
  // description the words a person is told.
  std::string ExistingArchivePath(const std::string& year) const;
  // At a start, before Current.db's own log or journal is merged or played back: each closed
  // year's file with a journal beside it that SQLite would play back, judged on a copy. The
  // journal is played back when it completes the file or changes nothing of it, or when it
  // is of the commit over two files whose journal beside Current.db names the same master
  // journal (currentMaster: the one Current.db's journal names; empty when none): the two
  // files come back together. Any other is left where it lies, and the year's requests are
  // refused with words while it lies there.
  void ProveArchiveJournals(const std::string& currentMaster);

  std::mutex m_csDatabase;   // the database lock
  std::mutex m_serialMutex;  // below it: the serial road's queue and its leader
  std::condition_variable m_serialTurn;
  std::deque<DispatchedRequest*> m_serialWaiting;  // in the order they queued
  bool m_serialLeading = false;                    // a request serves the queue's groups
  std::atomic<int> m_bSettling{0};                 // 1 while a background settlement runs
  SettleProgress m_settleProgress;
  SettlementStop m_stopSettlement;
  ServerSettings m_settings;
  std::atomic<std::uint16_t> m_answeredNotifyPort{0};
  const HandlerTable& m_handlers;
  store::Database m_current;
  SnapshotReaders m_readers;
  TurnGate m_queryTurns;  // the queries at work on the readers at once
  // The server time being stored for the queries of a new second, and the last stored so
  // (StoreTheSecond). A leaf: taken under nothing, holding nothing.
  std::mutex m_secondMutex;
  std::condition_variable m_secondStoreEnded;
  std::string m_secondStoring;  // empty: no store under way
  std::string m_secondStored;   // the latest time a store left in SystemPara
  // The latest second a query was answered at while the lock was held (its digits,
  // YYYYMMDDhhmmss), stored by the next clock step that takes the lock; every clock step
  // judges against it as if stored. Read without a lock by the steps under the lock too.
  std::atomic<long long> m_secondOwed{0};
  std::mutex m_writingQueriesMutex;
  std::set<int> m_writingQueries;      // queries whose handler wrote: served under the lock
  mutable std::mutex m_archivesMutex;  // guards the maps (InterruptWork runs without the database lock)
  std::map<std::string, std::unique_ptr<store::Database>> m_archives;
  // The derived keys of the archives attached to the writer's connection (AttachClosedYear),
  // under the lock.
  std::map<std::string, std::shared_ptr<const store::FileKey>> m_archiveKeys;
  bool m_workInterrupted = false;  // under m_archivesMutex
  // The years whose file a start left unopened for the journal beside it, under
  // m_archivesMutex: what a request is told, and the journal as it lay (its file's identity),
  // so that once it is moved aside the year is served again.
  struct RefusedArchive {
    int code = 0;
    std::string said;
    std::uintmax_t device = 0, inode = 0, size = 0;
  };
  std::map<std::string, RefusedArchive> m_refusedArchives;
  std::unique_ptr<CredentialStore> m_credentials;
  SnapshotReaders::ShutHold m_offTheLog;  // under the lock: Current.db left off the log
  std::mutex m_noticeMutex;
  std::function<void(int)> m_noticeSink;
  std::mutex m_faultMutex;
  std::function<void(const std::string&)> m_faultSink;
};

}  // namespace velk::server
