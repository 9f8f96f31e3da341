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

#include "platform/store/connection_marks.h"
#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "platform/store/gbk_collation.h"
#include "platform/store/kept_page_cache.h"
#include "platform/store/log_frames.h"
#include "platform/store/page_size_file.h"
#include "platform/store/page_size_proof.h"
#include "platform/store/page_writes.h"
#include "platform/store/private_copy.h"
#include "platform/store/shared_index.h"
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

int GiveUpWhenInterrupted(void* marks) {
  return static_cast<const detail::ConnectionMarks*>(marks)->interrupted.load(std::memory_order_relaxed) ? 1 : 0;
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
    if (size == noted || detail::TryPageSize(path, keying, size).verdict == detail::PageSizeTry::kNotOpened) continue;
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

// What lies beside a file that may complete it, each named by its suffix: the write-ahead log,
// or the journal of a commit cut off, that a connection which may write reads or plays back
// at its first read. SQLite plays a journal back first, then reads the log over it.
constexpr const char* kLogSuffixes[] = {"-journal", "-wal"};

std::vector<std::string> LogsBeside(const std::string& path) {
  std::vector<std::string> logs;
  for (const char* suffix : kLogSuffixes) {
    std::error_code ec;
    if (std::filesystem::file_size(path + suffix, ec) > 0 && !ec) logs.emplace_back(suffix);
  }
  return logs;
}

// With nothing beside the file, its page 1 is the only one there is: a page 1 that a power
// cut tore, or that was written over, is refused by the key as a wrong key is, and the two
// cannot be told apart.
[[noreturn]] void RefuseTheKey(const std::string& path) {
  if (const std::string none = PlainlyNoKeyedDatabase(path); !none.empty())
    detail::ThrowOpenRefused(OpenRefused::Reason::kNotADatabase, SQLITE_NOTADB, none);
  if (LogsBeside(path).empty())
    detail::ThrowOpenRefused(OpenRefused::Reason::kKeyOrFirstPage, SQLITE_NOTADB,
                             "the key does not open " + path +
                                 ", or its first page is damaged: no log or journal lies beside it to hold another");
  detail::ThrowOpenRefused(OpenRefused::Reason::kKey, SQLITE_NOTADB, "the key does not open " + path);
}

[[noreturn]] void RefuseAsDamaged(const std::string& path, const std::string& fault, const std::string& beside) {
  detail::ThrowOpenRefused(OpenRefused::Reason::kNotADatabase, SQLITE_CORRUPT,
                           path +
                               " is damaged: the key opens it, but its pages do not read back whole (cut short or "
                               "written over: " +
                               fault + "), and " + beside);
}

// The file read as its owner will read it: alone; through the write-ahead log beside it,
// on the file itself; or with a journal beside it played back, on a private copy, the one
// reading that must write. A log that its shared index names is the one its writer left (a
// kill, a crash): every page is read through it and proven as a start proves a file alone.
// Any other log (restored, put back, or one whose index a power cut took) may be an old
// one of the file's own, which can leave every page sound and an index without the rows the
// file alone has: every index is checked against its table too.
detail::TriedPageSize TryAsItsOwner(const std::string& path, std::string_view keying, int size,
                                    const std::vector<std::string>& logs) {
  if (logs.empty())
    return detail::TryPageSize(path, keying, size, detail::Reading::kFileAlone, detail::Check::kEveryPage);
  if (logs == std::vector<std::string>{"-wal"}) {
    if (detail::LogNamedByItsIndex(path))
      return detail::TryPageSize(path, keying, size, detail::Reading::kThroughItsLog, detail::Check::kEveryPage);
    return detail::TryPageSize(path, keying, size, detail::Reading::kThroughALog, detail::Check::kEveryIndex);
  }
  const detail::PrivateCopy copy(path, logs);
  return detail::TryPageSize(copy.path(), keying, size, detail::Reading::kWithItsLogs, detail::Check::kEveryIndex);
}

// Once the file has read back whole alone but not with what lies beside it, with what SQLite
// answered it so (code). With both a journal and a log beside it, the one it does not read
// back whole with is named.
[[noreturn]] void RefuseALogNotItsOwn(const std::string& path, std::string_view keying, int size,
                                      const std::vector<std::string>& logs, int code) {
  std::string foreign = logs.front();
  if (logs.size() > 1 && TryAsItsOwner(path, keying, size, {logs.front()}).verdict == detail::PageSizeTry::kOpens)
    foreign = logs.back();
  const std::string log = path + foreign;
  detail::ThrowOpenRefused(foreign == "-wal" ? OpenRefused::Reason::kForeignLog : OpenRefused::Reason::kForeignJournal,
                           code,
                           log + " beside " + path + " does not belong to it: " + path +
                               " reads back whole without it, and not with it (another database's, or an old one of "
                               "its own); move " +
                               log + " aside, keeping it, and start again");
}

// After the file did not read back whole with its logs: whether it does alone.
bool WholeAlone(const std::string& path, std::string_view keying, int size) {
  return detail::TryPageSize(path, keying, size, detail::Reading::kFileAlone, detail::Check::kEveryIndex).verdict ==
         detail::PageSizeTry::kOpens;
}

// Whether the key opens the file at the size, and (kWholeFile) whether the file then reads
// back whole as its owner will read it. One whose page 1 the key opens but which is not whole
// as it lies is the file's size and key: proving the key only, its log or journal is left to
// SQLite's own recovery, the first read of the connection that may write (a kill inside a
// checkpoint leaves page 1 of the log written over the file's, which names pages the file has
// yet to grow to). Proving the whole file, the file is read with its logs on a private copy
// (a power cut inside a checkpoint may have torn page 1, which only the log completes): when
// it does not read back whole so, the log is not the file's if the file does alone, and the
// file is damaged if it does not. With nothing beside it, a file not whole is damaged, and
// refused as such, not as a key that does not open it.
bool ProvenAt(const std::string& path, std::string_view keying, int size, Database::Proof proof) {
  const bool wholeFile = proof == Database::Proof::kWholeFile;
  const std::vector<std::string> logs = LogsBeside(path);
  const detail::TriedPageSize tried =
      wholeFile ? TryAsItsOwner(path, keying, size, logs) : detail::TryPageSize(path, keying, size);
  switch (tried.verdict) {
    case detail::PageSizeTry::kOpens: return true;
    case detail::PageSizeTry::kNotOpened: return false;
    case detail::PageSizeTry::kNotWhole: break;
  }
  if (logs.empty()) RefuseAsDamaged(path, tried.fault, "no log or journal lies beside it to complete them");
  if (!wholeFile) return true;
  if (WholeAlone(path, keying, size)) RefuseALogNotItsOwn(path, keying, size, logs, SQLITE_CORRUPT);
  RefuseAsDamaged(path, tried.fault, "what lies beside it does not complete them");
}

// After no size opened the file with its logs: one that opens it alone shows the logs not its
// own, or the file damaged, which must not be taken for a wrong key.
void RefuseWhatTheFileAloneOpensAt(const std::string& path, std::string_view keying, const std::vector<int>& sizes) {
  const std::vector<std::string> logs = LogsBeside(path);
  if (logs.empty()) return;
  for (const int size : sizes) {
    const detail::TriedPageSize alone =
        detail::TryPageSize(path, keying, size, detail::Reading::kFileAlone, detail::Check::kEveryIndex);
    if (alone.verdict == detail::PageSizeTry::kOpens) RefuseALogNotItsOwn(path, keying, size, logs, SQLITE_NOTADB);
    if (alone.verdict == detail::PageSizeTry::kNotWhole)
      RefuseAsDamaged(path, alone.fault, "what lies beside it is not its own");
  }
}

// The size an existing file opens at, proven by reading it only, before a connection that
// may write opens it: a connection that fails on a file left on the write-ahead log copies
// the log into the file and removes it as it closes, and one that finds a hot journal plays
// it back, so a refusal would not leave the folder as it was. The noted size is the one
// tried (noted 0: no note), else those the owner makes files at.
int ProvenPageSizeOnce(const std::string& path, std::string_view keying, int pageSize, int noted,
                       Database::Proof proof) {
  // Every key opens an empty file as an empty database, which would then be written as if it
  // held the books (its note, its credentials) before anything found the tables missing.
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == 0 && !ec)
    detail::ThrowOpenRefused(OpenRefused::Reason::kNotADatabase, SQLITE_NOTADB,
                             path +
                                 " is empty (0 bytes): it holds no books; restore it from a backup, or remove it "
                                 "to make a new database");
  const std::vector<int> sizes = noted != 0 ? std::vector<int>{noted} : PossiblePageSizes(pageSize);
  for (const int size : sizes)
    if (ProvenAt(path, keying, size, proof)) return size;
  if (proof == Database::Proof::kWholeFile) RefuseWhatTheFileAloneOpensAt(path, keying, sizes);
  if (noted != 0) RefuseAWrongNote(path, keying, pageSize, noted);
  RefuseTheKey(path);
}

