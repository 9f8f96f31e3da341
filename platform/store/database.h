// SQLCipher connection: one keyed connection per database file, opened once and reused.
// Every value from outside reaches SQL only through Bind (never by formatting SQL text).
// A failing call throws DbError: inside the server it never leaves a request, the
// dispatcher turns it into the data-access answer (-2). synchronous=FULL: a commit is on
// disk when Commit returns. Every connection opens with the rollback journal; its owner may
// put the main file on the write-ahead log (one sync a commit instead of three), and must
// take it off again for a transaction that also writes an attached file, which SQLite
// commits atomically across files only on a rollback journal (SetJournalMode). Files the
// store makes are readable by their owner only (0600).
// No DbError, log line or SQL text ever carries the key: it reaches SQLCipher through
// sqlite3_key and bound parameters only.
// A connection serves one thread at a time: its owner serialises the work on it (the
// server's database lock), so SQLite's own lock around every call, a pair of mutex
// operations per column read, is left off. Only Interrupt may come from another thread.
// A connection opened with Open (its owner's) is never used again as it is after a failure
// that may leave its pages in memory out of step with its file (connection_marks.h): a
// commit or a rollback that failed, or a statement that SQLite ended on an I/O error, a full
// disk or memory run out. Outside a transaction, the next use closes it and opens it again,
// so that SQLite's own recovery (a hot journal played back, the log read afresh) decides
// what the file holds before anything reads or writes it; told to the fault sink. Until it
// opens again, every use fails with DbError saying so, and nothing is written.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velk::store {

namespace detail {
class StatementCache;
class WalCheckpointer;
struct KeptPages;
struct ConnectionMarks;
}  // namespace detail
class FileKey;

class DbError : public std::runtime_error {
 public:
  DbError(int code, std::string errstr, std::string detail);
  int code() const { return code_; }                     // SQLite result code
  const std::string& errstr() const { return errstr_; }  // sqlite3_errstr(code)
  const std::string& detail() const { return detail_; }  // sqlite3_errmsg or our own text
 private:
  int code_;
  std::string errstr_, detail_;
};

// A commit that SQLite reported failed but that may have been made (Database::Commit): on
// the write-ahead log, one whose frames, commit mark included, may have reached the log (its
// sync failed, say) and that the connection could not then shut out of the log, so that the
// next open of the file after a stop or a crash may find it committed, or not; on the
// rollback journal, one over more than one file, which may have failed after its commit
// point, so that the files may hold it now. The code and texts are the failed commit's.
class CommitInDoubt : public DbError {
 public:
  using DbError::DbError;
};

// An existing file that Open refused before any connection could touch it, for a reason a
// person can mend: the key opens it at no page size its owner makes files at (a file that
// is no database looks the same to SQLCipher, unless it plainly is none), with a log or a
// journal beside it (kKey) or with nothing beside it (kKeyOrFirstPage: page 1 torn or
// written over looks the same too, and nothing holds another page 1); its page-size
// note names no size, or one that does not open it; or it plainly is no keyed database (no
// whole number of pages, or a database written without a key), or is damaged (the key opens
// its first page, and no log or journal completes the rest: SQLITE_CORRUPT); or the file
// reads back whole alone but not with the write-ahead log (kForeignLog) or the journal
// (kForeignJournal) beside it, which is then another database's, or an old one of its own;
// or the write-ahead log beside it yields fewer frames than the index its writer kept names
// (kDamagedLog, SQLITE_CORRUPT: shared_index.h), which no kill leaves;
// or the proof could not be made: a disk failed a read or a write (kDisk, SQLITE_IOERR with
// its extended code), memory ran out (kMemory, SQLITE_NOMEM), or no folder had room for the
// copy a journal is played back on (kNoRoom, SQLITE_FULL; room() says where and how much).
class OpenRefused : public DbError {
 public:
  enum class Reason {
    kKey,
    kKeyOrFirstPage,
    kPageSizeNote,
    kNotADatabase,
    kForeignLog,
    kForeignJournal,
    kDamagedLog,
    kDisk,
    kMemory,
    kNoRoom
  };
  // kNoRoom: the bytes the copy needs, and each place tried with the bytes free there and why
  // it took no copy (errno: ENOSPC when too little was free, else what refused its writes).
  struct Place {
    std::string folder;
    bool beside = false;  // the file's own folder, else the system's temporary one
    std::uintmax_t available = 0;
    int error = 0;
  };
  struct Room {
    std::uintmax_t needed = 0;
    std::vector<Place> places;
  };
  OpenRefused(Reason reason, int code, std::string errstr, std::string detail)
      : DbError(code, std::move(errstr), std::move(detail)), reason_(reason) {}
  OpenRefused(Reason reason, int code, std::string errstr, std::string detail, Room room)
      : DbError(code, std::move(errstr), std::move(detail)), reason_(reason), room_(std::move(room)) {}
  Reason reason() const { return reason_; }
  const Room& room() const { return room_; }

