// The pay run voucher without widgets: the pay items (the sub-accounts of 6601 whose id
// begins with the digit 3, in the server's order), the pay sheet's cells, and the voucher.
//
// Walking the sheet row by row and, within a row, item by item, every cell that reads as a
// non-zero amount (in cents) gives a debit on 6601 with the item and the row's employee;
// owed as other payables, each is followed by the employee's credit on 2241; paid in cash
// or by bank, one credit on the chosen account for the total goes first, numbered after
// the last collected line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/account_requests.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::salary {

// The member style every pay line names its employee with.
inline constexpr std::uint8_t kPayMemberStyle = 35;

inline constexpr const char* kNoPayWayText = "请选择支付帐户！";
inline constexpr const char* kNoPayAccountText = "请选择支付明细帐户！";
inline constexpr const char* kEmptySheetText = "空工资单不能生成凭证！";
inline constexpr const char* kEmployeeTwiceText = "该员工条目已经存在！";

// The payment ways of combo 1088: cash and bank (an account chosen) or other payables.
inline constexpr int kPayByOtherPayable = 2;
struct PayWay {
  const char* text;
  int ledger;
  const char* ledgerName;
};
const PayWay* PayWayAt(int index);
extern const std::vector<PayWay> kPayWays;

// The pay items among a ledger's sub-accounts.
std::vector<clientnet::_SUBACCOUNT_ITEM> PayItems(const std::vector<clientnet::_SUBACCOUNT_ITEM>& accounts);

struct PayRow {
  int memberId = 0;
  std::string name;
  std::vector<std::string> cells;  // one per pay item
};

// Enter in the cell editor: the text the cell keeps ("%-.2f" of the amount read); nothing
// when the text is not wholly an amount, which the editor refuses with
// clientnet::UnreadAmountRefusal's message.
std::optional<std::string> CellText(std::string_view editorText);

struct PayInputs {
  int payWay = -1;
  std::optional<ChosenItem> account;  // combo 1112's selection
  std::vector<clientnet::_SUBACCOUNT_ITEM> items;
  std::vector<PayRow> rows;
};

VoucherDraft MakePayVoucher(const PayInputs& in, const VoucherMaker& maker);

}  // namespace velk::finance::salary