// Whether a refusal rests on what SQLCipher authenticated. SQLCipher answers a failed
// allocation inside its cipher (OpenSSL's) as a page whose authentication fails: page 1 "not
// a database", any other "btreeInitPage() returns error code 11" to the check; a page read
// wrong once by a failing disk or memory looks the same. A page that is wrong stays wrong.
bool RestsOnAuthentication(const OpenRefused& refused) {
  switch (refused.reason()) {
    case OpenRefused::Reason::kKey:
    case OpenRefused::Reason::kKeyOrFirstPage:
    case OpenRefused::Reason::kForeignLog:
    case OpenRefused::Reason::kForeignJournal: return true;
    case OpenRefused::Reason::kNotADatabase: return refused.code() == SQLITE_CORRUPT;
    case OpenRefused::Reason::kPageSizeNote:
    case OpenRefused::Reason::kDamagedLog:
    case OpenRefused::Reason::kDisk:
    case OpenRefused::Reason::kMemory:
    case OpenRefused::Reason::kNoRoom: return false;
  }
  return false;
}

// A proof that failed for a disk or memory is a refusal too: nothing may have touched the
// file yet.
int ProvenPageSizeOrRefused(const std::string& path, std::string_view keying, int pageSize, int noted,
                            Database::Proof proof) {
  try {
    return ProvenPageSizeOnce(path, keying, pageSize, noted, proof);
  } catch (const OpenRefused&) {
    throw;
  } catch (const DbError& e) {
    detail::RethrowProofFailure(e);
  }
}

