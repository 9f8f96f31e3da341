// CDBAccess: the data folder and its database files.
//
//   <dataDir>/Current.db   the current financial year, keyed with the DbPassword setting
//   <dataDir>/Current.db.pagesize  its page size, written before a new one is made, and at
//                          the start that finds it missing
//   <dataDir>/<year>.db    one archive per closed year, same key
//
// At start the folder (mode 0700) and Current.db are made when missing; a database whose
// SystemPara is empty has never been initialised and gets the first-start preparation
// (business tables emptied, one SystemPara row); the indexes of a database made by an
// earlier version (and of its archives) are brought to this version's; then the file is
// compacted with VACUUM in place when a quarter of it or more is free pages. No file is ever copied over the live
// database, so a crash during compaction cannot lose it.
//
// Journal: Current.db runs on the write-ahead log with synchronous=FULL: a committed request
// survives a power cut with one sync of the log (the rollback journal needs three, which
// made a voucher cost 2.5 ms), and queries read snapshots of it beside the writer. SQLite keeps a transaction that
// writes Current.db and an attached archive all or nothing across both only on a rollback journal, so the rare requests
// that do (the year-end, a reversal that marks a closed year's voucher or stock bill) take Current.db off the log for
// their one commit (UseRollbackJournal) and put it back afterwards. Archives never leave the rollback journal.
//
// An archive is named only by four ASCII digits that name a closed row of Years: outside
// text never becomes a path or an SQL identifier by itself.
#include "server/core/db_access.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "platform/store/hot_journal.h"
#include "platform/store/journal_playback.h"
#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/credential_store.h"
#include "server/core/open_refusal.h"
#include "server/core/schema.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// A database that has never been initialised loses the rows of these tables (sub-accounts
// only those with flag 1); every other table keeps what the schema seeded.
constexpr const char* kFirstStartDeletes[] = {
    "delete from Members",     "delete from WGroupMembers", "delete from BsRelations",
    "delete from Inventories", "delete from Years",         "delete from SubAccounts where flag=1",
    "delete from OstrelData",  "delete from InvcBills",     "delete from InvtBills",
    "delete from InvtDetail",  "delete from InvtSheet",     "delete from AccInvtBills",
    "delete from FixedAssets", "delete from DeferredExp",   "delete from MovAvgCosts",
    "delete from Receivables", "delete from Vouchers",      "delete from FinancialSheet",
};

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

void MakePrivateFolder(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec)) return;
  std::filesystem::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  // A folder that cannot be made shows up as the database open's failure.
}

// A start writes into the data folder and Current.db in place (its log and shared memory
// beside it): one it cannot write is refused as such before anything is read or written,
// rather than by whichever write happens to fail first, after others have been made.
void RequireWritableFolder(const std::string& dir, const std::string& currentPath) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw store::DbError(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN),
                         "the data folder " + dir + " cannot be made");
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    throw store::DbError(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY),
                         "cannot write into " + dir + ": " + std::strerror(errno));
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string path = currentPath + suffix;
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK | W_OK) != 0)
      throw store::DbError(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY),
                           "cannot write " + path + ": " + std::strerror(errno));
  }
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

// Compacting rewrites the whole file, seconds for a large year, and gains only the pages
// that deletes (a year-end, dropped indexes) left free: worth it from a quarter of the file.
constexpr long long kCompactFromFreeShare = 4;

long long PragmaNumber(store::Database& db, const char* pragma) {
  store::Statement s = db.Prepare(pragma);
  return s.Step() ? s.Int(0) : 0;
}

bool WorthCompacting(store::Database& db) {
  const long long pages = PragmaNumber(db, "PRAGMA page_count");
  const long long free = PragmaNumber(db, "PRAGMA freelist_count");
  return free > 0 && free * kCompactFromFreeShare >= pages;
}

