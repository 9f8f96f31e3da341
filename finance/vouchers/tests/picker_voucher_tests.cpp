// The six two-line voucher dialogs of the picker shape without widgets: their checks in
// order and their two lines field by field, for each way of settling, from one table of
// cases.
#include <gtest/gtest.h>

#include <cmath>

#include "finance/vouchers/picker_voucher.h"
#include "line_expectations.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using clientnet::_VOUCHERLINE;
using testing::CommonLine;
using testing::ExpectLinesEqual;
using testing::LineLike;

// Every expected line starts from CommonLine with this maker, the same maker MakePickerVoucher
// gets, so the common fields on both sides come from one value.
const VoucherMaker kMaker{.MemberId = 24000001, .MemberStyle = 33, .Name = "admin", .ServiceDate = "2024-01-02"};
// A partner party; BalanceKey puts its id in BsRelationId, and HandlerAndPartner and PartnerOnly
// copy its id and name into the relation fields.
const PickedParty kPartner{PARTY_PARTNER, 24100001, "华东商贸", 32};
// A member party; BalanceKey puts its id in MemberId, and MemberOnly copies its id, name and style
// into the member fields of both lines.
const PickedParty kMember{PARTY_MEMBER, 24000007, "出纳丁", 32};
// The handler's id, name and style become the member fields of lines that also name a partner.
const ChosenMember kHandler{24000003, "经办甲", 33};
// The cash and bank accounts offered as details; On copies the chosen one's id and name into SubId
// and SubName of the second line.
const ChosenItem kCashBox{24300001, "现金柜"};
const ChosenItem kBasicBank{24300002, "基本户"};

// Everything chosen: the partner, the handler, cash, 150.00 against a balance of 200.00.
PickerInputs Filled(const PickedParty& party = kPartner) {
  // These inputs pass every check: a party, category 0, mode 0 with a cash account, a handler, and
  // 150 against a balance of 200.
  return {.party = party,
          .category = 0,
          .categoryText = "罚款支出",
          .mode = 0,
          .detail = kCashBox,
          .handler = kHandler,
          .amount = 150,
          .balance = 200};
}

// A check case: spoil breaks Filled() inputs so the named dialog kind refuses with message.
struct CheckCase {
  const char* name;
  const PickerVoucherKind* kind;
  void (*spoil)(PickerInputs&);
  const char* message;
};

