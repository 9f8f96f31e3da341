// The pay run without widgets: the pay items among 6601's sub-accounts, the cell text, the
// checks in order and the lines of each way of paying, field by field.
#include <gtest/gtest.h>

#include "finance/vouchers/salary_pay_voucher.h"
#include "line_expectations.h"
#include "wire/codes.h"

namespace velk::finance::salary {
namespace {

using clientnet::_SUBACCOUNT_ITEM;
using clientnet::_VOUCHERLINE;
using testing::CommonLine;
using testing::ExpectLinesEqual;
using testing::LineLike;

const VoucherMaker kMaker{.MemberId = 24000001, .MemberStyle = 33, .Name = "admin", .ServiceDate = "2024-01-31"};

_SUBACCOUNT_ITEM Account(int id, const char* name) {
  _SUBACCOUNT_ITEM a;
  a.LedgerId = wire::LEDGER_EXPENSE;
  a.AccountId = id;
  a.AccountName = name;
  return a;
}

const _SUBACCOUNT_ITEM kWage = Account(32400001, "基本工资");
const _SUBACCOUNT_ITEM kBonus = Account(32400002, "奖金");

// Pay items are 6601's sub-accounts whose id begins with 3, in the server's order; the fixed
// allocations (2000000x) and the shared sub-accounts (1000000x) are none.
TEST(SalaryPayTest, PayItemsAreTheSubAccountsBeginningWithThree) {
  const std::vector<_SUBACCOUNT_ITEM> items =
      PayItems({Account(wire::SUBACC_DEPRECIATION, "折旧"), kWage, Account(10000001, "营业"), kBonus});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].AccountName, "基本工资");
  EXPECT_EQ(items[1].AccountName, "奖金");
  EXPECT_EQ(CellText("1200"), "1200.00");
  EXPECT_EQ(CellText("-3.5"), "-3.50");
  EXPECT_EQ(CellText("abc"), std::nullopt);
  EXPECT_EQ(CellText("12abc"), std::nullopt);  // was 12.00
}

PayInputs Sheet(int way) {
  return {.payWay = way,
          .account = ChosenItem{24300002, "基本户"},
          .items = {kWage, kBonus},
          .rows = {{24000003, "经办甲", {"1200.00", ""}},
                   {24000004, "制单乙", {"0.00", "-50.00"}},
                   {24000007, "出纳丁", {"800.00", "100.00"}}}};
}

// The first failed check shows: no way of paying, no account for cash or bank (other
// payables need none), a sheet without a non-zero cell.
TEST(SalaryPayTest, GenerateRefusesInOrder) {
  PayInputs in = Sheet(-1);
  in.rows.clear();
  EXPECT_EQ(MakePayVoucher(in, kMaker).refusal, kNoPayWayText);
  in.payWay = 1;
  in.account.reset();
  EXPECT_EQ(MakePayVoucher(in, kMaker).refusal, kNoPayAccountText);
  in.payWay = kPayByOtherPayable;
  EXPECT_EQ(MakePayVoucher(in, kMaker).refusal, kEmptySheetText);
  in.rows = {{24000003, "经办甲", {"", "0.004"}}, {24000004, "制单乙", {"0.00", "abc"}}};
  EXPECT_EQ(MakePayVoucher(in, kMaker).refusal, kEmptySheetText);
}

_VOUCHERLINE Pay(int no, const PayRow& row, const _SUBACCOUNT_ITEM& item, double money) {
  return LineLike(CommonLine(kMaker, ""), [&](_VOUCHERLINE& l) {
    l.LineId = no;
    l.LedgerId = wire::LEDGER_EXPENSE;
    l.LedgerName = "经营管理费用";
    l.SubId = item.AccountId;
    l.SubName = item.AccountName;
    l.MemberId = row.memberId;
    l.MemberName = row.name;
    l.MemberStyle = kPayMemberStyle;
    l.ActionType = wire::ACTION_DEBIT;
    l.SumofMoney = money;
  });
}

_VOUCHERLINE Owed(int no, const PayRow& row, double money) {
  return LineLike(CommonLine(kMaker, ""), [&](_VOUCHERLINE& l) {
    l.LineId = no;
    l.LedgerId = wire::LEDGER_OTHER_PAYABLE;
    l.LedgerName = "其他应付款";
    l.MemberId = row.memberId;
    l.MemberName = row.name;
    l.MemberStyle = kPayMemberStyle;
    l.ActionType = wire::ACTION_CREDIT;
    l.SumofMoney = money;
  });
}

// By bank: the payment of the total first, numbered after the pay lines; each non-zero cell
// a pay line in row, then item order, negative amounts as they stand.
TEST(SalaryPayTest, ABankPayRunCreditsTheTotalFirstAndDebitsEachCell) {
  const PayInputs in = Sheet(1);
  const VoucherDraft draft = MakePayVoucher(in, kMaker);
  ASSERT_FALSE(draft.Refused()) << draft.refusal;
  const _VOUCHERLINE payment = LineLike(CommonLine(kMaker, ""), [](_VOUCHERLINE& l) {
    l.LineId = 5;
    l.LedgerId = wire::LEDGER_BANK;
    l.LedgerName = "银行存款";
    l.SubId = 24300002;
    l.SubName = "基本户";
    l.ActionType = wire::ACTION_CREDIT;
    l.SumofMoney = 2050;
  });
  ExpectLinesEqual(draft.lines, {payment, Pay(1, in.rows[0], kWage, 1200), Pay(2, in.rows[1], kBonus, -50),
                                 Pay(3, in.rows[2], kWage, 800), Pay(4, in.rows[2], kBonus, 100)});
}

// Owed as other payables: no payment line; each pay line is followed by the employee's own
// payable, numbered on.
TEST(SalaryPayTest, OwedPayFollowsEachPayLineWithTheEmployeesPayable) {
  const PayInputs in = Sheet(kPayByOtherPayable);
  const VoucherDraft draft = MakePayVoucher(in, kMaker);
  ASSERT_FALSE(draft.Refused()) << draft.refusal;
  ExpectLinesEqual(draft.lines,
                   {Pay(1, in.rows[0], kWage, 1200), Owed(2, in.rows[0], 1200), Pay(3, in.rows[1], kBonus, -50),
                    Owed(4, in.rows[1], -50), Pay(5, in.rows[2], kWage, 800), Owed(6, in.rows[2], 800),
                    Pay(7, in.rows[2], kBonus, 100), Owed(8, in.rows[2], 100)});
}

}  // namespace
}  // namespace velk::finance::salary
