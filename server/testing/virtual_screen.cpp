// See virtual_screen.h. Xvfb writes the display number it found free to the descriptor of
// -displayfd once it accepts connections: reading that line is the wait for the server.
#include "server/testing/virtual_screen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <xcb/xcb.h>

#include "platform/net/poller.h"
#include "server/testing/temp_folder.h"

#ifndef VELK_SCREENSHOT_DIR
#error "CMake gives the build tree's screenshot folder as VELK_SCREENSHOT_DIR"
#endif

namespace velk::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kToolBound = 10s;
constexpr auto kPollEvery = 20ms;

// The code point of the UTF-8 character `c` (one character, its bytes whole).
std::uint32_t CodePoint(const std::string& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(c[i]); };
  if (c.size() == 2) return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
  if (c.size() == 3) return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
  return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 | (byte(3) & 0x3Fu);
}

// Gives `keysym` a key code of `display`'s keyboard for the display's life (a spare one when
// no key has it yet): typed through a key code mapped for the moment of its press, the
// character was lost by a program that read the key map after it changed back. False when
// the display cannot be reached or no spare key code is left.
bool KeepAKeyFor(const std::string& display, xcb_keysym_t keysym) {
  xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
  bool kept = false;
  if (!xcb_connection_has_error(x)) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, setup->min_keycode, count), nullptr);
    if (map) {
      const int width = map->keysyms_per_keycode;
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
      int spare = -1;
      for (int code = 0; code < count && !kept; ++code) {
        const xcb_keysym_t* row = syms + static_cast<std::ptrdiff_t>(code) * width;
        kept = std::find(row, row + width, keysym) != row + width;
        if (spare < 0 && std::all_of(row, row + width, [](xcb_keysym_t k) { return k == 0; })) spare = code;
      }
      if (!kept && spare >= 0) {
        std::vector<xcb_keysym_t> row(static_cast<std::size_t>(width), 0);
        row[0] = keysym;
        if (width > 1) row[1] = keysym;
        xcb_void_cookie_t changed = xcb_change_keyboard_mapping_checked(x, 1, static_cast<xcb_keycode_t>(first + spare),
                                                                        static_cast<std::uint8_t>(width), row.data());
        xcb_generic_error_t* error = xcb_request_check(x, changed);
        kept = error == nullptr;
        free(error);
      }
      free(map);
    }
  }
  xcb_disconnect(x);
  return kept;
}

// Reads what Xvfb writes to -displayfd up to its line break, within the bound.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds bound) {
  std::string number;
  const auto until = Clock::now() + bound;
  while (Clock::now() < until) {
    net::Poller readable;
    readable.Add(fd, true);
    if (readable.Wait(net::Deadline::At(until)) != net::IoStatus::Ok) continue;
    char c = 0;
    if (::read(fd, &c, 1) != 1) break;  // Xvfb ended without a number
    if (c == '\n') return number;
    number.push_back(c);
  }
  return "";
}

// The last line of a tool's output without its line break.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

std::string ScreenshotFolder() {
  std::error_code ec;
  std::filesystem::create_directories(VELK_SCREENSHOT_DIR, ec);
  return VELK_SCREENSHOT_DIR;
}

ScreenProgram::ScreenProgram(const std::vector<std::string>& argv, const ChildOptions& options)
    : child_(argv, options), outFile_(options.outFile), errFile_(options.errFile) {}

std::optional<ExitStatus> ScreenProgram::WaitForExit(std::chrono::milliseconds bound) { return child_.WaitFor(bound); }

std::optional<ExitStatus> ScreenProgram::Terminate(std::chrono::milliseconds bound) { return child_.Terminate(bound); }

std::string ScreenProgram::Output() const { return ReadTextFile(outFile_) + ReadTextFile(errFile_) + child_.error(); }

VirtualScreen::VirtualScreen(int width, int height) : workDir_(MakeTempFolder("velk-screen")) {
  StartServer(width, height);
}

VirtualScreen::~VirtualScreen() {
  for (auto& program : programs_) program->Terminate(5s);
  programs_.clear();
  server_.Terminate(5s);
  std::error_code ec;
  std::filesystem::remove_all(workDir_, ec);
}