 private:
  Reason reason_;
  Room room_;
};

class Statement {
 public:
  Statement() = default;
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  ~Statement();

  // Parameters are numbered from 1, as in SQLite.
  Statement& Bind(int index, std::nullptr_t);
  Statement& Bind(int index, int v);
  Statement& Bind(int index, long v);
  Statement& Bind(int index, long long v);
  Statement& Bind(int index, double v);
  Statement& Bind(int index, bool v);
  Statement& Bind(int index, std::string_view v);
  Statement& Bind(int index, const char* v) { return Bind(index, std::string_view(v)); }
  Statement& Bind(int index, const std::string& v) { return Bind(index, std::string_view(v)); }
  template <class... A>
  Statement& BindAll(A&&... args) {
    int i = 1;
    (Bind(i++, std::forward<A>(args)), ...);
    (void)i;  // unused when there are no parameters
    return *this;
  }

  bool Step();  // true while a row is available; throws DbError on failure
  void Reset();
  int ColumnCount() const;
  std::string ColumnName(int i) const;
  bool IsNull(int i) const;
  int ColumnType(int i) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
  long long Int(int i) const;
  double Double(int i) const;
  std::string Text(int i) const;

 private:
  friend class Database;
  Statement(sqlite3_stmt* s, std::shared_ptr<detail::StatementCache> cache,
            std::shared_ptr<detail::ConnectionMarks> marks)
      : stmt_(s), cache_(std::move(cache)), marks_(std::move(marks)) {}
  void Release();
  sqlite3_stmt* Checked() const;

  sqlite3_stmt* stmt_ = nullptr;
  // Set when the statement belongs to the connection's cache: handed back (reset, bindings
  // cleared) instead of finalised. Shared, so a handle may safely outlive Close().
  std::shared_ptr<detail::StatementCache> cache_;
  // The connection's marks (its interrupt; a failure that leaves it out of step with its
  // file), shared for the same reason.
  std::shared_ptr<detail::ConnectionMarks> marks_;
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // What Open proves of a file before it writes anything into it: that the key opens it,
  // or (a file a program cannot run without, checked once at its start) that every page
  // reads back sound too, as its owner will read it: with the write-ahead log beside it,
  // read through it on the file itself by a connection that cannot merge it, every index
  // checked against its table too unless the log's shared index names it (shared_index.h);
  // with a journal beside it, played back on a private copy where there is room for one
  // (private_copy.h), every index checked; so that a log is merged into the file, or a
  // journal played back, only once the two have proven whole together. First of all, before
  // anything reads through the log, a log that yields fewer frames than its shared index
  // names is refused (kDamagedLog).
  enum class Proof { kKey, kWholeFile };
  // Opens (or, with create, makes) the file and keys it. Throws DbError when the file is
  // missing (without create), locked, the key does not open it, or (kWholeFile) a page is
  // damaged: SQLITE_CORRUPT with the first fault found; or a log or journal beside it that
  // the file alone does without is not its own (OpenRefused kForeignLog, kForeignJournal).
  // A failure of the disk (SQLITE_IOERR) or of memory (SQLITE_NOMEM) is thrown as such,
  // never taken for a key or a page that is wrong; a refusal that rests on what SQLCipher
  // authenticates is given only when a second proof finds the same. A file that fails its
  // proof (OpenRefused) is left as it was found, byte for byte, and so is everything beside
  // it; a failure after the proof has passed, while the connection that may write opens the
  // file, may leave a log that proved its own merged, or the file taken off the log, what
  // the books hold unchanged. A file made here has mode 0600, and so have its journals
  // (SQLite gives them the mode of their database). Every file opens with the page size written down
  // beside it (page_size_file.h). pageSize is the size the owner makes its files at (0:
  // SQLCipher's default): a file made here gets it, written down first. An existing file
  // is keyed at its size reading only before anything may write it: without a note (copied
  // or restored alone) at pageSize, then at the default; its note is written once the proof
  // has passed; with pageSize 0 it opens at the default and no note is written. A key that
  // opens it at none of them is refused with SQLITE_NOTADB, the log and journal beside the
  // file untouched; a note that names no page size, or a size the file does not have while
  // one of those sizes opens it, with SQLITE_CANTOPEN and a description that names the note
  // and what to do with it. A file whose first page the key opens at a size while the rest
  // does not read back whole (a checkpoint cut off by a kill, a file cut short) is opened at
  // that size with SQLite's own recovery from the log or journal beside it, and refused as
  // damaged (SQLITE_CORRUPT) when neither is there. Proving the whole file, one whose first
  // page only its log completes (torn by a power cut inside a checkpoint) opens so too. An
  // existing file is keyed with its derived key (file_key.h), kept for the connections for queries and
  // the checkpointer that come after, so that a start derives the key once. onceProven, when
  // given, runs after the proof has passed and before any connection that may write opens the
  // file: what must be done while the log or journal beside it still lies there unmerged.
  void Open(const std::string& path, const std::string& key, bool create, Proof proof = Proof::kKey, int pageSize = 0,
            const std::function<void()>& onceProven = {});
  // Opens an existing file for queries beside the connection that writes it: the file keeps
  // the journal mode its writer gave it (on the write-ahead log, each read transaction is a
  // snapshot the writer's commits do not disturb), and the connection refuses every write
  // with DbError SQLITE_READONLY, leaving nothing changed. Its page cache keeps the pages
  // the writer's commits leave unchanged (kept_page_cache.h). It is keyed with the file's
  // derived key (file_key.h), shared with every other connection for queries on the file
  // while one of them is open; with the passphrase when that key cannot be had or opens
  // nothing, so a wrong passphrase is refused as by Open.
  void OpenForQueries(const std::string& path, const std::string& key);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // Prepared statements are cached by their text for the connection's life. The text must
  // hold exactly one statement. Preparing a text whose cached statement is still held by
  // another handle gives a separate statement, so nested use of one text is safe.
  Statement Prepare(std::string_view sql);
  // Runs a statement with its parameters to completion; returns the number of rows changed.
  template <class... A>
  int Exec(std::string_view sql, A&&... args) {
    Statement s = Prepare(sql);
    s.BindAll(std::forward<A>(args)...);
    while (s.Step()) {
    }
    return Changes();
  }
  // Runs several statements without parameters (DDL).
  void ExecScript(const std::string& sql);