// Pages of a new Current.db: fewer pages for a query to read and decrypt and for a save to
// encrypt and log than at SQLCipher's 1 KiB. Written down beside the file before it is made
// (platform/store/page_size_file.h); a database made earlier keeps the size it has. A
// Current.db copied or restored without its note is tried at this size, then at 1 KiB, and
// gets its note back. Archives, made by the year-end's ATTACH, take SQLCipher's default: an
// attached file is keyed at the default size of the whole process before its first page can
// be told another.
constexpr int kNewDatabasePageSize = 4096;

int PageCacheKiB(const ServerSettings& settings) { return settings.pageCacheMB * 1024; }

// As many queries at work on the read connections at once as processors, unless set.
int QueriesAtOnce(const ServerSettings& settings) {
  return settings.queriesAtOnce > 0 ? settings.queriesAtOnce
                                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The read connections share one connection's worth of decrypted pages, each its part of it
// for one of the queries at work at once: at the writer's whole worth each, the eight readers
// of an 8-processor server each kept most of a 17 MB year (20,000 vouchers), 100 MB in all,
// and 32 clients reading big books drove the server to 435 MB. A reader keeps what the
// office's questions read again between saves (a customer's book, the relation list, a
// balance sheet); a book of a whole ledger reads most of its pages afresh, a few milliseconds
// of decryption beside what it takes to write its megabytes.
constexpr int kLeastReaderPageCacheKiB = 1024;
int ReaderPageCacheKiB(const ServerSettings& settings) {
  return std::max(kLeastReaderPageCacheKiB, PageCacheKiB(settings) / QueriesAtOnce(settings));
}

[[noreturn]] void ThrowMissingArchive(const std::string& year) {
  throw store::DbError(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN),
                       "unable to open database file " + year + ".db");
}

}  // namespace

// The folder is made here, as the instance lock does, so that a first start finds it.
CDBAccess::CDBAccess(ServerSettings settings, const HandlerTable& handlers)
    : m_settings(std::move(settings)),
      m_answeredNotifyPort(m_settings.notifyPort),
      m_handlers(handlers),
      m_queryTurns(QueriesAtOnce(m_settings)) {
  MakePrivateFolder(m_settings.dataDir);
  m_credentials = std::make_unique<CredentialStore>(m_settings.dataDir);
  m_current.SetFaultSink([this](const std::string& text) { ReportFault(text); });
  for (Installer install : m_handlers.installers()) install(*this);
}

CDBAccess::~CDBAccess() { CloseDatabase(); }

