// Database: one keyed SQLCipher connection. Open keys the file with sqlite3_key (the key
// never becomes SQL text, so no error message can quote it), proves the key by reading the
// schema, then sets what every connection needs: rollback journal, synchronous=FULL, no
// foreign-key enforcement, a busy wait and the collation "GBK".
#define SQLITE_HAS_CODEC 1  // exposes sqlite3_key in the SQLCipher header
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "platform/store/gbk_collation.h"
#include "platform/store/kept_page_cache.h"
#include "platform/store/page_size_file.h"
#include "platform/store/page_size_proof.h"
#include "platform/store/page_writes.h"
#include "platform/store/sqlite_error.h"
#include "platform/store/sqlite_process.h"
#include "platform/store/statement_cache.h"
#include "platform/store/wal_checkpointer.h"

namespace velk::store {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// Steps of SQLite's machine between two looks at the interrupt: a look costs a call and an
// atomic load, a thousand steps some microseconds.
constexpr int kInterruptCheckSteps = 1000;

int GiveUpWhenInterrupted(void* interrupted) {
  const auto* flag = static_cast<const std::atomic<bool>*>(interrupted);
  return flag->load(std::memory_order_relaxed) ? 1 : 0;
}

// Run once per connection, in this order, after the key has been proven.
constexpr const char* kConnectionPragmas[] = {
    "PRAGMA synchronous=FULL",
    "PRAGMA foreign_keys=OFF",
};

}  // namespace

// A number of our own, never text: a pragma takes no bound parameter.
std::string CipherPageSizePragma(int bytes) { return "PRAGMA cipher_page_size=" + std::to_string(bytes); }

namespace {

bool IsIdentifier(const std::string& s) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !alpha(s[0])) return false;
  for (char c : s) {
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Makes an empty file readable by its owner only, unless one is there already. SQLite
// would make it with the umask's mode (0644 as a rule); its journals take the file's mode.
void MakePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  // EEXIST: the file is there. Anything else shows up as SQLite's own open failure.
}

bool PathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// What follows the first statement of a text: nothing but blanks and semicolons is fine.
bool OnlyBlanks(std::string_view rest) { return rest.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

// The page sizes an existing file of an owner who makes its files at pageSize may have, in
// the order they are tried: that one, then SQLCipher's default, which every file made
// before page sizes were written down has.
std::vector<int> PossiblePageSizes(int pageSize) {
  if (pageSize == 0 || pageSize == kDefaultPageSize) return {kDefaultPageSize};
  return {pageSize, kDefaultPageSize};
}

// After the noted size has opened nothing: a possible size that opens the file shows the
// key right and the note wrong, which must not be taken for a wrong key.
void RefuseAWrongNote(const std::string& path, std::string_view keying, int pageSize, int noted) {
  for (const int size : PossiblePageSizes(pageSize)) {
    if (size == noted || detail::TryPageSize(path, keying, size) == detail::PageSizeTry::kNotOpened) continue;
    const std::string opens = std::to_string(size);
    detail::ThrowOpenRefused(OpenRefused::Reason::kPageSizeNote, SQLITE_CANTOPEN,
                             PageSizePath(path) + " says " + std::to_string(noted) + ", but " + path +
                                 " opens at a page size of " + opens + ": write " + opens +
                                 " into the note, or remove the note");
  }
}

// SQLite's header, which begins a database written without a key (a keyed one begins with
// its random salt).
constexpr std::string_view kPlainDatabaseHeader{"SQLite format 3\0", 16};
constexpr std::uintmax_t kSmallestPage = 512;

// After no page size opened the file: what shows that it is no keyed database whatever the
// key, empty when nothing does (SQLCipher's pages, salt and all, cannot be told from random
// bytes without the key). A file that cannot be read is said as such, not as a wrong key.
std::string PlainlyNoKeyedDatabase(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) detail::ThrowStoreError(SQLITE_CANTOPEN, "cannot read " + path + (ec ? ": " + ec.message() : ""));
  std::string head(kPlainDatabaseHeader.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head == kPlainDatabaseHeader) return path + " is a database written without a key";
  if (size % kSmallestPage != 0)
    return path + " is no database: " + std::to_string(size) + " bytes are no whole number of pages";
  return "";
}

