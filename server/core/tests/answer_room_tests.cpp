// AnswerRoom: the answer bytes held at once, one address's share of them, the last quarter
// for addresses that hold no other answer, and the room coming back to the address that
// holds the least of those waiting for it.
#include "server/core/answer_room.h"

#include <gtest/gtest.h>

#include <string>

namespace velk::server {
namespace {

constexpr long long kMiB = 1 << 20;

// Of two busy addresses, the first held half the room and the second a quarter for as long
// as both asked, the room coming back going to whichever asked first. While an address's
// request waits for room, the answers of an address that holds more do not grow into what
// comes back; once it has its room, and it no longer waits, they grow again.
TEST(AnswerRoom, WhileALighterAddressWaitsTheAnswersOfAHeavierOneDoNotGrow) {
  AnswerRoom room(16 * kMiB, 8 * kMiB, {});
  AnswerRoom::Held a1, a2, b1, b2, a3;
  ASSERT_TRUE(room.Grow("a", a1, 4 * kMiB));
  ASSERT_TRUE(room.Grow("a", a2, 4 * kMiB));  // a holds its half
  ASSERT_TRUE(room.Grow("b", b1, 2 * kMiB));
  // 10 of 16 held: b's next would pass the three quarters all but an only answer may fill
  EXPECT_FALSE(room.Grow("b", b2, 4 * kMiB));
  AnswerRoom::InLine bWaits = room.LineUp("b", 4 * kMiB);
  a2.Release();  // a's client took an answer
  EXPECT_FALSE(room.Grow("a", a3, 4 * kMiB)) << "a, which holds more, grew while b waited";
  EXPECT_TRUE(room.HasRoom("b", 4 * kMiB));
  ASSERT_TRUE(room.Grow("b", b2, 4 * kMiB));
  bWaits.Release();
  EXPECT_FALSE(room.Grow("a", a3, 4 * kMiB));  // no room anyway
  b1.Release();
  EXPECT_TRUE(room.Grow("a", a3, 4 * kMiB));
}

// Two addresses that wait for room must not hold each other back, nor anyone an address's
// only answer: the one that holds less grows, and so does an address that holds no other.
TEST(AnswerRoom, TheLightestThatWaitsAndAnAddresssOnlyAnswerAreNotHeldBack) {
  AnswerRoom room(16 * kMiB, 8 * kMiB, {});
  AnswerRoom::Held a1, b1, a2, b2, c1;
  ASSERT_TRUE(room.Grow("a", a1, 2 * kMiB));
  ASSERT_TRUE(room.Grow("b", b1, 4 * kMiB));
  const AnswerRoom::InLine aWaits = room.LineUp("a", kMiB);
  const AnswerRoom::InLine bWaits = room.LineUp("b", 4 * kMiB);
  EXPECT_FALSE(room.Grow("b", b2, kMiB)) << "b holds more than a, which waits";
  EXPECT_TRUE(room.Grow("a", a2, kMiB));
  EXPECT_TRUE(room.Grow("c", c1, 4 * kMiB)) << "c's only answer";
}

// The address's clients take bytes of an answer of its own, as they come or late.
void ClientsRead(AnswerRoom& room, const std::string& address,
                 AnswerRoom::Reading reading = AnswerRoom::Reading::kAsTheyCome) {
  const AnswerRoom::Held held = room.HoldAnyway(address, kMiB);
  room.Taken(held, reading);
}

// Room let go for an address whose clients read went first to addresses come since that read
// nothing, which held it unread in turn, and then to addresses that had read a minute
// before and left their books unread since. While an address whose clients read waits for
// room its share has (for the server's room), an address whose clients read before it, or
// never, or only late, or left an answer unread until it was let go, takes none of it, not
// even as the server's only answer, until that wait ends. One that waits for its own share's
// room holds nobody back, nor anyone the address that read last.
TEST(AnswerRoom, WhileAnAddressThatReadsWaitsForTheServersRoomOnesThatReadBeforeOrNeverTakeNone) {
  const struct {
    const char* what;
    std::string asker;
    long long officeHolds, officeAsks;
    bool grows;
  } kCases[] = {
      {"a newcomer that reads nothing", "new", 0, 4 * kMiB, false},
      {"a newcomer, the office holding some of its share", "new", 2 * kMiB, 4 * kMiB, false},
      {"a newcomer, the office waiting for its share", "new", 7 * kMiB, 4 * kMiB, true},
      {"an address that read before the office", "before", 0, 4 * kMiB, false},
      {"an address that read after the office", "after", 0, 4 * kMiB, true},
      {"an address that read after the office and left an answer unread since", "let go", 0, 4 * kMiB, false},
      {"an address that took an answer after the office, but late", "late", 0, 4 * kMiB, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    AnswerRoom room(16 * kMiB, 8 * kMiB, {});
    ClientsRead(room, "before");
    ClientsRead(room, "office");
    ClientsRead(room, "after");
    ClientsRead(room, "let go");
    room.LeftUnread("let go");
    ClientsRead(room, "late", AnswerRoom::Reading::kLate);
    AnswerRoom::Held office, asked;
    if (c.officeHolds > 0) {
      ASSERT_TRUE(room.Grow("office", office, c.officeHolds));
    }
    AnswerRoom::InLine waits = room.LineUp("office", c.officeAsks);
    EXPECT_EQ(room.HasRoom(c.asker, kMiB), c.grows);
    EXPECT_EQ(room.Grow(c.asker, asked, kMiB), c.grows);
    waits.Release();
    EXPECT_TRUE(room.Grow(c.asker, asked, kMiB)) << "held back once the office no longer waits";
  }
}

// The two were bounds of their own: an address that read last and held a book waited for one
// that held nothing, which waited for it (85 requests waited 3.5 s with 11 MiB of 160 held).
// They are one order: the address that read last grows first, however much it holds.
TEST(AnswerRoom, AnAddressThatReadLastIsNotHeldBackByALighterOneThatNeverRead) {
  AnswerRoom room(16 * kMiB, 8 * kMiB, {});
  ClientsRead(room, "reader");
  AnswerRoom::Held first, second, newcomer;
  ASSERT_TRUE(room.Grow("reader", first, 2 * kMiB));
  const AnswerRoom::InLine readerWaits = room.LineUp("reader", 2 * kMiB);
  const AnswerRoom::InLine newcomerWaits = room.LineUp("new", 2 * kMiB);
  EXPECT_FALSE(room.Grow("new", newcomer, 2 * kMiB)) << "the newcomer went before the reader";
  EXPECT_TRUE(room.Grow("reader", second, 2 * kMiB)) << "the reader waited for the newcomer";
}

}  // namespace
}  // namespace velk::server
