// A virtual X screen of a test's own, to run a built client program for real: Xvfb on a
// free display number of its own (drawn at random, another when taken), so tests running in
// parallel never share a display; the program started on it with the xcb platform; its windows found by
// title, typed into and pressed with xdotool; the whole screen saved as a PNG into the build
// tree's screenshots/ folder. Needs the Debian packages xvfb, xdotool and imagemagick
// (scripts/install-deps.sh), and neither a terminal nor a display of the test's own.
//
//   VirtualScreen screen;
//   ASSERT_TRUE(screen.ok()) << screen.error();
//   ScreenProgram& program = screen.Start(QUORVEL_BINARY);
//   const std::string login = screen.FindWindow("登录");          // a window id, "" if none came
//   ASSERT_FALSE(login.empty()) << screen.error() << program.Output();
//   screen.Focus(login);
//   screen.Type("张三");                 // into the focused control
//   screen.Key("Tab");                   // xdotool key names: Tab, Return, Escape, ctrl+a, ...
//   screen.Type("pw");
//   screen.Key("Return");
//   ASSERT_FALSE(screen.FindWindow("^Quorvel平台").empty()) << screen.error();
//   screen.Screenshot("quorvel_main");   // <build>/screenshots/quorvel_main.png; LOOK at it
//
// There is no window manager: windows have no frames, sit where the program puts them, and a
// maximised window keeps its size. Characters beyond ASCII are typed through a temporary key
// mapping, one at a time; a test that types Chinese waits for it to show (WaitForTitle, or
// what the program answers) before it goes on.
//
// Every wait is bounded and polls the condition; a failed step returns false or "" with the
// reason in error(). Programs still running when the screen goes are ended (SIGTERM, then
// SIGKILL), then the X server.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/testing/child_process.h"

namespace velk::testing {

// A program started on a virtual screen.
class ScreenProgram {
 public:
  ScreenProgram(const std::vector<std::string>& argv, const ChildOptions& options);
  bool valid() const { return child_.valid(); }
  bool Running() { return child_.Running(); }
  // The exit status once it has ended within the bound; nothing while it runs.
  std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds bound = std::chrono::seconds(20));
  // SIGTERM and the wait (SIGKILL past the bound: nothing returned).
  std::optional<ExitStatus> Terminate(std::chrono::milliseconds bound = std::chrono::seconds(10));
  // Its standard output and error so far.
  std::string Output() const;

 private:
  ChildProcess child_;
  std::string outFile_, errFile_;
};

class VirtualScreen {
 public:
  explicit VirtualScreen(int width = 1280, int height = 1024);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  bool ok() const { return !display_.empty(); }  // the X server runs
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }  // ":N"
  // The programs' working folder (temporary, removed with the screen): their settings files
  // and logs land here.
  const std::string& workDir() const { return workDir_; }

  // Starts the program on this screen in workDir(); `input` is its standard input. Check
  // valid() of the result.
  ScreenProgram& Start(const std::string& program, const std::vector<std::string>& args = {},
                       const std::string& input = "");

  // The id of a visible window whose title matches the pattern (a regular expression, as
  // `xdotool search --name` takes it); "" when none is shown within the bound.
  std::string FindWindow(const std::string& titlePattern, std::chrono::milliseconds bound = std::chrono::seconds(20));
  // How many visible windows match now: boxes that came one over another are counted, not
  // found once.
  int CountWindows(const std::string& titlePattern);
  // True once no visible window matches any more (a dialog closed).
  bool WaitUntilGone(const std::string& titlePattern, std::chrono::milliseconds bound = std::chrono::seconds(20));
  std::string Title(const std::string& window);
  // True once the window's title is exactly `title` within the bound.
  bool WaitForTitle(const std::string& window, const std::string& title,
                    std::chrono::milliseconds bound = std::chrono::seconds(20));

  // Gives the window the keyboard focus (there is no window manager to do it) and waits
  // until it has it.
  bool Focus(const std::string& window);
  // Types the text (UTF-8, Chinese too) into whatever has the focus.
  bool Type(const std::string& text);
  // Presses keys, one xdotool key name each ("Tab", "Return", "ctrl+a").
  bool Key(const std::string& keys);
  bool Key(const std::vector<std::string>& keys);
  // Clicks the left button `count` times (2: a double click) at a point of the screen. There
  // is no window manager: a window sits where its program put it, so a test takes the point
  // from a screenshot of that window.
  // A click at the point where the pointer already is waits for no move.
  bool Click(int x, int y, int count = 1);

  // Saves the whole screen as <build>/screenshots/<name>.png and returns the path ("" when
  // it failed).
  std::string Screenshot(const std::string& name);

 private:
  bool StartServer(int width, int height);
  bool TryDisplay(int number, int width, int height);
  // Runs an X tool on this display; its output, or nothing (error() set) when it failed.
  std::optional<std::string> Tool(const std::vector<std::string>& argv);
  // Where the pointer is; nothing when the tool failed.
  std::optional<std::pair<int, int>> Pointer();
  std::string workDir_;
  std::string display_;
  std::string error_;
  ChildProcess server_;
  std::vector<std::unique_ptr<ScreenProgram>> programs_;
};

// The folder where tests save screenshots: <build tree>/screenshots (made when missing).
std::string ScreenshotFolder();

}  // namespace velk::testing