// The first failed check shows, in each dialog's order; a later failure never hides an
// earlier one (each case spoils the later inputs too).
TEST(PickerVoucherTest, GenerateShowsTheFirstFailedCheckInEachDialogsOrder) {
  // Most cases also break a check that comes later in the dialog's order, so if the order changed,
  // a different message would show and the case would fail.
  const CheckCase cases[] = {
      {"no partner", &kAdvRecvReturnKind, [](PickerInputs& in) { in = {}; }, "请选择预收款来源单位！"},
      {"loan: no partner", &kLoanRepayKind,
       [](PickerInputs& in) {
         // No party and a zero amount: the party check comes before the zero check.
         in.party.reset();
         in.amount = 0;
       },
       "请选择资金来源单位！"},
      {"no mode, so no account", &kAdvRecvReturnKind,
       [](PickerInputs& in) {
         // Mode -1 leaves no account and no handler: the account check comes before the handler
         // check.
         in.mode = -1;
         in.detail.reset();
         in.handler.reset();
       },
       "请选择核算帐户！"},
      {"transfer without the partner selected", &kLoanRepayKind,
       [](PickerInputs& in) {
         // Mode 2 still needs a detail for the loan, so the account message shows before the zero
         // amount is reached.
         in.mode = 2;
         in.detail.reset();
         in.amount = 0;
       },
       "请选择核算帐户！"},
      {"no handler", &kLoanRepayKind,
       [](PickerInputs& in) {
         // A missing handler is reported before a zero amount.
         in.handler.reset();
         in.amount = 0;
       },
       "请选择此业务的业务负责！"},
      {"zero", &kAdvRecvReturnKind,
       [](PickerInputs& in) {
         // 0.004 counts as zero, and the zero check precedes the balance check, which a balance of
         // -1 would also fail.
         in.amount = 0.004;
         in.balance = -1;
       },
       "还款金额不能为零！"},
      {"a cent above the balance", &kAdvRecvReturnKind, [](PickerInputs& in) { in.amount = 200.01; },
       "还款金额不能大于当前预收款余额！"},
      {"loan above the balance", &kLoanRepayKind, [](PickerInputs& in) { in.balance = 0; },
       "还款金额不能大于当前借款余额！"},
      {"income: no party", &kOtherNonOpIncomeKind,
       [](PickerInputs& in) {
         // A missing party is reported before a missing category.
         in.party.reset();
         in.category = -1;
       },
       "请选择收入对象！"},
      {"income: no category", &kOtherNonOpIncomeKind,
       [](PickerInputs& in) {
         // A missing category is reported before a missing account.
         in.category = -1;
         in.detail.reset();
       },
       "请选择收入类别！"},
      {"expense: no account", &kOtherNonOpExpenseKind,
       [](PickerInputs& in) {
         // The expense dialog asks for the account before it checks the amount.
         in.detail.reset();
         in.amount = 0;
       },
       "请选择核算帐户！"},
      {"expense: zero", &kOtherNonOpExpenseKind, [](PickerInputs& in) { in.amount = 0; }, "支出金额不能为零！"},
      {"payable: no partner", &kPayableRepayKind, [](PickerInputs& in) { in.party.reset(); }, "请选择应付款对象单位！"},
      {"payable: cash without account", &kPayableRepayKind, [](PickerInputs& in) { in.detail.reset(); },
       "请选择核算帐户！"},
      {"payable: write-off needs no account, but a handler", &kPayableRepayKind,
       [](PickerInputs& in) {
         // For a payable, mode 2 needs no account, so the first failure is the missing handler.
         in.mode = 2;
         in.detail.reset();
         in.handler.reset();
       },
       "请选择此业务的业务负责！"},
      {"payable: write-off above the balance", &kPayableRepayKind,
       [](PickerInputs& in) {
         // The write-off limit is exact to the cent: 200.01 against 200 is refused.
         in.mode = 2;
         in.detail.reset();
         in.amount = 200.01;
       },
       "还款或核销金额不能大于当前应付款余额！"},
      {"other payable: no party", &kOtherPayableRepayKind, [](PickerInputs& in) { in.party.reset(); },
       "请选择其他应付款对象！"},
      {"other payable: zero", &kOtherPayableRepayKind,
       [](PickerInputs& in) {
         // Without a handler the other payable still reaches the zero check, so this dialog does
         // not ask for a handler before it.
         in.handler.reset();
         in.amount = 0;
       },
       "支付或核销金额不能为零！"},
      {"other payable: above the balance", &kOtherPayableRepayKind, [](PickerInputs& in) { in.balance = 149.99; },
       "支付或核销金额不能大于当前其他应付款余额！"},
  };
  // Each case starts from fresh Filled() inputs, and a refused draft must carry no lines.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    PickerInputs in = Filled();
    c.spoil(in);
    const VoucherDraft draft = MakePickerVoucher(*c.kind, in, kMaker);
    EXPECT_EQ(draft.refusal, c.message);
    EXPECT_TRUE(draft.lines.empty());
  }
}

