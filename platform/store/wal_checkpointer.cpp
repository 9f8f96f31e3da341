// WalCheckpointer: see wal_checkpointer.h.
#define SQLITE_HAS_CODEC 1  // exposes sqlite3_key in the SQLCipher header
#include "platform/store/wal_checkpointer.h"

#include <sqlcipher/sqlite3.h>

#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "platform/store/page_size_file.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velk::store::detail {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// A connection for checkpoints only, keyed with keying (the passphrase or the file's raw
// key), or null with the failure in rc and detail. The schema read proves the key.
sqlite3* OpenKeyedWith(const std::string& path, std::string_view keying, int pageSize, int& rc, std::string& detail) {
  sqlite3* db = nullptr;
  rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_key(db, keying.data(), static_cast<int>(keying.size()));
  if (rc == SQLITE_OK && pageSize != kDefaultPageSize)
    rc = sqlite3_exec(db, CipherPageSizePragma(pageSize).c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) return db;
  detail = db ? sqlite3_errmsg(db) : "";
  sqlite3_close_v2(db);
  return nullptr;
}

// With the key the file's readers share when there is one (file_key.h), else with the
// passphrase, as the owner's connection was.
sqlite3* OpenForCheckpoints(const std::string& path, const std::string& key, int pageSize, int& rc,
                            std::string& detail) {
  if (std::shared_ptr<const FileKey> derived = FileKey::Of(path, key)) {
    if (sqlite3* db = OpenKeyedWith(path, derived->text(), pageSize, rc, detail)) return db;
  }
  return OpenKeyedWith(path, key, pageSize, rc, detail);
}

}  // namespace

WalCheckpointer::WalCheckpointer(sqlite3* db, std::string path, std::string key, int pageSize, FaultSink onFault)
    : db_(db), path_(std::move(path)), key_(std::move(key)), pageSize_(pageSize), onFault_(std::move(onFault)) {
  thread_ = std::thread([this] { Run(); });
  sqlite3_wal_hook(db_, &WalCheckpointer::LogCommitted, this);
}

WalCheckpointer::~WalCheckpointer() {
  sqlite3_wal_autocheckpoint(db_, kCheckpointFromPages);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

int WalCheckpointer::checkpoints() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return checkpoints_;
}

// In the committing thread, right after the commit: only a note and a wake-up.
int WalCheckpointer::LogCommitted(void* self, sqlite3*, const char*, int pages) {
  if (pages < kCheckpointFromPages) return SQLITE_OK;
  auto* checkpointer = static_cast<WalCheckpointer*>(self);
  {
    std::lock_guard<std::mutex> lock(checkpointer->mutex_);
    checkpointer->due_ = true;
  }
  checkpointer->wake_.notify_one();
  return SQLITE_OK;
}

void WalCheckpointer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) break;
    due_ = false;
    lock.unlock();
    const bool ran = CheckpointOnce();
    lock.lock();
    if (ran) ++checkpoints_;
  }
  lock.unlock();
  if (own_) sqlite3_close_v2(own_);
  own_ = nullptr;
}

// A connection that cannot be opened now is tried again at the next long log; the log
// meanwhile only grows, nothing is lost, and the owner is told.
bool WalCheckpointer::CheckpointOnce() {
  if (!own_) {
    int rc = SQLITE_OK;
    std::string detail;
    own_ = OpenForCheckpoints(path_, key_, pageSize_, rc, detail);
    if (!own_) {
      Fault("cannot be opened", rc, detail);
      return false;
    }
  }
  int logPages = 0, copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(own_, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
  if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
    faulted_ = false;
    return true;
  }
  Fault("failed", rc, sqlite3_errmsg(own_));
  return false;
}

// Once a long log wakes the checkpointer at every commit: a fault that lasts is told once,
// not at each commit, until a checkpoint has run again.
void WalCheckpointer::Fault(const char* what, int rc, const std::string& detail) {
  if (!onFault_ || faulted_) return;
  faulted_ = true;
  onFault_("the checkpoint of " + path_ + " " + what + ": " + sqlite3_errstr(rc) +
           (detail.empty() ? "" : " (" + detail + ")") + "; its write-ahead log grows until a checkpoint succeeds");
}

}  // namespace velk::store::detail
