// Checkpoints of a database on the write-ahead log, run beside its connection instead of
// inside its commits. SQLite's own automatic checkpoint runs in the commit that finds the
// log long (every thousand pages): that commit then copies the log into the file and syncs
// it before it returns, a request waiting for work that is not its own. Here the commit
// only tells the checkpointer the log's length (SQLite's hook after each commit); a thread
// of its own, with a connection of its own on the same file and key, copies the log back
// (a passive checkpoint: it never waits for the writer nor holds it up), and SQLite starts
// the log from its beginning at the next commit after a complete one.
//
// The checkpointer's connection is a second one on the file: a connection that must leave
// the log (a switch of journal mode needs the file to itself) stops it first, which closes
// that connection.
//
// A checkpoint that fails (its connection cannot be opened, or the copy fails) leaves the log
// growing until a later one succeeds: each failure is told to the owner's fault sink, in
// words without the key.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace velk::store::detail {

class WalCheckpointer {
 public:
  // Log length (pages) from which a checkpoint is run: SQLite's own default.
  static constexpr int kCheckpointFromPages = 1000;

  // Told each failed checkpoint, on the checkpointer's thread.
  using FaultSink = std::function<void(const std::string& text)>;

  // Takes over the checkpoints of `db` (on the write-ahead log): its automatic checkpoint
  // is turned off and its commits report to this object. The thread opens its connection
  // to path with key and page size when it first has work.
  WalCheckpointer(sqlite3* db, std::string path, std::string key, int pageSize, FaultSink onFault = {});
  ~WalCheckpointer();  // hands the checkpoints back to `db` and ends the thread
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Checkpoints run so far (complete or not), for tests.
  int checkpoints() const;

 private:
  static int LogCommitted(void* self, sqlite3*, const char*, int pages);
  void Run();
  bool CheckpointOnce();
  void Fault(const char* what, int rc, const std::string& detail);

  sqlite3* db_;
  const std::string path_, key_;
  const int pageSize_;
  const FaultSink onFault_;
  sqlite3* own_ = nullptr;  // the thread's connection
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false, stopping_ = false;
  int checkpoints_ = 0;
  bool faulted_ = false;  // told once; told again only after a checkpoint has run since
  std::thread thread_;
};

}  // namespace velk::store::detail
