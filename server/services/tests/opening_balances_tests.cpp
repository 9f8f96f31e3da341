// Opening balances (50201, 50221, 50241) over the request protocol: what each ledger's row
// must refer to, the key that admits one row, values that are numbers and never SQL, and
// the list with the names of what the rows refer to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/services/tests/period_fixture.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace wire;

constexpr int kRefused = HandlerFailure(REQ_OPENING_ADD, 1);
constexpr int kDuplicate = HandlerFailure(REQ_OPENING_ADD, 2);

struct ListedRow {
  int ledger, sub, member, relation, goods, amount, periods;
  std::string ledgerName, accountName, memberName, relationName, goodsName, money, salvage;
};

std::vector<ListedRow> Listed(const RawAnswer& a) {
  using R = _OPENING_ROW;
  std::vector<ListedRow> out;
  for (const text::FieldReader& r : Rows(a, sizeof(R))) {
    auto i = [&](FieldRef f) { return static_cast<int>(IntField(r, f)); };
    auto t = [&](FieldRef f) { return Field(r, f); };
    out.push_back({i(VELK_FIELD(R, LedgerId)), i(VELK_FIELD(R, SubId)), i(VELK_FIELD(R, MemberId)),
                   i(VELK_FIELD(R, BsRelationId)), i(VELK_FIELD(R, InventoryId)), i(VELK_FIELD(R, Amount)),
                   i(VELK_FIELD(R, AmtPeriod)), t(VELK_FIELD(R, LedgerName)), t(VELK_FIELD(R, AccountName)),
                   t(VELK_FIELD(R, MemberName)), t(VELK_FIELD(R, BsRelationName)), t(VELK_FIELD(R, InventoryName)),
                   t(VELK_FIELD(R, SumofMoney)), t(VELK_FIELD(R, SalvageValue))});
  }
  return out;
}

class OpeningBalanceTest : public PeriodTest {
 protected:
  long long Rows() { return Number("select count(*) from OstrelData"); }
};

// The ledgers of money, goods, fixed assets, deferred items and equity are recorded,
// listed with their names and deleted again by their key.
TEST_F(OpeningBalanceTest, RowsOfEveryKindOfLedgerAreRecordedListedAndDeleted) {
  AddOpenings(StandardOpening());
  EXPECT_EQ(Rows(), 11);

  const std::vector<ListedRow> cash = Listed(ListOpening(LEDGER_CASH));
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(cash[0].ledgerName, "现金");
  EXPECT_EQ(cash[0].accountName, "现金柜");
  EXPECT_EQ(cash[0].money, "10000.00");

  // Stock rows by storage-area name in pinyin order ("二" er before "一" yi); the goods'
  // name, quantity and money come along.
  const std::vector<ListedRow> stock = Listed(ListOpening(LEDGER_STOCK));
  ASSERT_EQ(stock.size(), 2u);
  EXPECT_EQ(stock[0].accountName, "二号库");
  EXPECT_EQ(stock[1].accountName, "一号库");
  EXPECT_EQ(stock[0].goodsName, "螺丝钉");
  EXPECT_EQ(stock[0].amount, 30);
  EXPECT_EQ(stock[0].money, "200.00");

  const std::vector<ListedRow> truck = Listed(ListOpening(LEDGER_FIXED_ASSET));
  ASSERT_EQ(truck.size(), 1u);
  EXPECT_EQ(truck[0].memberName, "经办甲");
  EXPECT_EQ(truck[0].periods, 36);
  EXPECT_EQ(truck[0].salvage, "360.00");

  const std::vector<ListedRow> rent = Listed(ListOpening(LEDGER_DEFERRED));
  ASSERT_EQ(rent.size(), 1u);
  EXPECT_EQ(rent[0].periods, 12);

  const std::vector<ListedRow> capital = Listed(ListOpening(LEDGER_PAID_IN_CAPITAL));
  ASSERT_EQ(capital.size(), 1u);
  EXPECT_EQ(capital[0].ledgerName, "实收资本");
  EXPECT_EQ(capital[0].accountName, "");
  EXPECT_EQ(capital[0].money, "66150.00");

  const std::vector<ListedRow> payable = Listed(ListOpening(LEDGER_PAYABLE));
  ASSERT_EQ(payable.size(), 1u);
  EXPECT_EQ(payable[0].relationName, "华东商贸");

  for (const OpeningEntry& e : StandardOpening()) EXPECT_EQ(DeleteOpening(e).status, 0);
  EXPECT_EQ(Rows(), 0);
  // A key without a row deletes nothing and still succeeds; an empty list has no body.
  EXPECT_EQ(DeleteOpening(StandardOpening()[0]).status, 0);
  const RawAnswer empty = ListOpening(LEDGER_CASH);
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.body.empty());
}