// A log that yields fewer frames than the index its writer kept names lost what a kill would
// have kept: merged, the frames before the break would become the books, every save after it
// dropped. Judged before anything reads through the log, which rebuilds the index, the only
// witness of how far the log reached; it does not rest on the key.
void RefuseALogShortOfItsIndex(const std::string& path) {
  std::optional<detail::LogBreak> broken;
  try {
    broken = detail::LogShortOfItsIndex(path);
  } catch (const DbError& e) {
    detail::RethrowProofFailure(e);
  }
  if (!broken) return;
  const std::string log = path + "-wal";
  detail::ThrowOpenRefused(OpenRefused::Reason::kDamagedLog, SQLITE_CORRUPT,
                           log + " is damaged: " + detail::LogEndSaid(broken->end, broken->brokenAt) + "; " + path +
                               "-shm, the index its writer kept, names " + std::to_string(broken->named) +
                               " frames of it, and merged it would give the books the first " +
                               std::to_string(broken->committed) +
                               " and drop every save after them. Nothing was changed: keep a copy of the folder");
}

// A refusal for what the pages hold is given only when a second proof finds the same.
int ProvenPageSize(const std::string& path, std::string_view keying, int pageSize, int noted, Database::Proof proof) {
  if (proof == Database::Proof::kWholeFile) {
    RefuseALogShortOfItsIndex(path);
    detail::PrivateCopy::RemoveLeftBehind(path);
  }
  try {
    return ProvenPageSizeOrRefused(path, keying, pageSize, noted, proof);
  } catch (const OpenRefused& refused) {
    if (!RestsOnAuthentication(refused)) throw;
  }
  return ProvenPageSizeOrRefused(path, keying, pageSize, noted, proof);
}

}  // namespace