int CDBAccess::OpenOrCreateDatabase(std::string* error) {
  {
    std::lock_guard<std::mutex> lock(m_archivesMutex);
    m_workInterrupted = false;
    m_refusedArchives.clear();
  }
  {
    std::lock_guard<std::mutex> lock(m_secondMutex);  // the file may be another's since
    m_secondStored.clear();
    m_secondOwed = 0;
  }
  try {
    MakePrivateFolder(m_settings.dataDir);
    RequireWritableFolder(m_settings.dataDir, CurrentPath());
    OpenCurrent();
    // Only once the key has opened Current.db: a start refused before leaves the credential
    // files as they were, Identity.add unmerged.
    m_credentials->FoldFilesOfThePreviousRun();
    InitialiseIfNew();
    // Keying a file is the slow part of opening it: the archives are opened only while
    // Current.db still has an earlier version's indexes, which it keeps until they are done.
    if (!IndexesAreCurrent(m_current)) {
      UpdateArchiveIndexes();
      UpdateIndexes(m_current);
    }
    if (WorthCompacting(m_current)) m_current.ExecScript("VACUUM");
    m_current.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
    m_readers.Reopen(CurrentPath(), m_settings.dbPassword,
                     {ReaderPageCacheKiB(m_settings), std::min(m_settings.readersAtStart, m_settings.maxConnections)});
    return 0;
  } catch (const store::DbError& e) {
    if (error)
      *error =
          OpenRefusalText(OpenRefusalCause(e), OpenRefusalSaid(e, UsesBuiltInDbPassword(m_settings), CurrentPath()));
    m_current.Close();
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (const std::exception& e) {
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    if (error)
      *error = OpenRefusalText(outOfMemory ? MSG_OUT_OF_MEMORY : MSG_DATABASE_NOT_OPENED, wire::MSG_SYSTEM_ERROR);
    m_current.Close();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

// Opens Current.db; a missing file is made with the schema, and removed again when the
// schema fails, so that the next start makes it afresh instead of using a half-made file.
void CDBAccess::OpenCurrent() {
  const std::string path = CurrentPath();
  if (FileExists(path)) {
    // Read before the journal is played back, which removes it.
    const store::JournalBeside journal = store::JournalOf(path);
    m_current.Open(path, m_settings.dbPassword, false, store::Database::Proof::kWholeFile, kNewDatabasePageSize,
                   [&] { ProveArchiveJournals(journal.hot ? journal.master : std::string()); });
    m_current.SetPageCacheKiB(PageCacheKiB(m_settings));
    return;
  }
  try {
    m_current.Open(path, m_settings.dbPassword, true, store::Database::Proof::kKey, kNewDatabasePageSize);
    m_current.SetPageCacheKiB(PageCacheKiB(m_settings));
    m_current.Begin();
    CreateSchema(m_current);
    m_current.Commit();
  } catch (...) {
    m_current.Close();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    throw;
  }
}

// A closed year's file is the only file of the folder named by four digits and ".db". Before
// Current.db's journal is played back, so that a kill after it cannot leave the archive's
// journal of the same commit without the one that says whose it is: the next start finds
// both again.
void CDBAccess::ProveArchiveJournals(const std::string& currentMaster) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m_settings.dataDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 7 || !name.ends_with(".db") || !text::IsDigits(name.substr(0, 4), 4)) continue;
    const std::string year = name.substr(0, 4);
    const std::string path = ArchivePath(year);
    const store::JournalBeside journal = store::JournalOf(path);
    if (!journal.hot) continue;
    RefusedArchive refused;
    try {
      const store::Playback playback = store::TryJournalPlayback(path, m_settings.dbPassword);
      const bool ofTheCommitCurrentComesBackFrom = !journal.master.empty() && journal.master == currentMaster;
      if (playback == store::Playback::kChangesNothing || playback == store::Playback::kCompletesTheFile ||
          (playback == store::Playback::kChangesAWholeFile && ofTheCommitCurrentComesBackFrom)) {
        store::Database archive;
        archive.Open(path, m_settings.dbPassword, false);  // its first read plays the journal back
        continue;
      }
      refused.code = SQLITE_CANTOPEN;
      refused.said = ArchiveRefusal(year, playback);
    } catch (const store::DbError& e) {
      refused.code = (e.code() & 0xff) == SQLITE_IOERR ? e.code() : SQLITE_CANTOPEN;
      refused.said = ArchiveRefusal(year, e);
    }
    struct stat st {};
    if (::stat((path + "-journal").c_str(), &st) != 0) continue;
    refused.device = st.st_dev;
    refused.inode = st.st_ino;
    refused.size = static_cast<std::uintmax_t>(st.st_size);
    ReportFault(path + " is not opened: " + refused.said);
    std::lock_guard<std::mutex> lock(m_archivesMutex);
    m_refusedArchives[year] = std::move(refused);
  }
}

// The archives of the closed years get the indexes of this version too, at the start that
// brings Current.db's to this version (an archive a year-end makes has them already). An
// archive that is missing or cannot be opened then is left as it is: the start does not
// depend on it, and a request that selects it reports its fault.
void CDBAccess::UpdateArchiveIndexes() {
  store::CRecordReader years;
  years.Open(m_current, "select TheYear from Years where IsCurrent<>1");
  for (int i = 0; i < years.RecordCount(); ++i, years.MoveNext()) {
    const std::string year = years.GetString("TheYear");
    if (!text::IsDigits(year, 4) || !FileExists(ArchivePath(year))) continue;
    try {
      store::Database archive;
      archive.Open(ExistingArchivePath(year), m_settings.dbPassword, false);
      UpdateIndexes(archive);
    } catch (const store::DbError&) {
    }
  }
}