  void Begin();  // BEGIN IMMEDIATE
  // BEGIN: a read transaction, whose snapshot is taken by its first read.
  void BeginRead();
  // A commit on the write-ahead log that fails after SQLite has ended the transaction may
  // have left its frames, commit mark included, in the log: only the shared index that this
  // process reads was not moved on, and the next open after a stop or a crash rebuilds the
  // index from the file and finds the commit. So the connection then commits a change of
  // its own at once (page 1 written again): its frames go where the failed commit's began
  // (or the log starts again, under new salts) and break the chain of checksums that a
  // rebuild follows, so that once it has succeeded no open can find the failed commit, and
  // the failure is thrown as it came. When that commit fails too, CommitInDoubt. A commit
  // whose write of the log the disk refused for want of room (SQLITE_FULL) never wrote its
  // commit mark whole: it is thrown as it came, without that commit (which a full disk
  // would refuse as well, and which would leave it in doubt for nothing).
  // On the rollback journal a commit over one file is made by the deletion of its journal,
  // after which nothing can fail: a failure leaves it undone, and is thrown as it came. A
  // commit over several files is made by the deletion of their master journal, and the sync
  // of the folder right after it can still fail: with a file attached, CommitInDoubt.
  // Either way the connection is opened again before its next use (above): what it still
  // holds in memory of the failed transaction, SQLite does not always put back, and its
  // next commit would write it (a probe that asks whether the commit landed is answered by
  // the file, not by those pages).
  void Commit();
  void Rollback();  // never throws; a failed rollback opens the connection again at its next use
  bool InTransaction() const;

  // Makes the work running on the connection give up, from any thread and without waiting:
  // from now on no transaction begins, no statement of an open transaction runs (a
  // statement running at the moment fails within a few thousand steps of SQLite's machine)
  // and a commit fails, each with DbError SQLITE_INTERRUPT, so the work ends rolled back.
  // What needs no transaction (a rollback, a detach) still runs. Lasts until the
  // connection is opened again. For a stop that cannot wait for long work.
  void Interrupt();
  bool interrupted() const;