namespace detail {

bool LeavesPagesOutOfStep(int code) {
  switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM: return true;
    default: return false;
  }
}

}  // namespace detail

Database::Database() : marks_(std::make_shared<detail::ConnectionMarks>()) {}
Database::~Database() { Close(); }

void Database::Open(const std::string& path, const std::string& key, bool create, Proof proof, int pageSize,
                    const std::function<void()>& onceProven) {
  if (std::shared_ptr<const FileKey> derived = FileKey::Of(path, key)) {
    try {
      OpenKeyed(path, key, derived->text(), create, proof, Use::kOwner, pageSize, onceProven);
      fileKey_ = std::move(derived);
      return;
    } catch (const DbError& e) {
      // Only a key that opens nothing is tried again with the passphrase: any other failure
      // (a damaged page, a lock, a file that is plainly no keyed database) would be the same,
      // and a whole file's proof is not run twice.
      if (e.code() != SQLITE_NOTADB) throw;
      if (const auto* refused = dynamic_cast<const OpenRefused*>(&e);
          refused && refused->reason() != OpenRefused::Reason::kKey &&
          refused->reason() != OpenRefused::Reason::kKeyOrFirstPage)
        throw;
    }
  }
  OpenKeyed(path, key, key, create, proof, Use::kOwner, pageSize, onceProven);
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
                         Proof proof, Use use, int pageSize, const std::function<void()>& onceProven) {
  Close();
  marks_->interrupted.store(false);
  marks_->outOfStep.store(false);
  again_.reset();
  rollbackFailed_ = false;
  use_ = use;
  if (create && pageSize != 0 && !PathExists(path)) StorePageSize(path, pageSize);
  // SQLite's settings for the whole process come before its first use, a try of a size too.
  detail::InstallKeptPageCache();
  const bool noted = PathExists(PageSizePath(path));
  pageSize_ = noted ? StoredPageSize(path) : kDefaultPageSize;
  // A connection for queries opens a file its owner has proven and holds open, which keeps
  // the connection's close from copying the log back.
  if (use == Use::kOwner && PathExists(path))
    pageSize_ = ProvenPageSize(path, keying, pageSize, noted ? pageSize_ : 0, proof);
  if (onceProven) onceProven();
  try {
    Connect(path, key, keying, create, use);
    if (!noted && pageSize != 0) StorePageSize(path, pageSize_);
  } catch (const DbError& e) {
    Close();
    if (noted && e.code() == SQLITE_NOTADB) RefuseAWrongNote(path, keying, pageSize, pageSize_);
    throw;
  }
}

// Closes again when it fails.
void Database::Connect(const std::string& path, const std::string& key, std::string_view keying, bool create, Use use) {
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
    Configure(use);
    if (writes) writes->SetPageSize(static_cast<int>(PragmaNumber("PRAGMA page_size")));
  } catch (...) {
    Close();
    throw;
  }
}

