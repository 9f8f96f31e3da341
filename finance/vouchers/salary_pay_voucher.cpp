// See salary_pay_voucher.h.
#include "finance/vouchers/salary_pay_voucher.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance::salary {

const std::vector<PayWay> kPayWays = {
    {"现金支付", wire::LEDGER_CASH, "现金"},
    {"银行转帐支付", wire::LEDGER_BANK, "银行存款"},
    {"记其他应付款", wire::LEDGER_OTHER_PAYABLE, "其他应付款"},
};

// Any index outside the three ways gives null, which MakePayVoucher refuses with kNoPayWayText.
const PayWay* PayWayAt(int index) {
  return index >= 0 && index < static_cast<int>(kPayWays.size()) ? &kPayWays[static_cast<std::size_t>(index)] : nullptr;
}

// Keeps the accounts that pass IsMemberExpenseSubAccount, in their input order.
std::vector<clientnet::_SUBACCOUNT_ITEM> PayItems(const std::vector<clientnet::_SUBACCOUNT_ITEM>& accounts) {
  std::vector<clientnet::_SUBACCOUNT_ITEM> items;
  for (const clientnet::_SUBACCOUNT_ITEM& a : accounts) {
    if (wire::IsMemberExpenseSubAccount(a.AccountId)) items.push_back(a);
  }
  return items;
}

// A text that does not read as money gives nullopt. Anything else comes back rewritten by
// MoneyText.
std::optional<std::string> CellText(std::string_view editorText) {
  const std::optional<double> amount = clientnet::ReadMoney(editorText);
  if (!amount) return std::nullopt;
  return clientnet::MoneyText(*amount);
}

VoucherDraft MakePayVoucher(const PayInputs& in, const VoucherMaker& maker) {
  const PayWay* way = PayWayAt(in.payWay);
  // Paying by other payables needs no account. Each debit then gets its own credit to 其他应付款
  // instead of one shared credit line.
  const bool payable = in.payWay == kPayByOtherPayable;
  if (const char* refusal =
          FirstFailure({{way == nullptr, kNoPayWayText}, {!payable && !in.account, kNoPayAccountText}})) {
    return VoucherDraft::Refuse(refusal);
  }

  std::vector<LineValues> collected;
  // Amounts are summed as whole cents and turned back into money only once, for the credit line.
  std::int64_t total = 0;
  int counter = 0;
  for (const PayRow& row : in.rows) {
    // Cells past the item count, and items past a row's cells, are ignored.
    for (std::size_t c = 0; c < in.items.size() && c < row.cells.size(); ++c) {
      const double amount = clientnet::ReadMoney(row.cells[c]).value_or(0);
      // An unreadable cell counts as 0 and is skipped like any amount that rounds to zero cents.
      if (text::ToCents(amount) == 0) continue;
      total += text::ToCents(amount);
      const LineValues employee{
          .MemberId = row.memberId, .MemberName = row.name, .MemberStyle = kPayMemberStyle, .SumofMoney = amount};
      LineValues pay = employee;
      pay.LineId = ++counter;
      pay.LedgerId = wire::LEDGER_EXPENSE;
      pay.LedgerName = "经营管理费用";
      pay.SubId = in.items[c].AccountId;
      pay.SubName = in.items[c].AccountName;
      pay.ActionType = wire::ACTION_DEBIT;
      collected.push_back(pay);
      if (payable) {
        LineValues owed = employee;
        owed.LineId = ++counter;
        owed.LedgerId = wire::LEDGER_OTHER_PAYABLE;
        owed.LedgerName = "其他应付款";
        owed.ActionType = wire::ACTION_CREDIT;
        collected.push_back(owed);
      }
    }
  }
  if (collected.empty()) return VoucherDraft::Refuse(kEmptySheetText);

  VoucherBuilder voucher(maker);
  if (!payable) {
    voucher.Add({.LineId = counter + 1,
                 .LedgerId = way->ledger,
                 .LedgerName = way->ledgerName,
                 .SubId = static_cast<int>(in.account->id),
                 .SubName = in.account->name,
                 .ActionType = wire::ACTION_CREDIT,
                 .SumofMoney = text::FromCents(total)});
  }
  for (const LineValues& line : collected) voucher.Add(line);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance::salary
