// Receivable items over the request protocol (50586, 50588, 50589, 50594): the open items of
// a customer sum to its receivable balance, the records carry their names, a member's sum,
// and the overdue list's cut-off from the server's stored date and its minimum in cents.
#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "server/testing/query_books.h"
#include "wire/receivable_records.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

using wire::_RECEIVABLE_ROW;

class ReceivableItemsTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }
  void TearDown() override {
    clock::SetClockForTesting({});
    QueryBooksTest::TearDown();
  }

  RawAnswer ById(int request, int id) {
    Body b(sizeof(wire::_RECEIVABLE_ID_BODY));
    b.Int(VELK_FIELD(wire::_RECEIVABLE_ID_BODY, Id), id);
    return Ask(request, b);
  }
  RawAnswer Overdue(int days, const std::string& minimum) {
    using B = wire::_OVERDUE_RECEIVABLES_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR").Int(VELK_FIELD(B, Days), days).Text(VELK_FIELD(B, MinMoney), minimum);
    return Ask(wire::REQ_OVERDUE_RECEIVABLES, b);
  }
  static std::vector<text::FieldReader> Items(const RawAnswer& a) {
    return RecordsOf(a, 0, sizeof(_RECEIVABLE_ROW), a.status);
  }
  static std::int64_t Total(const RawAnswer& a) {
    std::int64_t cents = 0;
    for (const text::FieldReader& r : Items(a)) cents += CentsAt(r, VELK_FIELD(_RECEIVABLE_ROW, SumofMoney));
    return cents;
  }
};

// What posting keeps in the memo items and in the running balance of 1122 must agree: a
// payment booked against an item lowers both.
TEST_F(ReceivableItemsTest, TheItemsOfACustomerSumToItsReceivableBalance) {
  for (int customer : {kCustomer, kEastCustomer}) {
    SCOPED_TRACE(customer);
    const server::SheetFigures balance =
        EngineSums("2024-01-01", "2024-12-31", {.LedgerId = 1122, .BsRelationId = customer});
    EXPECT_EQ(Total(ById(wire::REQ_RECEIVABLE_ITEMS, customer)), text::ToCents(balance.CloseSum));
  }
  EXPECT_EQ(Total(ById(wire::REQ_RECEIVABLE_ITEMS, kCustomer)), 320000);
}

// An item names its relation, member and goods; an id of 0 reads as an empty name, and so
// does one whose record is a directory or missing: the item stays listed, its money with it.
TEST_F(ReceivableItemsTest, ItemsCarryTheirNamesAndStayWhenARecordIsMissing) {
  const RawAnswer a = ById(wire::REQ_RECEIVABLE_ITEMS, kCustomer);
  const auto items = Items(a);
  ASSERT_EQ(items.size(), 2u);
  const text::FieldReader& opening = items[0];
  EXPECT_EQ(TextAt(opening, VELK_FIELD(_RECEIVABLE_ROW, CountDate)), "2024-01-01");
  EXPECT_EQ(TextAt(opening, VELK_FIELD(_RECEIVABLE_ROW, RecvItemId)), kOpeningItem);
  EXPECT_EQ(TextAt(opening, VELK_FIELD(_RECEIVABLE_ROW, BsRelationName)), "长河商行");
  EXPECT_EQ(IntAt(opening, VELK_FIELD(_RECEIVABLE_ROW, MemberId)), 0);
  EXPECT_EQ(TextAt(opening, VELK_FIELD(_RECEIVABLE_ROW, MemberName)), "");
  EXPECT_EQ(TextAt(opening, VELK_FIELD(_RECEIVABLE_ROW, Descript)), "初始建帐转入");
  EXPECT_EQ(IntAt(opening, VELK_FIELD(_RECEIVABLE_ROW, Style)), 1);
  const text::FieldReader& sale = items[1];
  EXPECT_EQ(TextAt(sale, VELK_FIELD(_RECEIVABLE_ROW, MemberName)), "王五");
  EXPECT_EQ(IntAt(sale, VELK_FIELD(_RECEIVABLE_ROW, Style)), 4);
  EXPECT_EQ(sale.Raw(offsetof(_RECEIVABLE_ROW, SumofMoney), 14), "200.00");

  Sql("update BsRelations set Style=1 where BsRelationId=?", kEastCustomer);
  const RawAnswer east = ById(wire::REQ_RECEIVABLE_ITEMS, kEastCustomer);
  const auto eastItems = Items(east);
  ASSERT_EQ(eastItems.size(), 1u);
  EXPECT_EQ(TextAt(eastItems[0], VELK_FIELD(_RECEIVABLE_ROW, BsRelationName)), "");
  Sql("delete from Members where MemberId=?", kClerkA);
  const RawAnswer customer = ById(wire::REQ_RECEIVABLE_ITEMS, kCustomer);
  const auto customerItems = Items(customer);
  ASSERT_EQ(customerItems.size(), 2u);
  EXPECT_EQ(IntAt(customerItems[1], VELK_FIELD(_RECEIVABLE_ROW, MemberId)), kClerkA);
  EXPECT_EQ(TextAt(customerItems[1], VELK_FIELD(_RECEIVABLE_ROW, MemberName)), "");
}