  // Attaches another keyed file under the alias (an identifier the caller makes, never
  // outside text; anything but [A-Za-z_][A-Za-z0-9_]* is refused). SQLite refuses ATTACH
  // and DETACH inside a transaction, so attach before Begin and detach after Commit or
  // Rollback. A path that does not exist is made first (an empty keyed file, mode 0600),
  // whether or not this connection was opened with create: SQLite would otherwise make
  // attached files only on a connection that was.
  // The key may be a file's derived key in its raw form (file_key.h).
  void Attach(const std::string& path, const std::string& alias, std::string_view key);
  // Never throws; a refused detach leaves it attached. Whether nothing stays attached as alias.
  bool Detach(const std::string& alias);
  // An owner's connection that keeps what it should not (a file SQLite would not detach) is
  // closed and opened again before its next use, as after a failed write (above).
  void OpenAgainBeforeNextUse();

  // How commits of the main file are journalled. A connection opens with the rollback
  // journal (three syncs a commit). The write-ahead log needs one, but SQLite commits a
  // transaction that writes the main file and an attached one atomically across both only
  // with a rollback journal: such a transaction must switch back first. Outside a
  // transaction only; throws DbError when SQLite keeps the old mode (another connection
  // holds the file, say).
  enum class JournalMode { kRollback, kWriteAheadLog };
  void SetJournalMode(JournalMode mode);
  JournalMode journalMode() const { return journalMode_; }
  // Checkpoints the checkpointer has run since the connection last went on the log.
  int walCheckpoints() const;
  // Told, in words without the key, each checkpoint that fails (on the checkpointer's thread,
  // from the next time the connection goes on the log) and each time the connection is
  // opened again after a failure, or cannot be.
  void SetFaultSink(std::function<void(const std::string& text)> sink) { faultSink_ = std::move(sink); }

  // The most the connection keeps of decrypted pages, in KiB (SQLite's own: 2,000 KiB), of
  // its main file or of the attached one of that alias.
  void SetPageCacheKiB(int kib, const std::string& schema = "main");
  // Pages the connection has read from its file (and decrypted) since it was opened; a page
  // found in its cache is not counted.
  long long pagesRead() const;
  // The bytes its page cache holds now, and giving back every page no statement holds.
  long long cacheBytes() const;
  void ReleaseCache();

  int Changes() const;
  long long LastInsertId() const;
  sqlite3* handle() const { return db_; }

  [[noreturn]] void ThrowLastError(int code) const;

 private:
  enum class Use { kOwner, kQueries };
  // key is the passphrase, keying what sqlite3_key gets: the passphrase or the raw key.
  void OpenKeyed(const std::string& path, const std::string& key, std::string_view keying, bool create, Proof proof,
                 Use use, int pageSize, const std::function<void()>& onceProven = {});
  void Connect(const std::string& path, const std::string& key, std::string_view keying, bool create, Use use);
  void Configure(Use use);
  long long PragmaNumber(const char* pragma);
  bool NoCommitMarkWritten(const DbError& failed) noexcept;
  bool ShutOutOfTheLog() noexcept;
  bool AnotherFileAttached() noexcept;
  long long Status(int op) const;
  // An owner's connection marked out of step is opened again here, outside a transaction;
  // throws DbError while it cannot be.
  void EnsureInStep();
  void OpenAgain();
  void TellFault(const std::string& text) noexcept;

  sqlite3* db_ = nullptr;
  Use use_ = Use::kOwner;
  std::string path_;
  JournalMode journalMode_ = JournalMode::kRollback;
  std::shared_ptr<detail::StatementCache> cache_;
  std::string key_;   // for the checkpointer's connection
  int pageSize_ = 0;  // the file's, as written down beside it
  std::unique_ptr<detail::WalCheckpointer> checkpointer_;
  std::function<void(const std::string& text)> faultSink_;
  int mainCacheKiB_ = 0;       // SetPageCacheKiB's for main, set again when opened again
  std::string reopenFailure_;  // why the last try to open it again failed; empty once it opened
  // What it is opened again as, kept from the first try after the failure (a failed try
  // leaves it closed).
  struct Again {
    std::string path, key;
    std::shared_ptr<const FileKey> fileKey;
  };
  std::optional<Again> again_;
  bool reopening_ = false;
  bool rollbackFailed_ = false;
  std::shared_ptr<detail::KeptPages> kept_;  // a connection for queries: its kept pages
  std::shared_ptr<const FileKey> fileKey_;   // kept for the next connection on the file
  const std::shared_ptr<detail::ConnectionMarks> marks_;
};

// The pragma that keys a connection's pages at a size other than SQLCipher's default; run
// after the key and before the first read.
std::string CipherPageSizePragma(int bytes);

// RAII transaction: rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
  ~Transaction() {
    if (!done_) db_.Rollback();
  }
  void Commit() {
    db_.Commit();
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace velk::store
