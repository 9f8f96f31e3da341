// The request monitor's text: newest line first, and the old text cut at the first line
// break at or after character 8,192, so the monitor never grows without end.
#include "server/window/monitor_text.h"

#include <gtest/gtest.h>

namespace velk::server {
namespace {

TEST(MonitorTextTest, NewestLineComesFirst) {
  QString text;
  text = PrependMonitorLine(text, "one");
  text = PrependMonitorLine(text, "two");
  EXPECT_EQ(text, "two\none\n");
}

// A monitor that kept every line would eat memory on a busy server; one cut in the middle
// of a line would show half a request.
TEST(MonitorTextTest, OldTextIsCutAtTheFirstLineBreakFrom8192On) {
  const QString line(100, QLatin1Char('x'));
  QString text;
  for (int i = 0; i < 200; ++i) text = PrependMonitorLine(text, line);
  // 101 characters per line: the first break at or after 8192 ends line 82.
  EXPECT_EQ(text.size(), 82 * 101 - 1 + 101);
  EXPECT_TRUE(text.startsWith(line + "\n"));
  EXPECT_FALSE(text.endsWith("\n"));

  const QString shortText = "a\nb\n";
  EXPECT_EQ(PrependMonitorLine(shortText, "c"), "c\na\nb\n");
}

}  // namespace
}  // namespace velk::server