// The balance limits the amount, nothing else: the whole balance passes, so does a negative
// amount (booked as it stands), and the dialogs without a balance take any amount.
TEST(PickerVoucherTest, TheWholeBalanceAndNegativeAmountsPass) {
  for (double amount : {200.0, -5.0}) {
    PickerInputs in = Filled();
    in.amount = amount;
    const VoucherDraft draft = MakePickerVoucher(kLoanRepayKind, in, kMaker);
    ASSERT_FALSE(draft.Refused()) << draft.refusal;
    EXPECT_EQ(draft.lines[1].SumofMoney, amount);
  }
  // With a balance of 0 the expense still passes, so this kind has no balance check.
  PickerInputs in = Filled();
  in.balance = 0;
  EXPECT_FALSE(MakePickerVoucher(kOtherNonOpExpenseKind, in, kMaker).Refused());
}

// One settling way of one dialog: the inputs and the two lines expected.
struct LinesCase {
  const char* name;
  const PickerVoucherKind* kind;
  PickerInputs in;
  std::vector<_VOUCHERLINE> want;
};

// Fields not set here or by more keep CommonLine's values, so a line built without more names no
// party and no account, as the write-off income lines expect.
_VOUCHERLINE Line(const std::string& descript, int lineId, int ledger, const char* ledgerName, int side, double money,
                  const std::function<void(_VOUCHERLINE&)>& more = {}) {
  return LineLike(CommonLine(kMaker, descript), [&](_VOUCHERLINE& l) {
    l.LineId = lineId;
    l.LedgerId = ledger;
    l.LedgerName = ledgerName;
    l.ActionType = side;
    l.SumofMoney = money;
    if (more) more(l);
  });
}

// Dialogs with a handler put the handler in the member fields and the partner in the relation
// fields.
void HandlerAndPartner(_VOUCHERLINE& l) {
  l.MemberId = kHandler.id;
  l.MemberName = kHandler.name;
  l.MemberStyle = kHandler.style;
  l.BsRelationId = kPartner.id;
  l.BsRelationName = kPartner.name;
}
// The partner in the relation fields, with the member fields left as CommonLine gives them.
void PartnerOnly(_VOUCHERLINE& l) {
  l.BsRelationId = kPartner.id;
  l.BsRelationName = kPartner.name;
}
// The member party in the member fields, with no relation.
void MemberOnly(_VOUCHERLINE& l) {
  l.MemberId = kMember.id;
  l.MemberName = kMember.name;
  l.MemberStyle = kMember.style;
}
// Adds the chosen cash or bank account to a line, then the parties; SubId takes the account's id
// as an int.
std::function<void(_VOUCHERLINE&)> On(const ChosenItem& account, void (*parties)(_VOUCHERLINE&)) {
  return [account, parties](_VOUCHERLINE& l) {
    l.SubId = static_cast<int>(account.id);
    l.SubName = account.name;
    parties(l);
  };
}

// Takes the inputs by value and returns a changed copy; the default 150 stays below Filled's
// balance of 200.
PickerInputs With(PickerInputs in, int mode, std::optional<ChosenItem> detail, double amount = 150) {
  in.mode = mode;
  in.detail = detail;
  in.amount = amount;
  return in;
}