// Each ledger checks only what it refers to; a refused row stores nothing.
TEST_F(OpeningBalanceTest, EachLedgerChecksWhatItsRowRefersTo) {
  AddGoods(24300009, "五金类", "", "", wire::STYLE_DIRECTORY);
  struct Case {
    const char* what;
    OpeningEntry entry;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"cash of an unknown sub-account", {LEDGER_CASH, 999}, kRefused, "该明细科目已不存在！"},
      {"bank of a cash sub-account", {LEDGER_BANK, kCash}, kRefused, "该明细科目已不存在！"},
      {"fixed asset of no member", {LEDGER_FIXED_ASSET, kTruck, 0}, kRefused, "该成员已不存在！"},
      {"receivable of no relation", {LEDGER_RECEIVABLE, 0, kHandler, 0}, kRefused, "该业务关系已不存在！"},
      {"other receivable of nobody", {LEDGER_OTHER_RECEIVABLE}, kRefused, "该成员已不存在！"},
      {"other receivable of a member only", {LEDGER_OTHER_RECEIVABLE, 0, kHandler, 0}, 0, ""},
      {"other payable of a relation only", {LEDGER_OTHER_PAYABLE, 0, 0, kRelation}, 0, ""},
      {"other payable naming both, unchecked", {LEDGER_OTHER_PAYABLE, 0, 77, 88}, 0, ""},
      {"consignment of a goods directory",
       {LEDGER_CONSIGNED_OUT, kArea1, 0, kRelation, 24300009},
       kRefused,
       "该商品基础已不存在！"},
      {"stock in an area nobody made", {LEDGER_STOCK, 777, 0, 0, kGoods2}, 0, ""},
      {"capital without any check", {LEDGER_PAID_IN_CAPITAL}, 0, ""},
  };
  for (const Case& c : cases) {
    const long long before = Rows();
    const RawAnswer a = AddOpening(c.entry);
    EXPECT_EQ(a.status, c.status) << c.what;
    EXPECT_EQ(a.Message(), c.message) << c.what;
    EXPECT_EQ(Rows(), before + (c.status == 0 ? 1 : 0)) << c.what;
  }
  // A ledger that takes no opening balance answers 0 and stores nothing: an expense, and
  // the notes receivable and payable, which the chart does not hold (a row of them was
  // stored, listed nowhere and dropped from the books when they were established).
  const long long before = Rows();
  for (const OpeningEntry& e : {OpeningEntry{LEDGER_EXPENSE, SUBACC_BAD_DEBT, kHandler},
                                OpeningEntry{LEDGER_NOTES_RECEIVABLE, 0, 0, kRelation, 0, "100.00"},
                                OpeningEntry{LEDGER_NOTES_PAYABLE, 0, 0, kRelation, 0, "100.00"}}) {
    EXPECT_EQ(AddOpening(e).status, 0) << e.ledger;
    EXPECT_EQ(Rows(), before) << e.ledger;
  }
  // One row per key.
  const RawAnswer again = AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "1.00"});
  EXPECT_EQ(again.status, kDuplicate);
  EXPECT_EQ(again.Message(), "相同科目的建账数据已经存在！");
}

// The value texts are read as numbers: a text that carries SQL is cut at its first
// non-number and stored as a number, money rounded to cents; nothing else happens.
TEST_F(OpeningBalanceTest, ValueTextsAreNumbersNeverSql) {
  const RawAnswer a = AddOpening({LEDGER_CASH, kCash, 0, 0, 0, "12.5,1,1,1);delete from Members;--", 7, 3, "99.999"});
  ASSERT_EQ(a.status, 0) << a.Message();
  EXPECT_GT(Number("select count(*) from Members"), 0);
  EXPECT_EQ(Text("select SumofMoney||'/'||Amount||'/'||AmtPeriod||'/'||SalvageValue "
                 "from OstrelData"),
            "12.5/7/3/100.0");
}

// Money beyond its field is refused before anything else and nothing is stored; an amount
// too small for a cent is stored as 0.
TEST_F(OpeningBalanceTest, MoneyBeyondItsFieldIsRefusedAndTinyMoneyIsZero) {
  for (const OpeningEntry& e : {OpeningEntry{LEDGER_CASH, kCash, 0, 0, 0, "1e17"},
                                OpeningEntry{LEDGER_FIXED_ASSET, kTruck, kHandler, 0, 0, "10.00", 1, 12, "-1e14"}}) {
    const RawAnswer a = AddOpening(e);
    EXPECT_EQ(a.status, -5020103) << e.money;
    EXPECT_EQ(a.Message(), "金额超出允许的范围！");
  }
  EXPECT_EQ(Number("select count(*) from OstrelData"), 0);
  ASSERT_EQ(AddOpening({LEDGER_CASH, kCash, 0, 0, 0, "4.9e-324"}).status, 0);
  EXPECT_EQ(Text("select printf('%.2f',SumofMoney) from OstrelData"), "0.00");
}

// A row whose goods record went away is still listed, without the name: it still counts in
// the balance and is established with the others, so the opening client must see it.
TEST_F(OpeningBalanceTest, RowsWhoseGoodsAreGoneAreListedWithoutTheirName) {
  AddOpenings({{LEDGER_STOCK, kArea1, 0, 0, kGoods, "100.00", 10}, {LEDGER_STOCK, kArea1, 0, 0, kGoods2, "20.00", 2}});
  Sql("delete from Inventories where InventoryId=?", kGoods2);
  const std::vector<ListedRow> rows = Listed(ListOpening(LEDGER_STOCK));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].goods, kGoods2);
  EXPECT_EQ(rows[0].goodsName, "");
  EXPECT_EQ(rows[0].money, "20.00");
  EXPECT_EQ(rows[1].goods, kGoods);
}

}  // namespace
}  // namespace velk::testing