// First-start preparation of a database whose SystemPara has no row.
void CDBAccess::InitialiseIfNew() {
  std::lock_guard<std::mutex> lock(m_csDatabase);
  store::Transaction tx(m_current);
  store::Statement count = m_current.Prepare("select count(*) from SystemPara");
  const bool isNew = count.Step() && count.Int(0) == 0;
  count.Reset();
  if (isNew) {
    for (const char* sql : kFirstStartDeletes) m_current.Exec(sql);
    const clock::DateTime now = clock::Now();
    const std::string createTime = clock::FormatDateTime(now);
    // The credential store writes the new Identity.sys here: one management-password record
    // bound to createTime, then reloads the store.
    m_credentials->StartNewDatabase(createTime);
    m_current.Exec(
        "insert into SystemPara(CreateTime,CurrentSystemTime,IsAccEstablished,CurrentAccDate) "
        "values(?,?,0,?)",
        createTime, createTime, clock::FormatDate(now));
  }
  tx.Commit();
}

// A settlement still running is given the stop's grace, then rolled back: it must not
// outlive the database it works on.
void CDBAccess::CloseDatabase() {
  StopSettlement(std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.stopGraceMs));
  m_readers.Close();
  std::lock_guard<std::mutex> lock(m_csDatabase);
  std::lock_guard<std::mutex> archives(m_archivesMutex);
  m_archives.clear();
  m_archiveKeys.clear();
  m_current.Close();
}

void CDBAccess::StopSettlement(std::chrono::steady_clock::time_point graceEnd) {
  if (m_stopSettlement) m_stopSettlement(graceEnd);
}

void CDBAccess::InterruptWork() {
  std::lock_guard<std::mutex> lock(m_archivesMutex);
  m_workInterrupted = true;
  m_current.Interrupt();
  m_readers.Interrupt();
  for (auto& [year, archive] : m_archives) archive->Interrupt();
}

int CDBAccess::IsCurrentYear(store::Database& db, const std::string& year) {
  store::CRecordReader r;
  r.Open(db, "select IsCurrent from Years where TheYear=?", year);
  if (r.RecordCount() != 1) return 1;
  return r.GetInt("IsCurrent") == 1 ? 1 : 0;
}

bool CDBAccess::IsClosedYear(store::Database& db, const std::string& year) {
  return text::IsDigits(year, 4) && IsCurrentYear(db, year) == 0;
}

std::string CDBAccess::AttachClosedYear(store::Database& db, const std::string& year) {
  if (!IsClosedYear(year)) return "";
  const std::string path = ArchivePath(year);
  // A selector naming the year has put the request on the archive's own connection, whose
  // main schema is that year already. A second copy of the file on the same connection
  // would wait on its own lock for the whole busy time-out at the transaction's begin.
  if (IsSameFile(db.path(), path)) return "";
  const std::string alias = "y" + year;
  const std::string existing = ExistingArchivePath(year);
  // With its derived key, kept while the database is open: keyed with the passphrase, each
  // attach derived it again under the writers' lock (45-106 ms of a closed year's reversal
  // on a busy machine), and every save waited for it.
  std::shared_ptr<const store::FileKey>& key = m_archiveKeys[year];
  key = store::FileKey::Of(existing, m_settings.dbPassword);
  if (key)
    db.Attach(existing, alias, key->text());
  else
    db.Attach(existing, alias, m_settings.dbPassword);
  return alias;
}

std::string CDBAccess::ExistingArchivePath(const std::string& year) const {
  std::string path = ArchivePath(year);
  if (!FileExists(path)) ThrowMissingArchive(year);
  std::lock_guard<std::mutex> lock(m_archivesMutex);
  const auto refused = m_refusedArchives.find(year);
  if (refused == m_refusedArchives.end()) return path;
  struct stat st {};
  const RefusedArchive& r = refused->second;
  if (::stat((path + "-journal").c_str(), &st) == 0 && static_cast<std::uintmax_t>(st.st_dev) == r.device &&
      static_cast<std::uintmax_t>(st.st_ino) == r.inode && static_cast<std::uintmax_t>(st.st_size) == r.size)
    throw store::DbError(r.code, sqlite3_errstr(r.code), r.said);
  return path;
}