[[noreturn]] void RefuseTheKey(const std::string& path) {
  if (const std::string none = PlainlyNoKeyedDatabase(path); !none.empty())
    detail::ThrowOpenRefused(OpenRefused::Reason::kNotADatabase, SQLITE_NOTADB, none);
  detail::ThrowOpenRefused(OpenRefused::Reason::kKey, SQLITE_NOTADB, "the key does not open " + path);
}

// Whether anything beside the file may complete it: the write-ahead log, or the journal of a
// commit cut off, that a connection which may write reads or plays back at its first read.
bool LogOrJournalBeside(const std::string& path) {
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code ec;
    if (std::filesystem::file_size(path + suffix, ec) > 0 && !ec) return true;
  }
  return false;
}

// Whether the key opens the file at the size. One whose page 1 the key opens but which is not
// whole as it lies is the file's size and key: its log or journal is left to SQLite's own
// recovery, the first read of the connection that may write (a kill inside a checkpoint
// leaves page 1 of the log written over the file's, which names pages the file has yet to
// grow to); with neither beside it, the file is damaged, and refused as such, not as a key
// that does not open it.
bool ProvenAt(const std::string& path, std::string_view keying, int size) {
  switch (detail::TryPageSize(path, keying, size)) {
    case detail::PageSizeTry::kOpens: return true;
    case detail::PageSizeTry::kNotOpened: return false;
    case detail::PageSizeTry::kNotWhole: break;
  }
  if (!LogOrJournalBeside(path))
    detail::ThrowOpenRefused(OpenRefused::Reason::kNotADatabase, SQLITE_CORRUPT,
                             path +
                                 " is damaged: the key opens it, but its pages do not read back whole (cut short "
                                 "or written over), and no log or journal lies beside it to complete them");
  return true;
}

// The size an existing file opens at, proven by reading it only, before a connection that
// may write opens it: a connection that fails on a file left on the write-ahead log copies
// the log into the file and removes it as it closes, and one that finds a hot journal plays
// it back, so a refusal would not leave the folder as it was. The noted size is the one
// tried (noted 0: no note), else those the owner makes files at.
int ProvenPageSize(const std::string& path, std::string_view keying, int pageSize, int noted) {
  // Every key opens an empty file as an empty database, which would then be written as if it
  // held the books (its note, its credentials) before anything found the tables missing.
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == 0 && !ec)
    detail::ThrowOpenRefused(OpenRefused::Reason::kNotADatabase, SQLITE_NOTADB,
                             path +
                                 " is empty (0 bytes): it holds no books; restore it from a backup, or remove it "
                                 "to make a new database");
  if (noted != 0) {
    if (ProvenAt(path, keying, noted)) return noted;
    RefuseAWrongNote(path, keying, pageSize, noted);
    RefuseTheKey(path);
  }
  for (const int size : PossiblePageSizes(pageSize))
    if (ProvenAt(path, keying, size)) return size;
  RefuseTheKey(path);
}

}  // namespace

Database::Database() = default;
Database::~Database() { Close(); }

void Database::Open(const std::string& path, const std::string& key, bool create, Proof proof, int pageSize) {
  if (std::shared_ptr<const FileKey> derived = FileKey::Of(path, key)) {
    try {
      OpenKeyed(path, key, derived->text(), create, proof, Use::kOwner, pageSize);
      fileKey_ = std::move(derived);
      return;
    } catch (const DbError& e) {
      // Only a key that opens nothing is tried again with the passphrase: any other failure
      // (a damaged page, a lock, a file that is plainly no keyed database) would be the same,
      // and a whole file's proof is not run twice.
      if (e.code() != SQLITE_NOTADB) throw;
      if (const auto* refused = dynamic_cast<const OpenRefused*>(&e);
          refused && refused->reason() != OpenRefused::Reason::kKey)
        throw;
    }
  }
  OpenKeyed(path, key, key, create, proof, Use::kOwner, pageSize);
}

