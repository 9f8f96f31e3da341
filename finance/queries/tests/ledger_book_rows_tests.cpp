// The ledger books' rows without widgets: the running balance on either side, the opening
// row, the lines that do not move, both layouts, the summary's dates, and the texts of a
// balance that comes back to zero or passes through an amount the client could not read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientnet/money_text.h"
#include "finance/queries/ledger_book_rows.h"
#include "finance/queries/ledger_sides.h"

namespace velk::finance {
namespace {

using clientnet::_LEDGERDETAIL_ITEM;
using clientnet::_LEDGERSUM_ITEM;

_LEDGERDETAIL_ITEM Line(const char* date, const char* voucher, int action, double money, int amount = 0,
                        const char* summary = "摘要") {
  return {date, voucher, static_cast<std::uint8_t>(action), amount, money, summary};
}

// Cells of each row joined by "|", one string per row.
std::vector<std::string> Joined(const std::vector<ReportRow>& rows) {
  std::vector<std::string> out;
  for (const ReportRow& row : rows) {
    std::string s;
    for (std::size_t i = 0; i < row.size(); ++i) s += (i ? "|" : "") + row[i];
    out.push_back(s);
  }
  return out;
}

struct DetailCase {
  const char* what;
  int side;
  double open;
  std::vector<_LEDGERDETAIL_ITEM> lines;
  std::vector<std::string> rows;
};

// A credit-side book that kept the stored (debit-positive) sign would show its balances
// negative and move them the wrong way; one that summed in doubles would show "-0.00" once
// a balance came back to zero.
TEST(DetailBookRows, RunTheBalanceOnTheBooksOwnSide) {
  const std::vector<DetailCase> cases = {
      {"credit side: the stored -500 opens as 500, a credit adds, a debit subtracts",
       SIDE_CREDIT,
       -500.00,
       {Line("2024-03-02", "202403000001", 2, 200.00), Line("2024-03-05", "202403000002", 1, 100.00)},
       {"||上期结转|||500.00", "2024-03-02|000001|摘要||200.00|700.00", "2024-03-05|000002|摘要|100.00||600.00"}},
      {"debit side: a debit adds, a credit subtracts",
       SIDE_DEBIT,
       3000.00,
       {Line("2024-03-02", "202403000001", 1, 500.00), Line("2024-03-05", "202403000002", 2, 300.00)},
       {"||上期结转|||3000.00", "2024-03-02|000001|摘要|500.00||3500.00", "2024-03-05|000002|摘要||300.00|3200.00"}},
      {"no opening row for an opening of 0; back to zero shows 0.00",
       SIDE_CREDIT,
       0.0,
       {Line("2024-03-02", "202403000001", 2, 0.10), Line("2024-03-03", "202403000002", 1, 0.10)},
       {"2024-03-02|000001|摘要||0.10|0.10", "2024-03-03|000002|摘要|0.10||0.00"}},
      {"a line of quantity 0 and money 0 is not shown and moves nothing",
       SIDE_DEBIT,
       10.00,
       {Line("2024-03-02", "202403000001", 1, 0.0), Line("2024-03-03", "202403000002", 1, 1.00)},
       {"||上期结转|||10.00", "2024-03-03|000002|摘要|1.00||11.00"}},
      {"a money the client could not read shows ###### and so does every balance after it",
       SIDE_DEBIT,
       10.00,
       {Line("2024-03-02", "202403000001", 1, clientnet::kMoneyOverflow), Line("2024-03-03", "202403000002", 2, 1.00)},
       {"||上期结转|||10.00", "2024-03-02|000001|摘要|######||######", "2024-03-03|000002|摘要||1.00|######"}},
      {"an empty book with no opening has no rows", SIDE_DEBIT, 0.0, {}, {}},
  };
  for (const DetailCase& c : cases)
    EXPECT_EQ(Joined(DetailBookRows(c.side, BookLayout::kMoney, 0, c.open, c.lines)), c.rows) << c.what;
}

// The quantity layout puts quantities and money under their own side and runs both
// balances; its opening row appears for a quantity alone.
TEST(DetailBookRows, QuantityLayoutRunsQuantityAndMoney) {
  EXPECT_EQ(Joined(DetailBookRows(SIDE_DEBIT, BookLayout::kQuantity, 10, 100.00,
                                  {Line("2024-03-02", "202403000001", 2, 30.00, 3, "销售"),
                                   Line("2024-03-08", "202403000003", 1, 210.00, 10, "采购")})),
            (std::vector<std::string>{"||上期结转|||||10|100.00", "2024-03-02|000001|销售|||3|30.00|7|70.00",
                                      "2024-03-08|000003|采购|10|210.00|||17|280.00"}));
  EXPECT_EQ(Joined(DetailBookRows(SIDE_DEBIT, BookLayout::kQuantity, 5, 0.0, {})),
            (std::vector<std::string>{"||上期结转|||||5|0.00"}));
  EXPECT_EQ(Joined(DetailBookRows(SIDE_CREDIT, BookLayout::kQuantity, -4, -40.00, {})),
            (std::vector<std::string>{"||上期结转|||||4|40.00"}));
}

TEST(DetailBookColumns, FollowTheLayoutAndTheSide) {
  const ReportColumns money = DetailBookColumns(SIDE_CREDIT, BookLayout::kMoney);
  ASSERT_EQ(money.size(), 6u);
  EXPECT_STREQ(money[2].heading, "摘要");
  EXPECT_EQ(money[2].width, 244);
  EXPECT_STREQ(money[5].heading, "余额(贷方)");
  EXPECT_EQ(money[1].format, kAlignCenter);
  const ReportColumns quantity = DetailBookColumns(SIDE_DEBIT, BookLayout::kQuantity);
  ASSERT_EQ(quantity.size(), 9u);
  EXPECT_STREQ(quantity[7].heading, "余数量");
  EXPECT_STREQ(quantity[8].heading, "余额(借方)");
}

// A day whose sums are both 0 would otherwise show an empty line; "上期结转" stands only for
// an opening that is not 0; a credit-side book turns the opening's sign.
TEST(SummaryBookRows, ShowDaysThatMovedWithTheRunningBalance) {
  const std::vector<_LEDGERSUM_ITEM> days = {
      {"2024-03-02", 500.00, 0}, {"2024-03-04", 0, 0}, {"2024-03-05", 0, 300.00}};
  EXPECT_EQ(Joined(SummaryBookRows(SIDE_DEBIT, 3000.00, days)),
            (std::vector<std::string>{"|上期结转|||3000.00", "2024-03-02|2024年03月02日汇总|500.00|0.00|3500.00",
                                      "2024-03-05|2024年03月05日汇总|0.00|300.00|3200.00"}));
  EXPECT_EQ(Joined(SummaryBookRows(SIDE_CREDIT, -2000.00, {{"2024-03-08", 0, 210.00}})),
            (std::vector<std::string>{"|上期结转|||2000.00", "2024-03-08|2024年03月08日汇总|0.00|210.00|2210.00"}));
  EXPECT_EQ(Joined(SummaryBookRows(SIDE_DEBIT, 0, {{"2024-03-10", 0, 200.00}})),
            (std::vector<std::string>{"2024-03-10|2024年03月10日汇总|0.00|200.00|-200.00"}));
  EXPECT_STREQ(SummaryBookColumns(SIDE_CREDIT)[4].heading, "余额(贷方)");
}

// The double-click rebuilds the voucher number from the row; the "上期结转" row (no serial)
// opens nothing.
TEST(VoucherIdOfDetailRow, JoinsTheDatesMonthAndTheSerial) {
  EXPECT_EQ(VoucherIdOfDetailRow("2024-03-02", "000123"), "202403000123");
  EXPECT_EQ(VoucherIdOfDetailRow("2024-11-30", "000001"), "202411000001");
  EXPECT_EQ(VoucherIdOfDetailRow("", ""), "");
  EXPECT_EQ(VoucherIdOfDetailRow("2024-03-02", "000000"), "");
  EXPECT_EQ(VoucherIdOfDetailRow("2024", "000005"), "");
}

TEST(LedgerSide, CreditSideLedgersAndEveryOtherCodeOnTheDebitSide) {
  for (int credit : {2001, 2202, 2203, 2241, 4001, 4103, 4104, 6001, 6301}) EXPECT_EQ(LedgerSide(credit), SIDE_CREDIT);
  for (int debit : {1001, 1002, 1122, 1123, 1221, 1261, 1405, 1472, 1601, 6401, 6403, 6601, 6603, 6711, 1271, 9999})
    EXPECT_EQ(LedgerSide(debit), SIDE_DEBIT) << debit;
}

}  // namespace
}  // namespace velk::finance
