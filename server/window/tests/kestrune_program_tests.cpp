// The kestrune program itself, started as a separate process in a temporary working folder
// with its own kestrune.ini: a stop signal ends it (cleanly, exit code 0) even while
// requests run, a notification client is registered, a peer sits on its challenge and a
// request header is half sent; headless and with its window (offscreen). A second server
// on the same data folder is refused at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/testing/free_ports.h"
#include "server/window/tests/window_fixture.h"

extern char** environ;

namespace velk::server::testing {
namespace {

using namespace std::chrono_literals;

// What every start with the built-in key says on standard error.
const std::string kWarning =
    "kestrune: 数据库使用的是系统内置的密钥（每一份程序都相同）：请在建立数据库之前，在kestrune.ini中设置数据库密钥("
    "DbPassword)！已经建立的数据库始终使用建立它时的密钥：为它设置DbPassword，服务器将打不开它而拒绝启动，所以已有的数据库"
    "只能继续使用内置密钥。\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class KestruneProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir + "/kestrune.ini") << "[Server]\nRequestPort=" << requestPort << "\nNotifyPort=" << notifyPort
                                         << "\nDataDir=data\n";
  }
  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(dir);
  }

  // Starts kestrune in the folder; its standard output and error go to <name>.out/.err, or
  // its standard output to stdoutFd when one is given. Its environment is the test's with
  // QT_QPA_PLATFORM=offscreen, then `env`: NAME=value sets, a bare NAME removes.
  pid_t Start(const std::vector<std::string>& args, const std::string& name, int stdoutFd = -1,
              const std::vector<std::string>& env = {}) {
    std::vector<std::string> argStore = {KESTRUNE_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> changes = {"QT_QPA_PLATFORM=offscreen"};
    changes.insert(changes.end(), env.begin(), env.end());
    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) envStore.push_back(*e);
    for (const std::string& change : changes) {
      const std::string name = change.substr(0, change.find('='));
      std::erase_if(envStore, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
      if (change.find('=') != std::string::npos) envStore.push_back(change);
    }
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int out = stdoutFd >= 0
                        ? ::dup(stdoutFd)
                        : ::open((dir + "/" + name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open((dir + "/" + name + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      // A test that crashes or is killed by its time limit takes its servers with it.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(126);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(out);
    ::close(err);
    if (pid > 0) started.push_back(pid);
    return pid;
  }

  // The exit status once the process has ended within the bound, else -1.
  int WaitForExit(pid_t pid, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(started, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

  velk::testing::RawAnswer Request() {
    return velk::testing::RawRequest(requestPort, velk::testing::ClientHeader(90241, "admin", ""), {}, 5000);
  }

  bool Serving() {
    for (int i = 0; i < 300; ++i) {
      if (Request().ok) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Stops a server started with Start (SIGTERM); its exit status.
  int StopServer(pid_t pid) {
    ::kill(pid, SIGTERM);
    return WaitForExit(pid, std::chrono::seconds(10));
  }

  std::string dir = velk::testing::MakeTempFolder("velk-window");
  velk::testing::ServerPorts ports = velk::testing::FreeServerPorts();
  std::uint16_t requestPort = ports.request;
  std::uint16_t notifyPort = ports.notify;
  std::vector<pid_t> started;
};

// A server that hangs on SIGTERM is killed by its supervisor without closing its database;
// one that dies on a busy channel takes its clients with it.
TEST_F(KestruneProgramTest, StopSignalEndsTheServerWithWorkUnderWay) {
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    const std::string name = headless ? "headless" : "window";
    const pid_t pid = Start(headless ? std::vector<std::string>{"--headless"} : std::vector<std::string>{}, name);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Serving()) << ReadFile(dir + "/" + name + ".err");

    net::Socket registered, silent, half;
    ASSERT_TRUE(RegisterNotifyClient(notifyPort, registered));
    ASSERT_EQ(net::Socket::Connect("127.0.0.1", notifyPort, 2000, silent), net::IoStatus::Ok);
    ASSERT_EQ(net::Socket::Connect("127.0.0.1", requestPort, 2000, half), net::IoStatus::Ok);
    half.SendAll("partial", 7, 2000);
    std::atomic<bool> stop{false};
    std::thread load([&] {
      while (!stop) Request();
    });
    if (headless) {
      const pid_t second = Start({"--headless"}, "second");
      EXPECT_EQ(WaitForExit(second, 10s), 1);
      EXPECT_NE(ReadFile(dir + "/second.err").find("另一个服务器正在使用数据文件夹data"), std::string::npos);
    }
    std::this_thread::sleep_for(200ms);
    ::kill(pid, SIGTERM);
    const int status = WaitForExit(pid, 10s);
    stop = true;
    load.join();
    EXPECT_EQ(status, 0) << ReadFile(dir + "/" + name + ".err");
    char b[8];
    std::size_t got = 0;
    for (;;) {  // heartbeats may come before the close
      const auto st = registered.RecvSome(b, sizeof b, 5000, got);
      if (st != net::IoStatus::Ok) {
        EXPECT_EQ(st, net::IoStatus::Closed);
        break;
      }
    }
    const std::string out = ReadFile(dir + "/" + name + ".out");
    EXPECT_EQ(out.find("kestrune: 开始服务，请求端口") != std::string::npos, headless) << out;
    EXPECT_EQ(out.find("kestrune: 服务已停止") != std::string::npos, headless) << out;
  }
}

// `kestrune --headless | head -1`: once the reader of its output has gone, every line the
// server writes fails. That must cost the lines, not the server, which SIGPIPE would end.
TEST_F(KestruneProgramTest, AServerWhoseOutputNobodyReadsGoesOnServing) {
  int out[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = Start({"--headless"}, "pipe", out[1]);
  ::close(out[1]);
  ::close(out[0]);  // gone before the first line
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Serving()) << ReadFile(dir + "/pipe.err");  // each request writes a line
  EXPECT_TRUE(Request().ok);
  ::kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(pid, 10s), 0) << ReadFile(dir + "/pipe.err");
}

// A DISPLAY that cannot be reached (a closed X server, an ssh session without forwarding)
// used to end the server at once: Qt aborts when it cannot open its display. The server
// says so and serves without its window (it said so in English: "cannot open the display
// ...: running without the window").
TEST_F(KestruneProgramTest, AnUnreachableDisplayIsSaidAndTheServerRunsWithoutItsWindow) {
  int display = 90;  // a display number no X server listens on
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display))) ++display;
  const pid_t pid =
      Start({}, "nodisplay", -1, {"DISPLAY=:" + std::to_string(display), "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Serving()) << ReadFile(dir + "/nodisplay.err");
  EXPECT_EQ(StopServer(pid), 0);
  const std::string err = ReadFile(dir + "/nodisplay.err");
  EXPECT_EQ(err,
            "kestrune: 不能连接图形显示\":" + std::to_string(display) + "\"，服务器不打开窗口，照常运行\n" + kWarning);
  EXPECT_NE(ReadFile(dir + "/nodisplay.out").find("kestrune: 开始服务，请求端口"), std::string::npos);
}

// A server whose WatchProcess names a program that is not running stops a second after its
// start: headless it said so in English ("kestrune: velk-no-such-program is not running"),
// with its window it closed without a word. Both say it in Chinese, the server without a
// window among its lines on standard output before the stopped line, the window on standard
// error as it closes.
TEST_F(KestruneProgramTest, AWatchedProgramNotRunningStopsTheServerWithWordsThatSaySo) {
  std::ofstream(dir + "/kestrune.ini", std::ios::app) << "WatchProcess=velk-no-such-program\n";
  const std::string gone =
      "kestrune: kestrune.ini中WatchProcess所指的程序[velk-no-such-program]没有在运行，服务器随之停止\n";
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    const std::string name = headless ? "headless" : "window";
    const pid_t pid = Start(headless ? std::vector<std::string>{"--headless"} : std::vector<std::string>{}, name);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid, 20s), 0) << ReadFile(dir + "/" + name + ".err");
    const std::string out = ReadFile(dir + "/" + name + ".out"), err = ReadFile(dir + "/" + name + ".err");
    if (headless) {
      EXPECT_NE(out.find(gone + "kestrune: 服务已停止\n"), std::string::npos) << out;
      EXPECT_EQ(err, kWarning);
    } else {
      EXPECT_TRUE(err.ends_with(kWarning + gone)) << err;  // after what Qt says of its platform
    }
  }
}

// A server started without a key of its own encrypts with the one every copy of the
// program holds, and used to say nothing. It says so at every start, and no more once
// DbPassword is set. It told the user to set DbPassword and no more, which for books
// already made refuses the next start: it says that those keep the key they were made with.
TEST_F(KestruneProgramTest, EveryStartWithTheBuiltInKeySaysSoAndAKeyOfOurOwnEndsIt) {
  const std::string warning = kWarning;
  for (const char* name : {"first", "second"}) {
    const pid_t pid = Start({"--headless"}, name);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Serving()) << ReadFile(dir + "/" + name + ".err");
    EXPECT_EQ(StopServer(pid), 0);
    EXPECT_EQ(ReadFile(dir + "/" + name + ".err"), warning) << name;
  }
  std::filesystem::remove_all(dir + "/data");
  std::ofstream(dir + "/kestrune.ini", std::ios::app) << "DbPassword=our own key\n";
  const pid_t pid = Start({"--headless"}, "own");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Serving()) << ReadFile(dir + "/own.err");
  EXPECT_EQ(StopServer(pid), 0);
  EXPECT_EQ(ReadFile(dir + "/own.err"), "");
}

}  // namespace
}  // namespace velk::server::testing
