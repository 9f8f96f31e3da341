// The built `kestrune --headless` as a separate process, for tests that must run the program
// users run: its own temporary working folder with a kestrune.ini, ports the kernel chose,
// people given a login with `kestrune admin` (which works only while no server runs on the
// folder), started and stopped by SIGTERM as a service manager would, or killed.
//
//   KestruneProcess server;                        // a folder, nothing running yet
//   ASSERT_TRUE(server.AddAdministrator("admin", "pw"));
//   ASSERT_TRUE(server.Start()) << server.Output();
//   ServerSession admin = server.Session("admin", "pw", '4');
//   ASSERT_EQ(admin.Login(), 1);
//   ...
//   EXPECT_EQ(server.Stop(), 0);                   // SIGTERM, a clean end
//
// The first start writes two free loopback ports into kestrune.ini (another pair when another
// test took one meanwhile); a restart (Start after Stop or Kill) serves on the same ports.
// Start waits for the line the server prints once it listens. The folder is removed with
// the object; a server still running is killed first.
// The process runs on the system clock, or on one the test pinned (PinClock: a library of the
// tests preloaded into it starts its wall clock at the moment given, to run on from there):
//
//   server.PinClock(clock::At(2024, 3, 4));        // then Start, and later Stop,
//   server.PinClock(clock::At(2024, 3, 5));        // Start: the next morning
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "server/testing/child_process.h"
#include "server/testing/server_session.h"

namespace velk::testing {

// The kestrune built with the tests (a compile definition; CMake builds it before them).
std::string KestruneBinary();
// Today ("YYYY-MM-DD") by the system clock, which a kestrune process reads: a test may have
// pinned its own clock elsewhere.
std::string SystemToday();
// The day before: books established on it leave room to advance the financial day to today.
std::string SystemYesterday();

class KestruneProcess {
 public:
  explicit KestruneProcess(std::string binary = KestruneBinary());
  ~KestruneProcess();
  KestruneProcess(const KestruneProcess&) = delete;
  KestruneProcess& operator=(const KestruneProcess&) = delete;

  const std::string& workDir() const { return workDir_; }
  std::string dataDir() const { return workDir_ + "/data"; }
  // From the next start (and `kestrune admin` run) on, the process's wall clock starts at `at`
  // and runs on at the real pace; a DateTime without a year gives the system clock back.
  void PinClock(const clock::DateTime& at) { pinnedAt_ = at; }
  // The pinned date, or the system's today ("YYYY-MM-DD").
  std::string Today() const;

  // A key of kestrune.ini's [Server] besides the ports (DataDir is "data" unless set here),
  // written at once and kept when the first start writes the ports it chose.
  void SetSetting(const std::string& key, const std::string& value);

  // The next starts run with a preload that kills the process with SIGKILL right after the
  // write-th write of a checkpoint into Current.db, counted from the start of the process:
  // from its first write of the log (its own checkpoints), or with inTheStart from the start
  // (its recovery of a log that a kill left counted too). 0: none.
  void KillInsideACheckpoint(int write, bool inTheStart = false);
  // Whether the latest start's process ended so.
  bool KilledInsideACheckpoint() const;
  // The next starts run with a preload under which every fsync and fdatasync of a file (or
  // folder) whose path ends with `of` fails with EIO while the file `whileExists` exists: a
  // disk that refuses a flush from the moment the test makes that file. Empty `of`: none.
  void FailSyncs(const std::string& of, const std::string& whileExists);
  // The next starts run with a preload under which the files of the data folder may grow by
  // `room` bytes more in all while the file `whileExists` exists, as on a full file system:
  // a write past that room is cut short, and the rest refused with ENOSPC. Negative: none.
  void FillTheDisk(long long room, const std::string& whileExists);
  // From the next start and `kestrune admin` run on, every read of the file at path (absolute)
  // that covers the byte at offset fails with EIO, as a disk fails a sector (a preload); a
  // negative offset: none.
  void FailReadsOf(const std::string& path, long long offset);
  // From the next start and `kestrune admin` run on, every read of the file at path (absolute)
  // fails with EIO once `reads` of its reads have passed in that process, as a disk that fails
  // in the midst of a start (a preload); a negative count: none.
  void FailReadsOfAfter(const std::string& path, long long reads);
  // From the next start and `kestrune admin` run on, the process's temporary folder ($TMPDIR)
  // is `folder`.
  void SetTemporaryFolder(const std::string& folder) { temporaryFolder_ = folder; }
  // From the next start and `kestrune admin` run on, the folder takes nothing (a preload): as a
  // file system that is full with ENOSPC, its room read as none free; as one mounted read-only
  // with EROFS. Making a file or folder in it, or opening one there to write, fails so. 0: it
  // takes what it is given again.
  void RefuseWritesIn(const std::string& folder, int error);
  // From the next start and `kestrune admin` run on, the room of the folder's file system reads
  // as none free (a preload), although what is written there is written.
  void SayNoRoomIn(const std::string& folder);