bool VirtualScreen::StartServer(int width, int height) {
  // A display number drawn at random from a wide range rather than the lowest free one: an
  // X server that is just ending (another test's) removes its socket file late, and would
  // take the socket of a new server on its number with it.
  std::mt19937 draw(std::random_device{}());
  std::uniform_int_distribution<int> numbers(100, 4999);
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (TryDisplay(numbers(draw), width, height)) return true;
  }
  return false;
}

bool VirtualScreen::TryDisplay(int number, int width, int height) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    error_ = "no pipe for Xvfb";
    return false;
  }
  ChildOptions options;
  options.workDir = workDir_;
  options.errFile = workDir_ + "/Xvfb.err";
  options.passFd = pipe[1];
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = ChildProcess(
      {"Xvfb", ":" + std::to_string(number), "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
      options);
  // -noreset: an X server resets itself whenever its last client leaves, and refuses
  // connections meanwhile; each xdotool call is a client that comes and goes.
  ::close(pipe[1]);  // the child holds its copy: the read below ends when Xvfb does
  // Written once it accepts connections; nothing when the number is taken (Xvfb ends).
  const std::string ready = server_.valid() ? ReadDisplayNumber(pipe[0], 30s) : "";
  ::close(pipe[0]);
  if (ready == std::to_string(number)) {
    display_ = ":" + ready;
    if (Tool({"xdotool", "getdisplaygeometry"})) return true;
    display_.clear();
  }
  error_ = "Xvfb did not start on :" + std::to_string(number) +
           " (is the Debian package xvfb installed?): " + server_.error() + ReadTextFile(options.errFile) + error_;
  server_.Terminate(5s);
  return false;
}

ScreenProgram& VirtualScreen::Start(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& input) {
  const std::string runtimeDir = workDir_ + "/runtime";
  std::filesystem::create_directories(runtimeDir);
  ::chmod(runtimeDir.c_str(), 0700);
  const std::string name = std::filesystem::path(program).filename().string() + "-" + std::to_string(programs_.size());
  ChildOptions options;
  options.workDir = workDir_;
  options.input = input;
  options.outFile = workDir_ + "/" + name + ".out";
  options.errFile = workDir_ + "/" + name + ".err";
  // The real X platform, not the offscreen one the widget tests are run with.
  options.env = {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtimeDir, "WAYLAND_DISPLAY"};
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  programs_.push_back(std::make_unique<ScreenProgram>(argv, options));
  return *programs_.back();
}

std::optional<std::string> VirtualScreen::Tool(const std::vector<std::string>& argv) {
  if (!ok()) return std::nullopt;
  ChildOptions options;
  options.workDir = workDir_;
  options.env = {"DISPLAY=" + display_};
  const ProgramRun run = RunProgram(argv, options, kToolBound);
  if (run.exitStatus == 0) return run.out;
  error_ = argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " ended with " + std::to_string(run.exitStatus) + ": " +
           run.err;
  return std::nullopt;
}

std::string VirtualScreen::FindWindow(const std::string& titlePattern, std::chrono::milliseconds bound) {
  const auto until = Clock::now() + bound;
  do {
    // Exit status 1 and no output while nothing matches.
    const std::optional<std::string> ids = Tool({"xdotool", "search", "--onlyvisible", "--name", titlePattern});
    if (ids && !Trimmed(*ids).empty()) {
      const std::string all = Trimmed(*ids);
      return all.substr(all.rfind('\n') == std::string::npos ? 0 : all.rfind('\n') + 1);
    }
    std::this_thread::sleep_for(kPollEvery);
  } while (Clock::now() < until);
  error_ = "no window titled \"" + titlePattern + "\" appeared";
  return "";
}

int VirtualScreen::CountWindows(const std::string& titlePattern) {
  const std::optional<std::string> ids = Tool({"xdotool", "search", "--onlyvisible", "--name", titlePattern});
  const std::string all = ids ? Trimmed(*ids) : "";
  return all.empty() ? 0 : 1 + static_cast<int>(std::count(all.begin(), all.end(), '\n'));
}

bool VirtualScreen::WaitUntilGone(const std::string& titlePattern, std::chrono::milliseconds bound) {
  const auto until = Clock::now() + bound;
  do {
    const std::optional<std::string> ids = Tool({"xdotool", "search", "--onlyvisible", "--name", titlePattern});
    if (!ids || Trimmed(*ids).empty()) return true;
    std::this_thread::sleep_for(kPollEvery);
  } while (Clock::now() < until);
  error_ = "a window titled \"" + titlePattern + "\" is still shown";
  return false;
}