void Database::OpenForQueries(const std::string& path, const std::string& key) {
  if (std::shared_ptr<const FileKey> derived = FileKey::Of(path, key)) {
    try {
      OpenKeyed(path, key, derived->text(), false, Proof::kKey, Use::kQueries, 0);
      fileKey_ = std::move(derived);
      return;
    } catch (const DbError&) {
      // The file changed under the salt just read, or SQLCipher took the raw key otherwise
      // than as its own derivation: the passphrase decides, as it would have without one.
    }
  }
  OpenKeyed(path, key, key, false, Proof::kKey, Use::kQueries, 0);
}

void Database::OpenKeyed(const std::string& path, const std::string& key, std::string_view keying, bool create,
                         Proof proof, Use use, int pageSize) {
  Close();
  interrupted_->store(false);
  if (create && pageSize != 0 && !PathExists(path)) StorePageSize(path, pageSize);
  // SQLite's settings for the whole process come before its first use, a try of a size too.
  detail::InstallKeptPageCache();
  const bool noted = PathExists(PageSizePath(path));
  pageSize_ = noted ? StoredPageSize(path) : kDefaultPageSize;
  // A connection for queries opens a file its owner has proven and holds open, which keeps
  // the connection's close from copying the log back.
  if (use == Use::kOwner && PathExists(path)) pageSize_ = ProvenPageSize(path, keying, pageSize, noted ? pageSize_ : 0);
  try {
    Connect(path, key, keying, create, proof, use);
    if (!noted && pageSize != 0) StorePageSize(path, pageSize_);
  } catch (const DbError& e) {
    Close();
    if (noted && e.code() == SQLITE_NOTADB) RefuseAWrongNote(path, keying, pageSize, pageSize_);
    throw;
  }
}

// Closes again when it fails.
void Database::Connect(const std::string& path, const std::string& key, std::string_view keying, bool create,
                       Proof proof, Use use) {
  if (create) MakePrivateFile(path);
  const bool keepPages = detail::InstallKeptPageCache() && use == Use::kQueries;
  if (keepPages) kept_ = std::make_shared<detail::KeptPages>();
  const detail::KeepCachesMadeHere keep(kept_);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  db_ = db;  // even a failed open leaves a handle that must be closed
  path_ = path;
  key_ = key;
  cache_ = std::make_shared<detail::StatementCache>();
  try {
    if (rc != SQLITE_OK) ThrowLastError(rc);
    // The tracker of the file the shim opened, whatever the path's spelling: a reader without
    // one keeps no page across commits.
    detail::PageWrites* writes = detail::PageWritesOfMainFile(db_);
    if (kept_) {
      kept_->writes.store(writes);
      kept_->Advance();  // before the first read
    }
    rc = sqlite3_key(db_, keying.data(), static_cast<int>(keying.size()));
    if (rc != SQLITE_OK) ThrowLastError(rc);
    if (pageSize_ != kDefaultPageSize) ExecScript(CipherPageSizePragma(pageSize_));
    Configure(proof, use);
    if (writes) writes->SetPageSize(static_cast<int>(PragmaNumber("PRAGMA page_size")));
  } catch (...) {
    Close();
    throw;
  }
}