  // `kestrune admin <args>` in the folder; `input` is its standard input (first line the
  // management password, empty on a new database). Fails while the server runs.
  ProgramRun Admin(const std::vector<std::string>& args, const std::string& input = "\n");
  // A new employee (男) who joins the administrators with the password; false with the
  // command's error output in lastError() when a step is refused.
  bool AddAdministrator(const std::string& name, const std::string& password);

  // Starts `kestrune --headless` and waits until it serves requests (bounded); false with
  // the reason in lastError() (the server's output in Output()).
  bool Start(std::chrono::milliseconds bound = std::chrono::seconds(30));
  // SIGTERM and the wait: the exit status (0 a clean stop), -1 when it had to be killed.
  int Stop(std::chrono::milliseconds bound = std::chrono::seconds(30));
  // Ends it by the signal (SIGKILL: a crash, no shutdown) and reaps it; the exit status.
  int Kill(int signal);
  bool Running();
  pid_t pid() const { return child_.pid(); }

  std::uint16_t requestPort() const { return requestPort_; }
  std::uint16_t notifyPort() const { return notifyPort_; }
  // Standard output and error of the latest start (request monitor, status lines, "stopped").
  std::string Output() const;
  const std::string& lastError() const { return lastError_; }

  // A session of the user on this server (not signed in yet).
  ServerSession Session(const std::string& userName, const std::string& password, char clientKind = '5') const;
  // Signs in as the opening-accounts client and establishes the accounts on Today() with no
  // opening balances (50202); false with the server's message in lastError().
  bool EstablishAccounts(const std::string& userName, const std::string& password);

 private:
  void WriteSettings();
  // The failing-reads preload's environment for the file at path, with its one setting.
  void FailReads(const std::string& path, const std::string& setting);
  ChildOptions Options() const;  // the folder and, while pinned, the clock
  void PickFreePorts();
  bool StartOnce(std::chrono::milliseconds bound);
  bool Serving() const;
  std::string binary_;
  std::string workDir_;
  std::map<std::string, std::string> settings_{{"DataDir", "data"}};
  std::vector<std::string> killInsideACheckpoint_;  // the preload's environment; empty: none
  std::vector<std::string> failSyncs_;              // the same
  std::vector<std::string> failReads_;              // the same
  std::vector<std::string> fullDisk_;               // the same
  std::map<std::string, int> refusedFolders_;       // RefuseWritesIn's, by canonical path
  std::vector<std::string> roomlessFolders_;        // SayNoRoomIn's, the same
  std::string temporaryFolder_;                     // empty: the test's own
  std::uint16_t requestPort_ = 0;
  std::uint16_t notifyPort_ = 0;
  clock::DateTime pinnedAt_;  // year 0: the system clock
  ChildProcess child_;
  std::string lastError_;
};

}  // namespace velk::testing
