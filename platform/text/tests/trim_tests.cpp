// Trimming typed names: white space inside a name is kept, around it dropped.
#include "platform/text/trim.h"

#include <gtest/gtest.h>

namespace velk::text {
namespace {

// A name sent as "  周八\t\n" must be stored and found as "周八", and a name of nothing but
// white space must count as empty (refused), not as a name.
TEST(TrimSpaces, DropsWhiteSpaceAroundButNotInsideAName) {
  EXPECT_EQ(TrimSpaces("  周八\t\n"), "周八");
  EXPECT_EQ(TrimSpaces("\f\vA B\r"), "A B");
  EXPECT_EQ(TrimSpaces(" \t\r\n\f\v"), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces("名"), "名");
}

}  // namespace
}  // namespace velk::text