store::Database& CDBAccess::current() {
  if (SnapshotReaders::Lease::HeldByThisThread())
    throw std::logic_error("the writer's connection was reached from a read snapshot, without the database lock");
  return m_current;
}

std::string CDBAccess::ArchivePath(const std::string& year) const { return m_settings.dataDir + "/" + year + ".db"; }

std::string CDBAccess::CurrentPath() const { return m_settings.dataDir + "/Current.db"; }

store::Database& CDBAccess::SelectDatabase(const std::string& dataSet, std::string& selectedYear) {
  selectedYear.clear();
  if (!IsClosedYear(dataSet)) return m_current;
  auto found = m_archives.find(dataSet);
  if (found == m_archives.end()) {
    const std::string path = ExistingArchivePath(dataSet);
    auto archive = std::make_unique<store::Database>();
    archive->Open(path, m_settings.dbPassword, false);
    // Only requests that read come here (a writing one with this selector is refused before
    // it): a handler missing from the writing list fails instead of changing a closed year.
    archive->ExecScript("PRAGMA query_only=ON");
    std::lock_guard<std::mutex> lock(m_archivesMutex);
    if (m_workInterrupted) archive->Interrupt();
    found = m_archives.emplace(dataSet, std::move(archive)).first;
  }
  selectedYear = dataSet;
  return *found->second;
}

void CDBAccess::SetFaultSink(std::function<void(const std::string& text)> sink) {
  std::lock_guard<std::mutex> lock(m_faultMutex);
  m_faultSink = std::move(sink);
}

void CDBAccess::ReportFault(const std::string& text) {
  std::lock_guard<std::mutex> lock(m_faultMutex);
  std::fprintf(stderr, "kestrune: %s\n", text.c_str());
  if (m_faultSink) m_faultSink(text);
}

// Aloud, because the clients of those requests were told nothing: whoever looks into their
// books after a stop learns why a save may be there that its client did not see confirmed.
// Never throws: the requests are left unanswered whether or not it could be said.
void CDBAccess::SayCommitInDoubt(const store::DbError& e, std::size_t requests) {
  try {
    SayCommitInDoubt(e, std::to_string(requests) +
                            " request(s) closed without an answer, their clients to look before saving again");
  } catch (...) {
  }
}

void CDBAccess::SayCommitInDoubt(const store::DbError& e, const std::string& told) {
  try {
    ReportFault("a commit of " + CurrentPath() + " failed (" + e.what() +
                ") and may yet be found by the next start: " + told);
  } catch (...) {
  }
}

// Only a write puts the file back on the log: a query that waited for the readers meanwhile
// could wait for ever. It takes the serial road instead, whose group tries the return.
void CDBAccess::KeepReadersShutOffTheLog(SnapshotReaders::ShutHold hold) {
  if (!m_offTheLog)
    ReportFault(
        "Current.db stays on the rollback journal after a commit over two files; queries wait for the database lock until it is back on the write-ahead log");
  hold.SendQueriesToTheSerialRoad();
  m_offTheLog = std::move(hold);
}

void CDBAccess::ReturnToTheLog() {
  if (!m_offTheLog) return;
  try {
    m_current.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
    m_offTheLog = {};
  } catch (const store::DbError&) {
    // Tried again at the next request.
  }
}

void CDBAccess::SetNoticeSink(std::function<void(int)> sink) {
  std::lock_guard<std::mutex> lock(m_noticeMutex);
  m_noticeSink = std::move(sink);
}

void CDBAccess::PostNotice(int code) { PostNotices(std::span<const int>(&code, 1)); }

// Under one hold of the notice lock, so that the codes of one request reach the sink in
// their order and never interleaved with another request's.
void CDBAccess::PostNotices(std::span<const int> codes) {
  std::lock_guard<std::mutex> lock(m_noticeMutex);
  if (!m_noticeSink) return;
  for (int code : codes) m_noticeSink(code);
}

}  // namespace velk::server