// Each dialog's two lines for each way of settling, every field: line 1 on the party's
// ledger, line 2 on cash, bank or the third way's ledger, both with the summary and parties.
TEST(PickerVoucherTest, EachDialogBooksItsTwoLinesFieldByField) {
  using namespace wire;
  // In the third way the detail entry is the party itself, built from its id and name.
  const ChosenItem partnerEntry{kPartner.id, kPartner.name};
  const ChosenItem memberEntry{kMember.id, kMember.name};
  // The summaries follow the dialog and way of settling, each naming the partner.
  const std::string advance = "归还预收华东商贸款项", loan = "归还华东商贸借款";
  const std::string repay = "偿还应支付华东商贸款项", writeOff = "无须偿还应支付华东商贸款项 记入营业外收入";
  const LinesCase cases[] = {
      {"advance back in cash",
       &kAdvRecvReturnKind,
       Filled(),
       {Line(advance, 1, LEDGER_ADVANCE_RECEIPT, "预收帐款", ACTION_DEBIT, 150, HandlerAndPartner),
        Line(advance, 2, LEDGER_CASH, "现金", ACTION_CREDIT, 150, On(kCashBox, HandlerAndPartner))}},
      {"loan repaid by bank, negative",
       &kLoanRepayKind,
       With(Filled(), 1, kBasicBank, -5),
       {Line(loan, 1, LEDGER_LOAN, "融资借款", ACTION_DEBIT, -5, HandlerAndPartner),
        Line(loan, 2, LEDGER_BANK, "银行存款", ACTION_CREDIT, -5, On(kBasicBank, HandlerAndPartner))}},
      {"loan turned into a payable",
       &kLoanRepayKind,
       With(Filled(), 2, partnerEntry),
       {Line(loan, 1, LEDGER_LOAN, "融资借款", ACTION_DEBIT, 150, HandlerAndPartner),
        Line(loan, 2, LEDGER_PAYABLE, "应付帐款与票据", ACTION_CREDIT, 150, HandlerAndPartner)}},
      {"income from a partner into its other receivable",
       &kOtherNonOpIncomeKind,
       [] {
         // The third way for income books the partner's other receivable; the summary joins
         // categoryText and the party's name with a hyphen.
         PickerInputs in = With(Filled(), 2, ChosenItem{kPartner.id, kPartner.name});
         in.category = 1;
         in.categoryText = "罚款收入";
         return in;
       }(),
       {Line("罚款收入-华东商贸", 1, LEDGER_NONOP_INCOME, "营业外收入", ACTION_CREDIT, 150, PartnerOnly),
        Line("罚款收入-华东商贸", 2, LEDGER_OTHER_RECEIVABLE, "其他应收款", ACTION_DEBIT, 150, PartnerOnly)}},
      {"expense to a member in cash",
       &kOtherNonOpExpenseKind,
       [] {
         // Category 3 is the expense's catch-all, which a member may have.
         PickerInputs in = Filled(kMember);
         in.category = 3;
         in.categoryText = "其他营业外支出";
         return in;
       }(),
       {Line("其他营业外支出-出纳丁", 1, LEDGER_NONOP_EXPENSE, "营业外支出", ACTION_DEBIT, 150, MemberOnly),
        Line("其他营业外支出-出纳丁", 2, LEDGER_CASH, "现金", ACTION_CREDIT, 150, On(kCashBox, MemberOnly))}},
      {"expense owed to a member",
       &kOtherNonOpExpenseKind,
       [&] {
         // Category stays 0 from Filled with only its text changed: the summary follows
         // categoryText, and MakePickerVoucher does not refuse a member with category 0.
         PickerInputs in = With(Filled(kMember), 2, memberEntry);
         in.categoryText = "捐赠支出";
         return in;
       }(),
       {Line("捐赠支出-出纳丁", 1, LEDGER_NONOP_EXPENSE, "营业外支出", ACTION_DEBIT, 150, MemberOnly),
        Line("捐赠支出-出纳丁", 2, LEDGER_OTHER_PAYABLE, "其他应付款", ACTION_CREDIT, 150, MemberOnly)}},
      {"payable paid by bank",
       &kPayableRepayKind,
       With(Filled(), 1, kBasicBank, 200),
       {Line(repay, 1, LEDGER_PAYABLE, "应付帐款与票据", ACTION_DEBIT, 200, HandlerAndPartner),
        Line(repay, 2, LEDGER_BANK, "银行存款", ACTION_CREDIT, 200, On(kBasicBank, HandlerAndPartner))}},
      {"payable written off: no party on the income",
       &kPayableRepayKind,
       With(Filled(), 2, std::nullopt),
       {Line(writeOff, 1, LEDGER_PAYABLE, "应付帐款与票据", ACTION_DEBIT, 150, HandlerAndPartner),
        Line(writeOff, 2, LEDGER_NONOP_INCOME, "营业外收入", ACTION_CREDIT, 150)}},
      {"other payable to a member in cash",
       &kOtherPayableRepayKind,
       Filled(kMember),
       {Line("偿还应支付出纳丁款项", 1, LEDGER_OTHER_PAYABLE, "其他应付款", ACTION_DEBIT, 150, MemberOnly),
        Line("偿还应支付出纳丁款项", 2, LEDGER_CASH, "现金", ACTION_CREDIT, 150, On(kCashBox, MemberOnly))}},
      {"other payable of a partner written off",
       &kOtherPayableRepayKind,
       With(Filled(), 2, std::nullopt),
       {Line(writeOff, 1, LEDGER_OTHER_PAYABLE, "其他应付款", ACTION_DEBIT, 150, PartnerOnly),
        Line(writeOff, 2, LEDGER_NONOP_INCOME, "营业外收入", ACTION_CREDIT, 150)}},
  };
  // Every case must pass its checks before its lines are compared field by field.
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VoucherDraft draft = MakePickerVoucher(*c.kind, c.in, kMaker);
    ASSERT_FALSE(draft.Refused()) << draft.refusal;
    ExpectLinesEqual(draft.lines, c.want);
  }
}