// Nothing here writes before the proof has passed: setting the journal mode rewrites the
// header of a file left on the write-ahead log, which would hand a damaged file back changed
// to whoever tries to recover it.
void Database::Configure(Proof proof, Use use) {
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A long statement looks at the interrupt every so many machine steps (see Interrupt).
  sqlite3_progress_handler(db_, kInterruptCheckSteps, &GiveUpWhenInterrupted, interrupted_.get());
  // The first read of the schema decrypts page 1: a wrong key fails here with
  // SQLITE_NOTADB "file is not a database".
  ExecScript("SELECT count(*) FROM sqlite_master");
  if (proof == Proof::kWholeFile) ProveEveryPage();
  // A file its owner left on the write-ahead log comes back to the rollback journal, unless
  // another connection has it open (the mode is then read as it stays). A connection for
  // queries only reads the mode its writer chose.
  {
    Statement journal = Prepare(use == Use::kOwner ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode");
    journalMode_ = journal.Step() && journal.Text(0) == "wal" ? JournalMode::kWriteAheadLog : JournalMode::kRollback;
  }
  for (const char* pragma : kConnectionPragmas) ExecScript(pragma);
  if (use == Use::kQueries) ExecScript("PRAGMA query_only=ON");
  int rc = RegisterGbkCollation(db_);
  if (rc != SQLITE_OK) ThrowLastError(rc);
}

// quick_check reads every page and answers the single row "ok" on a sound file; a page
// whose authentication fails makes it stop with SQLITE_CORRUPT of its own.
void Database::ProveEveryPage() {
  Statement check = Prepare("PRAGMA quick_check(1)");
  const std::string verdict = check.Step() ? check.Text(0) : "";
  if (verdict != "ok") detail::ThrowStoreError(SQLITE_CORRUPT, verdict);
}

long long Database::PragmaNumber(const char* pragma) {
  Statement s = Prepare(pragma);
  return s.Step() ? s.Int(0) : 0;
}

void Database::SetPageCacheKiB(int kib, const std::string& schema) {
  if (!IsIdentifier(schema)) detail::ThrowStoreError(SQLITE_MISUSE, "invalid database alias");
  // A number and an alias of our own, never outside text: a pragma takes no bound parameter.
  ExecScript("PRAGMA " + schema + ".cache_size=-" + std::to_string(kib > 0 ? kib : 1));
}

// A connection's counter of sqlite3_db_status; 0 when closed.
long long Database::Status(int op) const {
  int used = 0, highwater = 0;
  if (db_) sqlite3_db_status(db_, op, &used, &highwater, 0);
  return used;
}

long long Database::pagesRead() const { return Status(SQLITE_DBSTATUS_CACHE_MISS); }

long long Database::cacheBytes() const { return Status(SQLITE_DBSTATUS_CACHE_USED); }

void Database::ReleaseCache() {
  if (db_) sqlite3_db_release_memory(db_);
}

void Database::Close() {
  checkpointer_.reset();
  kept_.reset();
  if (cache_) {
    cache_->Close();
    cache_.reset();
  }
  if (db_) {
    // _v2: a Statement handle still alive keeps the connection until it is given back.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  fileKey_.reset();
  path_.clear();
  key_.clear();
}

Statement Database::Prepare(std::string_view sql) {
  if (!db_) detail::ThrowStoreError(SQLITE_MISUSE, "database is not open");
  if (sqlite3_stmt* cached = cache_->Lend(sql)) return Statement(cached, cache_, interrupted_);
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) ThrowLastError(rc);
  if (!stmt) detail::ThrowStoreError(SQLITE_MISUSE, "empty statement");
  if (!OnlyBlanks(sql.substr(static_cast<std::size_t>(tail - sql.data())))) {
    sqlite3_finalize(stmt);
    detail::ThrowStoreError(SQLITE_MISUSE, "more than one statement in one text");
  }
  // Taken by the cache unless the cached one is lent to another handle just now.
  if (cache_->AdoptLent(sql, stmt)) return Statement(stmt, cache_, interrupted_);
  return Statement(stmt, nullptr, interrupted_);
}

void Database::ExecScript(const std::string& sql) {
  if (!db_) detail::ThrowStoreError(SQLITE_MISUSE, "database is not open");
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return;
  std::string detail = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  throw DbError(rc, sqlite3_errstr(rc), std::move(detail));
}

void Database::Begin() {
  if (interrupted()) detail::ThrowStoreError(SQLITE_INTERRUPT, "the connection was interrupted");
  Exec("BEGIN IMMEDIATE");
}

void Database::BeginRead() {
  if (interrupted()) detail::ThrowStoreError(SQLITE_INTERRUPT, "the connection was interrupted");
  if (kept_) kept_->Advance();
  Exec("BEGIN");
}

void Database::Commit() {
  try {
    Exec("COMMIT");
  } catch (const DbError& failed) {
    // A commit that never ran (an interrupt) leaves the transaction open, and so does one
    // SQLite may try again: nothing of it is on disk.
    if (InTransaction()) throw;
    const bool inDoubt = journalMode_ == JournalMode::kWriteAheadLog ? !ShutOutOfTheLog() : AnotherFileAttached();
    if (inDoubt) throw CommitInDoubt(failed.code(), failed.errstr(), failed.detail());
    throw;
  }
}

// PRAGMA database_list names main, temp once used, and every attached file. Unknown counts
// as attached.
bool Database::AnotherFileAttached() noexcept {
  try {
    Statement list = Prepare("PRAGMA database_list");
    while (list.Step()) {
      const std::string name = list.Text(1);
      if (name != "main" && name != "temp") return true;
    }
    return false;
  } catch (...) {
    return true;
  }
}

// The user version written back as it is: a page whatever the schema, and no change of it.
// A number of our own, never text: a pragma takes no bound parameter.
bool Database::ShutOutOfTheLog() noexcept {
  try {
    Begin();
    const long long version = PragmaNumber("PRAGMA main.user_version");
    ExecScript("PRAGMA main.user_version=" + std::to_string(version));
    Exec("COMMIT");
    return true;
  } catch (...) {
    Rollback();
    return false;
  }
}

void Database::Rollback() {
  if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

void Database::Interrupt() { interrupted_->store(true); }

void Database::Attach(const std::string& path, const std::string& alias, std::string_view key) {
  if (!IsIdentifier(alias)) detail::ThrowStoreError(SQLITE_MISUSE, "invalid database alias");
  if (!db_) detail::ThrowStoreError(SQLITE_MISUSE, "database is not open");
  if (!PathExists(path)) {
    Database made;
    made.Open(path, std::string(key), true);
  }
  // SQLite takes the alias as an expression too, so even it is bound rather than spliced.
  Exec("ATTACH DATABASE ? AS ? KEY ?", path, alias, key);
}

bool Database::Detach(const std::string& alias) {
  if (!db_ || !IsIdentifier(alias)) return true;
  try {
    Exec("DETACH DATABASE ?", alias);
  } catch (const DbError&) {
    // Not attached, or inside a transaction: nothing to undo.
  }
  return sqlite3_db_filename(db_, alias.c_str()) == nullptr;
}

void Database::SetJournalMode(JournalMode mode) {
  if (mode == journalMode_) return;
  const bool toLog = mode == JournalMode::kWriteAheadLog;
  // The checkpointer's connection would keep the file from leaving the log.
  checkpointer_.reset();
  std::string now;
  {
    Statement s = Prepare(toLog ? "PRAGMA main.journal_mode=WAL" : "PRAGMA main.journal_mode=DELETE");
    now = s.Step() ? s.Text(0) : "";
  }
  if (now == "wal")
    checkpointer_ = std::make_unique<detail::WalCheckpointer>(db_, path_, key_, pageSize_, checkpointFault_);
  if (now != (toLog ? "wal" : "delete"))
    detail::ThrowStoreError(SQLITE_BUSY, "journal mode stays " + now + ", not " + (toLog ? "wal" : "delete"));
  journalMode_ = mode;
}

int Database::walCheckpoints() const { return checkpointer_ ? checkpointer_->checkpoints() : 0; }

int Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

long long Database::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Database::ThrowLastError(int code) const { detail::ThrowSqliteError(db_, code); }

}  // namespace velk::store
