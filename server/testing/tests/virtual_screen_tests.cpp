// The virtual screen against a real Qt program: what a client program's one run for real
// relies on (a window found by its title, keys typed into it, Chinese too, the screen saved
// where a person looks at it) is proven here on a program with nothing else to go wrong.
#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "server/testing/virtual_screen.h"

namespace velk::testing {
namespace {

// Width and height from a PNG file's header (0, 0 when it is no PNG).
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
  auto be = [&](int at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
           head[at + 3];
  };
  return {be(16), be(20)};
}

// CMake gives the path of velk_typing_window where Qt is found (no client is built without).
#ifdef VELK_TYPING_WINDOW
// Keys typed must reach the program's focused control as the characters sent: a lost focus,
// a skipped key or a Chinese character turned into another would make every client run
// type something else than its test says.
TEST(VirtualScreenTest, TextTypedIntoAProgramsWindowReachesItsEdit) {
  VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  ScreenProgram& program = screen.Start(VELK_TYPING_WINDOW);
  ASSERT_TRUE(program.valid()) << program.Output();
  const std::string window = screen.FindWindow("^打字窗口$");
  ASSERT_FALSE(window.empty()) << screen.error() << program.Output();
  EXPECT_EQ(screen.CountWindows("^打字窗口$"), 1);
  EXPECT_EQ(screen.CountWindows("^无此窗口$"), 0);
  ASSERT_TRUE(screen.Focus(window)) << screen.error();

  ASSERT_TRUE(screen.Type("abc 你好，世界")) << screen.error();
  EXPECT_TRUE(screen.WaitForTitle(window, "打字窗口 - abc 你好，世界")) << screen.error();
  ASSERT_TRUE(screen.Key({"BackSpace", "BackSpace", "BackSpace"})) << screen.error();
  EXPECT_TRUE(screen.WaitForTitle(window, "打字窗口 - abc 你好")) << screen.error();

  const std::string shot = screen.Screenshot("virtual_screen_typing_window");
  ASSERT_FALSE(shot.empty()) << screen.error();
  EXPECT_EQ(shot, ScreenshotFolder() + "/virtual_screen_typing_window.png");
  EXPECT_EQ(PngSize(shot), std::make_pair(1024u, 768u));

  ASSERT_TRUE(screen.Key("Return")) << screen.error();
  EXPECT_EQ(program.WaitForExit(), 0) << program.Output();
  EXPECT_EQ(program.Output().substr(0, program.Output().find('\n')), "abc 你好");
  EXPECT_TRUE(screen.WaitUntilGone("^打字窗口")) << screen.error();
}

#endif

// A window that never comes must fail the wait within its bound, not hang the test run.
TEST(VirtualScreenTest, AWindowThatNeverComesFailsTheWaitInTime) {
  VirtualScreen screen(640, 480);
  ASSERT_TRUE(screen.ok()) << screen.error();
  EXPECT_EQ(screen.FindWindow("^无此窗口$", std::chrono::milliseconds(300)), "");
  EXPECT_NE(screen.error().find("无此窗口"), std::string::npos) << screen.error();
}

// A click where the pointer already was (a retry at the same point) waited for a move that
// never came: `xdotool mousemove --sync` gave up only at the tool's bound, and the step
// failed, on a loaded machine as on any. It is clicked at once.
TEST(VirtualScreenTest, AClickWhereThePointerAlreadyIsIsMade) {
  VirtualScreen screen(640, 480);
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(screen.Click(100, 100)) << screen.error();
  EXPECT_TRUE(screen.Click(100, 100, 2)) << screen.error();
  EXPECT_TRUE(screen.Click(101, 100)) << screen.error();
}

}  // namespace
}  // namespace velk::testing