// Nothing here writes before the proof has passed: setting the journal mode rewrites the
// header of a file left on the write-ahead log, which would hand a damaged file back changed
// to whoever tries to recover it.
void Database::Configure(Use use) {
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A long statement looks at the interrupt every so many machine steps (see Interrupt).
  sqlite3_progress_handler(db_, kInterruptCheckSteps, &GiveUpWhenInterrupted, marks_.get());
  // The first read of the schema decrypts page 1: a wrong key fails here with
  // SQLITE_NOTADB "file is not a database".
  ExecScript("SELECT count(*) FROM sqlite_master");
  // A file its owner left on the write-ahead log comes back to the rollback journal, unless
  // another connection has it open (the mode is then read as it stays). A connection for
  // queries only reads the mode its writer chose, and so does an owner's opened again after a
  // failure (OpenAgain), which writes nothing: the change of mode is a write, which the disk
  // that failed it may refuse again.
  {
    const bool toTheRollbackJournal = use == Use::kOwner && !reopening_;
    Statement journal = Prepare(toTheRollbackJournal ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode");
    std::string mode;
    while (journal.Step()) mode = journal.Text(0);  // to its end, as in SetJournalMode
    journalMode_ = mode == "wal" ? JournalMode::kWriteAheadLog : JournalMode::kRollback;
  }
  for (const char* pragma : kConnectionPragmas) ExecScript(pragma);
  if (use == Use::kQueries) ExecScript("PRAGMA query_only=ON");
  int rc = RegisterGbkCollation(db_);
  if (rc != SQLITE_OK) ThrowLastError(rc);
}

long long Database::PragmaNumber(const char* pragma) {
  Statement s = Prepare(pragma);
  return s.Step() ? s.Int(0) : 0;
}

void Database::SetPageCacheKiB(int kib, const std::string& schema) {
  if (!IsIdentifier(schema)) detail::ThrowStoreError(SQLITE_MISUSE, "invalid database alias");
  if (schema == "main") mainCacheKiB_ = kib;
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
  EnsureInStep();
  if (!db_) detail::ThrowStoreError(SQLITE_MISUSE, "database is not open");
  if (sqlite3_stmt* cached = cache_->Lend(sql)) return Statement(cached, cache_, marks_);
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
  if (cache_->AdoptLent(sql, stmt)) return Statement(stmt, cache_, marks_);
  return Statement(stmt, nullptr, marks_);
}

void Database::ExecScript(const std::string& sql) {
  EnsureInStep();
  if (!db_) detail::ThrowStoreError(SQLITE_MISUSE, "database is not open");
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return;
  if (detail::LeavesPagesOutOfStep(rc)) marks_->outOfStep.store(true);
  std::string detail = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  throw DbError(rc, sqlite3_errstr(rc), std::move(detail));
}

void Database::Begin() {
  EnsureInStep();
  if (interrupted()) detail::ThrowStoreError(SQLITE_INTERRUPT, "the connection was interrupted");
  Exec("BEGIN IMMEDIATE");
}

void Database::BeginRead() {
  EnsureInStep();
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
    // Asked of this connection before it is opened again: which files it had attached, or on
    // the log, a commit that must go where the failed one's frames began. On the log SQLite
    // has put back every page the failed commit changed (the log is read again for them),
    // so the connection stays as it is once that commit has succeeded.
    const bool onTheLog = journalMode_ == JournalMode::kWriteAheadLog;
    marks_->outOfStep.store(false);
    const bool inDoubt = onTheLog ? !NoCommitMarkWritten(failed) && !ShutOutOfTheLog() : AnotherFileAttached();
    if (!onTheLog || inDoubt) marks_->outOfStep.store(true);
    if (inDoubt) throw CommitInDoubt(failed.code(), failed.errstr(), failed.detail());
    throw;
  }
}

// A write of the log that the disk refused for want of room (SQLITE_FULL: SQLite met ENOSPC,
// or a write cut short) left no commit mark that a rebuild of the index could find: the frame
// that bears it is the last one a commit appends, its header (with the checksum of its page)
// before its page, and a rebuild takes a frame only once the file holds all of it and its
// checksum follows on. After it SQLite only writes checksums again in place, over frames
// the file already holds (a page the same transaction wrote twice; the chain stays broken
// before the mark until they are all written), and syncs, whose failure is an I/O error,
// never this one. Only where the disk may write a sector over what lies beside it (no
// powersafe overwrite) does SQLite pad the log to a sector's end after the commit mark, with
// copies of that frame: there a refused write may come after it.
bool Database::NoCommitMarkWritten(const DbError& failed) noexcept {
  if ((failed.code() & 0xff) != SQLITE_FULL) return false;
  int powersafe = -1;
  return sqlite3_file_control(db_, "main", SQLITE_FCNTL_POWERSAFE_OVERWRITE, &powersafe) == SQLITE_OK && powersafe == 1;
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
  if (!InTransaction()) return;
  if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && !InTransaction()) return;
  marks_->outOfStep.store(true);
  rollbackFailed_ = true;  // opened again even though SQLite may still count a transaction open
}

bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

void Database::Interrupt() { marks_->interrupted.store(true); }

bool Database::interrupted() const { return marks_->interrupted.load(); }