// A member's items and their sum; a member without items sums to "0.00" with status 1.
TEST_F(ReceivableItemsTest, AMembersItemsAndTheirSum) {
  const RawAnswer b = ById(wire::REQ_MEMBER_RECEIVABLE_ITEMS, kClerkB);
  const auto items = Items(b);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(TextAt(items[0], VELK_FIELD(_RECEIVABLE_ROW, BsRelationName)), "东方公司");
  for (auto [member, sum] : {std::pair{kClerkA, "200.00"}, std::pair{kClerkB, "160.00"}, std::pair{kClerkC, "0.00"}}) {
    const RawAnswer a = ById(wire::REQ_MEMBER_RECEIVABLE_SUM, member);
    EXPECT_EQ(a.status, 1);
    ASSERT_EQ(a.body.size(), sizeof(wire::_RECEIVABLE_SUM_ANSWER));
    EXPECT_EQ(text::FieldReader(a.body).Raw(0, 14), sum);
  }
}

// The cut-off is the server's stored system date less the days (items counted before it);
// an item of exactly the minimum is listed, one of a cent less is not; by relation name.
TEST_F(ReceivableItemsTest, OverdueItemsAreCountedBeforeTheCutOffAndReachTheMinimum) {
  const clock::DateTime today{2100, 1, 10, 12, 0, 0};
  clock::PinClock(today);
  ASSERT_EQ(ById(wire::REQ_MEMBER_RECEIVABLE_SUM, kClerkA).status, 1);  // stores the new day
  ASSERT_EQ(server.Login(), 1);
  int days = 0;
  for (clock::DateTime d{2024, 3, 15}; clock::FormatDate(clock::AddDays(d, days)) != "2100-01-10";) ++days;

  // Before 2024-03-15: the opening item (3000.00) and the rest of the first sale (200.00).
  auto names = [](const RawAnswer& a) {
    std::vector<std::string> out;
    for (const text::FieldReader& r : Items(a)) out.push_back(TextAt(r, VELK_FIELD(_RECEIVABLE_ROW, RecvItemId)));
    return out;
  };
  EXPECT_EQ(names(Overdue(days, "0")).size(), 2u);
  EXPECT_EQ(names(Overdue(days, "200.00")).size(), 2u);
  EXPECT_EQ(names(Overdue(days, "200.01")), (std::vector<std::string>{kOpeningItem}));
  // One day less moves the cut-off past the second sale: all three, the eastern customer last.
  const RawAnswer wider = Overdue(days - 1, "100");
  const auto all = Items(wider);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(TextAt(all[2], VELK_FIELD(_RECEIVABLE_ROW, BsRelationName)), "东方公司");
}

}  // namespace
}  // namespace velk::testing