// A member may not have the first category of a non-operating dialog: it gives way to the
// last; a partner keeps it, and the dialogs without categories never change anything.
TEST(PickerVoucherTest, AMembersFirstCategoryGivesWayToTheCatchAll) {
  // A member with category 0 is moved to the catch-all: 3 for the expense, 2 for the income.
  EXPECT_EQ(CategoryForParty(kOtherNonOpExpenseKind, &kMember, 0), 3);
  EXPECT_EQ(CategoryForParty(kOtherNonOpIncomeKind, &kMember, 0), 2);
  // nullopt means the category stays: a member's other category, a partner, no party, or a kind
  // without categories.
  EXPECT_EQ(CategoryForParty(kOtherNonOpIncomeKind, &kMember, 1), std::nullopt);
  EXPECT_EQ(CategoryForParty(kOtherNonOpIncomeKind, &kPartner, 0), std::nullopt);
  EXPECT_EQ(CategoryForParty(kOtherNonOpIncomeKind, nullptr, 0), std::nullopt);
  EXPECT_EQ(CategoryForParty(kOtherPayableRepayKind, &kMember, 0), std::nullopt);
}

// The ledger a member or a partner's balance is read on names it in its own dimension, and
// a debt shows positive without ever reading -0.00.
TEST(PickerPartyTest, BalanceKeysNameThePartyByItsKindAndDebtsShowPositive) {
  // A member's balance key carries the member's id and no relation, with the date passed in.
  const clientnet::_FINSHEETLINE member = BalanceKey(wire::LEDGER_OTHER_PAYABLE, kMember, "2024-01-02");
  EXPECT_EQ(member.MemberId, kMember.id);
  EXPECT_EQ(member.BsRelationId, 0);
  EXPECT_EQ(member.CountDate, "2024-01-02");
  // A partner's key names it in BsRelationId only.
  const clientnet::_FINSHEETLINE partner = BalanceKey(wire::LEDGER_LOAN, kPartner, "2024-01-02");
  EXPECT_EQ(partner.MemberId, 0);
  EXPECT_EQ(partner.BsRelationId, kPartner.id);
  // The sum equals LEDGER_LOAN, so a ledger id placed in SubId or InventoryId instead would be
  // caught.
  EXPECT_EQ(partner.LedgerId + partner.SubId + partner.InventoryId, wire::LEDGER_LOAN);
  // With true the sign flips and the amount rounds to the cent: -2000.004 shows as 2000; with
  // false it stays as given.
  EXPECT_EQ(ShownBalance(-2000.004, true), 2000.0);
  EXPECT_EQ(ShownBalance(3000, false), 3000.0);
  // A zero with its sign flipped must show as +0, never -0.00.
  EXPECT_FALSE(std::signbit(ShownBalance(0, true)));
}

}  // namespace
}  // namespace velk::finance