std::string VirtualScreen::Title(const std::string& window) {
  const std::optional<std::string> name = Tool({"xdotool", "getwindowname", window});
  return name ? Trimmed(*name) : "";
}

bool VirtualScreen::WaitForTitle(const std::string& window, const std::string& title, std::chrono::milliseconds bound) {
  const auto until = Clock::now() + bound;
  std::string last;
  do {
    last = Title(window);
    if (last == title) return true;
    std::this_thread::sleep_for(kPollEvery);
  } while (Clock::now() < until);
  error_ = "the window's title stayed \"" + last + "\", not \"" + title + "\"";
  return false;
}

bool VirtualScreen::Focus(const std::string& window) {
  const auto until = Clock::now() + kToolBound;
  do {
    if (!Tool({"xdotool", "windowfocus", window})) return false;
    const std::optional<std::string> focused = Tool({"xdotool", "getwindowfocus"});
    if (focused && Trimmed(*focused) == window) return true;
    std::this_thread::sleep_for(kPollEvery);
  } while (Clock::now() < until);
  error_ = "window " + window + " did not take the focus";
  return false;
}

bool VirtualScreen::Type(const std::string& text) {
  // Characters beyond ASCII have no key: xdotool maps each to a spare key code for the
  // moment of its press, and a program that reads the key map late then reads it changed
  // (the character is lost, on a loaded machine however long the press is held). Each gets
  // a key of its own that stays, and is pressed as that key.
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    const bool ascii = static_cast<unsigned char>(text[at]) < 0x80;
    if (ascii) {
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    } else {
      end = at + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    if (ascii) {
      if (!Tool({"xdotool", "type", "--delay", "30", "--", text.substr(at, end - at)})) return false;
    } else {
      // Keysyms of Unicode: 0x01000000 + the code point; Latin-1's are the code point.
      const std::uint32_t point = CodePoint(text.substr(at, end - at));
      const xcb_keysym_t keysym = point < 0x100 ? point : 0x01000000u + point;
      char name[16];
      std::snprintf(name, sizeof name, "0x%x", keysym);
      if (!KeepAKeyFor(display_, keysym)) {
        error_ = "no key code is left for \"" + text.substr(at, end - at) + "\"";
        return false;
      }
      if (!Tool({"xdotool", "key", "--delay", "40", name})) return false;
    }
    at = end;
  }
  return true;
}

bool VirtualScreen::Key(const std::string& keys) { return Key(std::vector<std::string>{keys}); }

bool VirtualScreen::Key(const std::vector<std::string>& keys) {
  std::vector<std::string> argv{"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Tool(argv).has_value();
}

std::optional<std::pair<int, int>> VirtualScreen::Pointer() {
  // "X=640\nY=400\nSCREEN=0\nWINDOW=..."
  const std::optional<std::string> shell = Tool({"xdotool", "getmouselocation", "--shell"});
  if (!shell) return std::nullopt;
  int x = -1, y = -1;
  if (std::sscanf(shell->c_str(), "X=%d Y=%d", &x, &y) != 2) return std::nullopt;
  return std::pair{x, y};
}

bool VirtualScreen::Click(int x, int y, int count) {
  // `mousemove --sync` waits until the pointer has moved, and a move to where the pointer
  // already is moves nothing: the tool waited out its bound. Already there, it clicks there.
  std::vector<std::string> argv{"xdotool"};
  if (Pointer() != std::pair{x, y})
    argv.insert(argv.end(), {"mousemove", "--sync", std::to_string(x), std::to_string(y)});
  argv.insert(argv.end(), {"click", "--repeat", std::to_string(count), "--delay", "80", "1"});
  return Tool(argv).has_value();
}

std::string VirtualScreen::Screenshot(const std::string& name) {
  // Written beside and renamed into place: whoever reads the picture meanwhile (a person, or
  // another run of the same test) sees the old one or the new one, never half of one.
  const std::string path = ScreenshotFolder() + "/" + name + ".png";
  const std::string partial =
      ScreenshotFolder() + "/." + name + "-" + std::to_string(::getpid()) + display_.substr(1) + ".part";
  std::error_code ec;
  if (!Tool({"import", "-window", "root", "png:" + partial}) || (std::filesystem::rename(partial, path, ec), ec)) {
    std::filesystem::remove(partial, ec);
    return "";
  }
  return path;
}

}  // namespace velk::testing