void Database::Attach(const std::string& path, const std::string& alias, std::string_view key) {
  if (!IsIdentifier(alias)) detail::ThrowStoreError(SQLITE_MISUSE, "invalid database alias");
  EnsureInStep();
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
    // Not attached, or inside a transaction: nothing to undo. Or the connection was opened
    // again meanwhile (or is closed, failing to), which attaches nothing.
  }
  return !db_ || sqlite3_db_filename(db_, alias.c_str()) == nullptr;
}

void Database::SetJournalMode(JournalMode mode) {
  EnsureInStep();
  // A connection opened on a file that others hold on the log finds it there, with no
  // checkpointer of its own yet.
  if (mode == journalMode_ && (mode == JournalMode::kRollback || checkpointer_)) return;
  const bool toLog = mode == JournalMode::kWriteAheadLog;
  // The checkpointer's connection would keep the file from leaving the log.
  checkpointer_.reset();
  // Stepped to its end: the change of the file's header is committed after the row, and a
  // failed commit (a sync the disk refused) would otherwise be lost in the statement's reset
  // with the mode taken as changed.
  std::string now;
  {
    Statement s = Prepare(toLog ? "PRAGMA main.journal_mode=WAL" : "PRAGMA main.journal_mode=DELETE");
    while (s.Step()) now = s.Text(0);
  }
  if (now == "wal") checkpointer_ = std::make_unique<detail::WalCheckpointer>(db_, path_, key_, pageSize_, faultSink_);
  if (now != (toLog ? "wal" : "delete"))
    detail::ThrowStoreError(SQLITE_BUSY, "journal mode stays " + now + ", not " + (toLog ? "wal" : "delete"));
  journalMode_ = mode;
}

int Database::walCheckpoints() const { return checkpointer_ ? checkpointer_->checkpoints() : 0; }

int Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

long long Database::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Database::ThrowLastError(int code) const { detail::ThrowSqliteError(db_, code); }

void Database::OpenAgainBeforeNextUse() { marks_->outOfStep.store(true); }

void Database::EnsureInStep() {
  if (!marks_->outOfStep.load() || use_ != Use::kOwner || reopening_) return;
  if (InTransaction() && !rollbackFailed_) return;  // SQLite's own transaction goes on to its end
  OpenAgain();
}

// Closed, so that what the connection held in memory is gone, and opened as it was: at the
// same path, with the key and page size it had and its page cache, in the journal mode the
// file has.
// Its first read (the key's proof) lets SQLite recover the file: a hot journal is played
// back (a commit over two files whose master journal is still there), the log's index read
// again. Attached files are not attached again: their owner detaches them after a failure.
void Database::OpenAgain() {
  if (!again_) again_ = Again{path_, key_, fileKey_};
  const Again was = *again_;
  struct Reopening {
    bool& flag;
    explicit Reopening(bool& f) : flag(f) { flag = true; }
    ~Reopening() { flag = false; }
  } reopening(reopening_);
  Close();
  try {
    Connect(was.path, was.key, was.fileKey ? std::string_view(was.fileKey->text()) : std::string_view(was.key), false,
            Use::kOwner);
    fileKey_ = was.fileKey;
    if (mainCacheKiB_ > 0) SetPageCacheKiB(mainCacheKiB_);
    // In the mode the file has (a failed change of mode leaves the header as it was); on the
    // log, with its checkpointer again.
    if (journalMode_ == JournalMode::kWriteAheadLog) SetJournalMode(JournalMode::kWriteAheadLog);
  } catch (const DbError& e) {
    Close();
    marks_->outOfStep.store(true);
    const std::string said = was.path + " cannot be opened again after a failed write (" + e.what() +
                             "): nothing is read or written on it until it opens";
    if (reopenFailure_ != e.what()) TellFault(said);
    reopenFailure_ = e.what();
    throw DbError(e.code(), e.errstr(), said);
  } catch (...) {
    Close();
    marks_->outOfStep.store(true);
    throw;
  }
  rollbackFailed_ = false;
  marks_->outOfStep.store(false);
  again_.reset();
  reopenFailure_.clear();
  TellFault(was.path + " was opened again after a failed write: what the file holds is read afresh from it");
}

void Database::TellFault(const std::string& text) noexcept {
  try {
    if (faultSink_) faultSink_(text);
  } catch (...) {
  }
}

}  // namespace velk::store
