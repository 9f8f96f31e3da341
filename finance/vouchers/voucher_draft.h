// What a voucher dialog's Generate button produces, without widgets: the lines of one
// voucher, or the message of the first check that failed. The dialogs gather their inputs
// from the controls, and a Qt-free function of the dialog's family turns them into a draft;
// the dialog frame (voucher_dlg.h) shows a refusal or puts the lines into the caller's
// vector.
//
//   if (const char* refusal = FirstFailure({{!in.partner, "请选择资金来源单位！"},
//                                            {!in.detail, kNoReceivingDetailText}}))
//     return VoucherDraft::Refuse(refusal);
//   VoucherBuilder voucher(maker);
//   voucher.Add({.LedgerId = wire::LEDGER_LOAN, .LedgerName = "融资借款", ...});
//   return VoucherDraft::Of(voucher.Take());
//
// Every line starts from the values all generated lines share: no voucher id yet, the
// signed-in user as maker, the financial date as business date, sub-number 1, the next
// line number of its sub-number, no bill, goods, quantity, remark or flag unless given.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "clientnet/voucher_line.h"
#include "wire/codes.h"

namespace velk::finance {

using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

// The maker of every line and the business date: the session's user and financial date.
struct VoucherMaker {
  int MemberId = 0;
  std::uint8_t MemberStyle = 0;
  std::string Name;
  std::string ServiceDate;  // "YYYY-MM-DD"
};

// The values a dialog's table gives one line; those left out keep the common values.
struct LineValues {
  std::uint8_t TabId = 1;
  int LineId = 0;             // 0: the next number within the line's sub-number
  std::string ServiceDate{};  // empty: the maker's
  std::string BillId{};
  std::string Descript{};  // empty: the builder's summary
  int LedgerId = 0;
  std::string LedgerName{};
  int SubId = 0;
  std::string SubName{};
  int MemberId = 0;
  std::string MemberName{};
  std::uint8_t MemberStyle = 0;
  int BsRelationId = 0;
  std::string BsRelationName{};
  int InventoryId = 0;
  std::string InventoryName{};
  std::string InventoryModel{};
  std::string InventoryUnit{};
  int ActionType = 0;  // wire::ACTION_DEBIT or ACTION_CREDIT
  int Amount = 0;      // quantity
  double SumofMoney = 0;
  std::string Remark{};
  std::uint8_t Flag = 0;  // wire::VFLAG_ bits
  std::string RecvItemId{};
};

// The side that balances a line on `side` (wire::ACTION_DEBIT or ACTION_CREDIT).
constexpr int OtherSide(int side) { return side == wire::ACTION_DEBIT ? wire::ACTION_CREDIT : wire::ACTION_DEBIT; }

// Builds the lines of one voucher in the order they are added (ascending sub-numbers: the
// make-voucher dialog makes a tab for each number up to the last line's).
class VoucherBuilder {
 public:
  // `descript`: the summary every line proposes unless a line gives its own.
  explicit VoucherBuilder(VoucherMaker maker, std::string descript = {});
  VoucherBuilder& Add(const LineValues& values);
  const VoucherLines& Lines() const { return m_lines; }
  VoucherLines Take() { return std::move(m_lines); }

 private:
  VoucherMaker m_maker;
  std::string m_descript;
  VoucherLines m_lines;
};

// What a dialog's control holds when the user has chosen something: a combo's selected
// item or a lookup list's row (its item data and text), a member with its style.
struct ChosenItem {
  std::int64_t id = 0;
  std::string name;
};
struct ChosenMember {
  int id = 0;
  std::string name;
  std::uint8_t style = 0;
};

// One Generate check: the message shows when `failed` holds.
struct VoucherCheck {
  bool failed;
  const char* message;
};
// The message of the first failed check, in the order given; nullptr when all passed.
const char* FirstFailure(std::initializer_list<VoucherCheck> checks);

// Generate's outcome: a refusal (the first failed check's message) or the lines. A refusal
// may be put as a question with Yes and No; whatever the answer, nothing is generated.
struct VoucherDraft {
  std::string refusal;
  VoucherLines lines;
  bool askYesNo = false;

  static VoucherDraft Refuse(std::string message) { return {std::move(message), {}}; }
  static VoucherDraft RefuseAsking(std::string message) { return {std::move(message), {}, true}; }
  static VoucherDraft Of(VoucherLines lines) { return {{}, std::move(lines)}; }
  bool Refused() const { return !refusal.empty(); }
};

}  // namespace velk::finance
