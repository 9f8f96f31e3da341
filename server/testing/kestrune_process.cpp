// See kestrune_process.h.
#include "server/testing/kestrune_process.h"

#include <signal.h>

#include <cerrno>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/clock/clock.h"
#include "platform/net/socket.h"
#include "server/core/server_status.h"
#include "server/testing/books_builder.h"
#include "server/testing/free_ports.h"
#include "server/testing/temp_folder.h"

#if !defined(VELK_KESTRUNE_BINARY) || !defined(VELK_CHECKPOINT_KILL) || !defined(VELK_PINNED_CLOCK) || \
    !defined(VELK_FAILING_SYNC) || !defined(VELK_FAILING_READS) || !defined(VELK_FULL_DISK) ||         \
    !defined(VELK_REFUSED_FOLDERS)
#error \
    "CMake gives the paths of the built kestrune and its preloads as VELK_KESTRUNE_BINARY, VELK_CHECKPOINT_KILL, VELK_PINNED_CLOCK, VELK_FAILING_SYNC, VELK_FAILING_READS, VELK_FULL_DISK, VELK_REFUSED_FOLDERS"
#endif

namespace velk::testing {
namespace {

using namespace std::chrono_literals;

// Both outputs land in the work folder. Output reads them in this order, and Serving searches only
// the first.
constexpr const char* kOutFile = "kestrune.out";
constexpr const char* kErrFile = "kestrune.err";
constexpr const char* kCheckpointKillMark = "checkpoint-kill";  // left by the preload before its kill

// Adds a change to a child's environment; preloads named by two changes are both loaded.
void AddToEnvironment(std::vector<std::string>& env, const std::string& change) {
  // Only LD_PRELOAD is merged: with "LD_PRELOAD=a.so" in env, the change "LD_PRELOAD=b.so" makes
  // it "LD_PRELOAD=a.so b.so". Any other change is appended as it is, even when its name is
  // already there.
  constexpr std::string_view kPreload = "LD_PRELOAD=";
  if (change.starts_with(kPreload)) {
    for (std::string& e : env) {
      if (!e.starts_with(kPreload)) continue;
      e += " " + change.substr(kPreload.size());
      return;
    }
  }
  env.push_back(change);
}

// The path as the preloads compare it: canonical, as realpath gives it and /proc reads it back
// for a descriptor (no symbolic link in it, a temporary folder reached through one included);
// as given when it cannot be made so.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

}  // namespace

// The local date as YYYY-MM-DD, read from the machine's real clock, never the pinned one.
std::string SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

// Computed from SystemToday's text, so month and year ends are handled by AddDays.
std::string SystemYesterday() {
  clock::DateTime today;
  clock::ParseDate(SystemToday(), today);
  return clock::FormatDate(clock::AddDays(today, -1));
}

std::string KestruneBinary() { return VELK_KESTRUNE_BINARY; }

// Each process gets a temporary folder of its own, and kestrune.ini is written at once with the
// ports as they stand, before any are chosen.
KestruneProcess::KestruneProcess(std::string binary)
    : binary_(std::move(binary)), workDir_(MakeTempFolder("velk-kestrune")) {
  WriteSettings();
}

// A server still running is killed with no clean stop; the folder and all it holds are then
// removed, and a failure to remove them is ignored.
KestruneProcess::~KestruneProcess() {
  if (Running()) Kill(SIGKILL);
  std::error_code ec;
  std::filesystem::remove_all(workDir_, ec);
}

// Rewrites the whole file each time, so it holds the current ports and every setting made so far,
// all under [Server].
void KestruneProcess::WriteSettings() {
  std::ofstream ini(workDir_ + "/kestrune.ini");
  ini << "[Server]\nRequestPort=" << requestPort_ << "\nNotifyPort=" << notifyPort_ << "\n";
  for (const auto& [key, value] : settings_) ini << key << "=" << value << "\n";
}

// Takes effect at the next start; a server already running is not told.
void KestruneProcess::SetSetting(const std::string& key, const std::string& value) {
  settings_[key] = value;
  WriteSettings();
}

// Each call replaces the last; a write of 0 or less leaves it disarmed. These changes are added
// only in StartOnce, so admin runs never carry them.
void KestruneProcess::KillInsideACheckpoint(int write, bool inTheStart) {
  killInsideACheckpoint_.clear();
  if (write <= 0) return;
  killInsideACheckpoint_ = {std::string("LD_PRELOAD=") + VELK_CHECKPOINT_KILL,
                            "VELK_KILL_AT_CHECKPOINT_WRITE=" + std::to_string(write),
                            std::string("VELK_KILL_IN_THE_START=") + (inTheStart ? "1" : "0")};
}

// An empty of disarms it; like the kill, it reaches only the server started by StartOnce.
void KestruneProcess::FailSyncs(const std::string& of, const std::string& whileExists) {
  failSyncs_.clear();
  if (of.empty()) return;
  failSyncs_ = {std::string("LD_PRELOAD=") + VELK_FAILING_SYNC, "VELK_FAIL_SYNC_OF=" + of,
                "VELK_FAIL_SYNC_WHILE=" + whileExists};
}

// Both forms clear first, so the last call wins, and a negative offset or count disarms. The path
// is made canonical to match the path the preload reads back from /proc.
void KestruneProcess::FailReadsOf(const std::string& path, long long offset) {
  failReads_.clear();
  if (offset >= 0) FailReads(path, "VELK_FAIL_READS_AT=" + std::to_string(offset));
}

void KestruneProcess::FailReadsOfAfter(const std::string& path, long long reads) {
  failReads_.clear();
  if (reads >= 0) FailReads(path, "VELK_FAIL_READS_AFTER=" + std::to_string(reads));
}

void KestruneProcess::FailReads(const std::string& path, const std::string& setting) {
  failReads_ = {std::string("LD_PRELOAD=") + VELK_FAILING_READS, "VELK_FAIL_READS_OF=" + Canonical(path), setting};
}

// A negative room disarms it; 0 arms it with no room at all. The data folder is made canonical
// because the preload compares it with the /proc path of each descriptor written.
void KestruneProcess::FillTheDisk(long long room, const std::string& whileExists) {
  fullDisk_.clear();
  if (room < 0) return;
  fullDisk_ = {std::string("LD_PRELOAD=") + VELK_FULL_DISK, "VELK_FULL_DISK_UNDER=" + Canonical(dataDir()),
               "VELK_FULL_DISK_WHILE=" + whileExists, "VELK_FULL_DISK_ROOM=" + std::to_string(room)};
}

namespace {

// "<folder>=<value>" for each, separated by ';', as the preload reads its settings.
template <class Folders, class Value>
std::string FolderSetting(const Folders& folders, Value value) {
  // With folders "/a" and "/b" and a value giving "/a=n" and "/b=n", the result is "/a=n;/b=n"; no
  // folders give an empty string.
  std::string setting;
  for (const auto& folder : folders) setting += (setting.empty() ? "" : ";") + value(folder);
  return setting;
}

}  // namespace

// An error of 0 lifts the refusal for the folder; any other error replaces the one given before.
void KestruneProcess::RefuseWritesIn(const std::string& folder, int error) {
  if (error == 0)
    refusedFolders_.erase(Canonical(folder));
  else
    refusedFolders_[Canonical(folder)] = error;
}

// Appended on each call; Options gives each folder ENOSPC as its error.
void KestruneProcess::SayNoRoomIn(const std::string& folder) { roomlessFolders_.push_back(Canonical(folder)); }

// StartOnce removes the mark before each start, so it tells only of the latest run.
bool KestruneProcess::KilledInsideACheckpoint() const {
  return std::filesystem::exists(workDir_ + "/" + kCheckpointKillMark);
}

// A year of 0 means nothing is pinned; then the machine's date is used.
std::string KestruneProcess::Today() const {
  return pinnedAt_.year != 0 ? clock::FormatDate(pinnedAt_) : SystemToday();
}

// The folder, the failing reads, the temporary folder and the folders that refuse writes, and
// the pinned moment as the C library's clock counts it:
// seconds since the epoch, of the local time the process reads.
ChildOptions KestruneProcess::Options() const {
  // Options also serves Admin, so admin runs get the failing reads, the refused folders, the
  // temporary folder and the pinned clock, but not the kill, sync or disk preloads that StartOnce
  // adds.
  ChildOptions options;
  options.workDir = workDir_;
  for (const std::string& change : failReads_) AddToEnvironment(options.env, change);
  if (!temporaryFolder_.empty()) options.env.push_back("TMPDIR=" + temporaryFolder_);
  // Both settings are written whenever either list has a folder, so one of them may be empty.
  if (!refusedFolders_.empty() || !roomlessFolders_.empty()) {
    AddToEnvironment(options.env, std::string("LD_PRELOAD=") + VELK_REFUSED_FOLDERS);
    AddToEnvironment(options.env, "VELK_REFUSE_WRITES_IN=" + FolderSetting(refusedFolders_, [](const auto& refused) {
                                    return refused.first + "=" + std::to_string(refused.second);
                                  }));
    AddToEnvironment(options.env, "VELK_SAY_NO_ROOM_IN=" + FolderSetting(roomlessFolders_, [](const std::string& f) {
                                    return f + "=" + std::to_string(ENOSPC);
                                  }));
  }
  if (pinnedAt_.year == 0) return options;
  std::tm local{};
  local.tm_year = pinnedAt_.year - 1900;
  local.tm_mon = pinnedAt_.month - 1;
  local.tm_mday = pinnedAt_.day;
  local.tm_hour = pinnedAt_.hour;
  local.tm_min = pinnedAt_.minute;
  local.tm_sec = pinnedAt_.second;
  // -1 lets mktime decide whether summer time applies at that moment, so the fields read back as
  // the same local time.
  local.tm_isdst = -1;
  for (const std::string& change : {std::string("LD_PRELOAD=") + VELK_PINNED_CLOCK,
                                    "VELK_PINNED_CLOCK=" + std::to_string(static_cast<long long>(std::mktime(&local)))})
    AddToEnvironment(options.env, change);
  return options;
}

// Runs "binary admin args..." in the work folder to its end, with input as its standard input.
ProgramRun KestruneProcess::Admin(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv{binary_, "admin"};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildOptions options = Options();
  options.input = input;
  return RunProgram(argv, options);
}

bool KestruneProcess::AddAdministrator(const std::string& name, const std::string& password) {
  // The steps run in order, each after the previous one has ended; the first nonzero exit stops
  // the rest and leaves its command, status and error output in lastError_.
  const std::vector<std::pair<std::vector<std::string>, std::string>> steps = {
      {{"add-employee", name, "男"}, "\n"},
      {{"grant-admin", name}, "\n"},
      {{"set-password", name}, "\n" + password + "\n"},
  };
  for (const auto& [args, input] : steps) {
    const ProgramRun run = Admin(args, input);
    if (run.exitStatus != 0) {
      lastError_ = "kestrune admin " + args[0] + " ended with " + std::to_string(run.exitStatus) + ": " + run.err;
      return false;
    }
  }
  return true;
}

bool KestruneProcess::Start(std::chrono::milliseconds bound) {
  if (Running()) {
    lastError_ = "already running";
    return false;
  }
  // Ports found free may be taken by another test before the server binds them: then the
  // first start tries again on others. A restart keeps its ports, which its clients know.
  const bool choosePorts = requestPort_ == 0;
  // Up to five tries (attempts 0 to 4), made only when ports are being chosen and the output says
  // a listener could not be opened; any other failure ends at once.
  for (int attempt = 0;; ++attempt) {
    if (choosePorts) PickFreePorts();
    if (StartOnce(bound)) return true;
    if (!choosePorts || attempt == 4 || Output().find("cannot listen") == std::string::npos) {
      // Set back to 0 so that the next Start chooses ports again rather than keeping the ones that
      // failed.
      if (choosePorts) requestPort_ = notifyPort_ = 0;
      return false;
    }
  }
}

void KestruneProcess::PickFreePorts() {
  const ServerPorts ports = FreeServerPorts();
  requestPort_ = ports.request;
  notifyPort_ = ports.notify;
  // The ini is rewritten so the child reads the new ports.
  WriteSettings();
}

bool KestruneProcess::StartOnce(std::chrono::milliseconds bound) {
  ChildOptions options = Options();
  options.outFile = workDir_ + "/" + kOutFile;
  options.errFile = workDir_ + "/" + kErrFile;
  // Headless whatever display the test has; the child must not take the offscreen platform
  // of the widget tests for a hint either.
  options.env.insert(options.env.end(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  // Added after Options' changes, so an LD_PRELOAD here is merged with any earlier one.
  for (const std::string& change : killInsideACheckpoint_) AddToEnvironment(options.env, change);
  for (const std::string& change : failSyncs_) AddToEnvironment(options.env, change);
  for (const std::string& change : fullDisk_) AddToEnvironment(options.env, change);
  std::error_code ec;
  // Removed before each start so a mark left by an earlier run is not taken for this one's.
  std::filesystem::remove(workDir_ + "/" + kCheckpointKillMark, ec);
  child_ = ChildProcess({binary_, "--headless"}, options);
  if (!child_.valid()) {
    lastError_ = child_.error();
    return false;
  }
  // Polls the output file every 5 ms; a child that ends first and a missed deadline are reported
  // apart.
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!Serving()) {
    if (!child_.Running()) {
      lastError_ = "kestrune ended with " + std::to_string(*child_.status()) + " before serving";
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) {
      lastError_ = "kestrune did not serve in time";
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The serving line (server/core/server_status.h) is written once both listeners are open.
bool KestruneProcess::Serving() const {
  // The port must be followed by the full-width comma: looking for port 80 finds "80，", which a
  // line for port 8080 does not hold.
  return ReadTextFile(workDir_ + "/" + kOutFile).find(server::kServingLineHead + std::to_string(requestPort_) + "，") !=
         std::string::npos;
}

int KestruneProcess::Stop(std::chrono::milliseconds bound) {
  // -1 when the child has not ended within bound.
  const std::optional<ExitStatus> st = child_.Terminate(bound);
  return st ? *st : -1;
}

int KestruneProcess::Kill(int signal) {
  child_.Signal(signal);
  // Waits up to 30 s after the signal, and gives -1 if the child has not ended by then.
  const std::optional<ExitStatus> st = child_.WaitFor(30s);
  return st ? *st : -1;
}

bool KestruneProcess::Running() { return child_.Running(); }

// Standard output, then error output, as the files stand at the call.
std::string KestruneProcess::Output() const {
  return ReadTextFile(workDir_ + "/" + kOutFile) + ReadTextFile(workDir_ + "/" + kErrFile);
}

ServerSession KestruneProcess::Session(const std::string& userName, const std::string& password,
                                       char clientKind) const {
  // Uses the request port as it is now, so a session made before Start has chosen ports gets 0.
  return ServerSession(requestPort_, userName, password, clientKind);
}

bool KestruneProcess::EstablishAccounts(const std::string& userName, const std::string& password) {
  ServerSession opening = Session(userName, password, '4');
  if (opening.Login() != 1) {
    lastError_ = "login: " + opening.lastMessage();
    return false;
  }
  // Dated Today(), which is the pinned date when one is set.
  const RawAnswer a = EstablishAccountsOn(opening, Today());
  // Success needs both a whole answer and status 0; otherwise lastError_ gets the answer's message
  // or "no whole answer".
  if (a.ok && a.status == 0) return true;
  lastError_ = "50202: " + (a.ok ? a.Message() : std::string("no whole answer"));
  return false;
}

}  // namespace velk::testing
