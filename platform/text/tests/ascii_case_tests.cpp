// Caseless names: only A-Z fold, so two different GBK names never count as one.
#include "platform/text/ascii_case.h"

#include <gtest/gtest.h>

namespace velk::text {
namespace {

// A locale-aware tolower would fold the Latin-1 bytes 0xC1 and 0xE1, which are also lead
// bytes of different GBK characters: two distinct names would then find the same key.
TEST(SameAsciiCaseless, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameAsciiCaseless("RequestPort", "requestPORT"));
  EXPECT_FALSE(SameAsciiCaseless("Request", "Requests"));
  EXPECT_FALSE(SameAsciiCaseless("\xC1\xA1", "\xE1\xA1"));
  EXPECT_FALSE(SameAsciiCaseless("[", "{"));  // '[' is 'Z' + 1, '{' is 'z' + 1
  EXPECT_TRUE(SameAsciiCaseless("", ""));
}

}  // namespace
}  // namespace velk::text
