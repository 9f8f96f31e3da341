// Request 50501, voucher save and reversal; the contract is in voucher_save.h.
#include "server/services/voucher_save.h"

#include <algorithm>
#include <cstdint>

#include "platform/store/record_reader.h"
#include "platform/text/gbk.h"
#include "platform/text/number.h"
#include "server/core/id_allocator.h"
#include "server/services/archive_base_rows.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/financial_date.h"
#include "server/services/handler_helpers.h"
#include "server/services/posting_engine.h"
#include "server/services/query_periods.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/voucher_line.h"
#include "wire/voucher_records.h"

namespace velk::server {
namespace {

using wire::VoucherLineFields;

constexpr std::size_t kRecvItemIdLength = 12;  // a receivable memo item, as a voucher number
constexpr std::size_t kDescriptBytes = 100;
constexpr std::size_t kRemarkBytes = 60;

int Fail(RequestContext& ctx, int n, std::string_view message) {
  return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_VOUCHER_SAVE, n), message);
}

bool DigitsOrEmpty(const std::string& s, std::size_t n) { return s.empty() || text::IsDigits(s, n); }

// Money that could not be written back into its own field ("%-.2f" within the field's
// width) is no amount a client can have typed; summing such values would overflow.
bool MoneyFitsItsField(double money) {
  return text::FitsMoneyField(money, sizeof(wire::_VOUCHERLINE_WIRE::SumofMoney));
}

bool InExactForm(const VoucherLineFields& line) {
  return MoneyFitsItsField(line.SumofMoney) && DigitsOrEmpty(TrimSpaces(line.BillId), wire::kStockBillRowIdLength) &&
         IsRealDate(line.ServiceDate) && DigitsOrEmpty(line.ReverseId, wire::kVoucherIdLength) &&
         DigitsOrEmpty(line.RecvItemId, kRecvItemIdLength);
}

// Debit money equals credit money in whole cents; the engine books every action type but
// 1 as a credit, and so does this sum.
bool Balanced(const std::vector<VoucherLineFields>& lines) {
  std::int64_t debit = 0, credit = 0;
  for (const VoucherLineFields& line : lines)
    (wire::IsDebit(line.ActionType) ? debit : credit) += text::ToCents(line.SumofMoney);
  return debit == credit;
}

// The line books on a ledger of the chart and, where its ledger keeps sub-accounts, on one
// of them (or on none, sub-account 0).
bool BooksOnAKnownAccount(store::Database& db, const VoucherLineFields& line) {
  if (!AnyRow(db, "select 1 from LedgerAccounts where LedgerId=?", line.LedgerId)) return false;
  if (!wire::KeepsSubAccounts(line.LedgerId) || line.SubId == 0) return true;
  return AnyRow(db, "select 1 from SubAccounts where LedgerId=? and AccountId=?", line.LedgerId, line.SubId);
}

// ---- reversal ----

// The base records a line of a closed year's voucher names: its sub-account (for the
// ledgers whose sub-accounts are the business's own accounts and assets), member, business
// relation and goods.
bool CopyBaseRecordsOfLine(store::Database& db, const std::string& year, const VoucherLineFields& line) {
  static constexpr int kOwnSubAccountLedgers[] = {wire::LEDGER_CASH, wire::LEDGER_BANK, wire::LEDGER_DEFERRED,
                                                  wire::LEDGER_FIXED_ASSET};
  const bool ownSubAccount = std::find(std::begin(kOwnSubAccountLedgers), std::end(kOwnSubAccountLedgers),
                                       line.LedgerId) != std::end(kOwnSubAccountLedgers);
  return (!ownSubAccount || CopyArchiveBaseRow(db, ARCHIVE_ROW_SUBACCOUNT, line.LedgerId, line.SubId, year)) &&
         CopyArchiveBaseRow(db, ARCHIVE_ROW_MEMBER, 0, line.MemberId, year) &&
         CopyArchiveBaseRow(db, ARCHIVE_ROW_BSRL, 0, line.BsRelationId, year) &&
         CopyArchiveBaseRow(db, ARCHIVE_ROW_INVT, 0, line.InventoryId, year);
}

// Marks the voucher that line 0 names as reversed; 0, or the refusal's status.
int MarkReversed(RequestContext& ctx, const std::vector<VoucherLineFields>& lines) {
  const std::string& target = lines[0].ReverseId;
  const std::string year = target.substr(0, 4);
  const YearStanding standing = StandingOfYear(ctx.db, year);
  const std::string prefix = standing == YearStanding::kClosed ? ArchivePrefix(ctx.db, year) : "";
  if (standing == YearStanding::kUnknown || (standing == YearStanding::kClosed && prefix.empty()))
    return Fail(ctx, 3, MSG_REVERSE_TARGET_MISSING);

  store::CRecordReader rs;
  rs.Open(ctx.db, "select count(*) as N,max(IsReversed) as R from " + prefix + "Vouchers where VoucherId=?", target);
  if (rs.GetInt("N") == 0) return Fail(ctx, 3, MSG_REVERSE_TARGET_MISSING);
  if (rs.GetInt("R") == 1) return Fail(ctx, 1, MSG_ALREADY_REVERSED);
  ctx.db.Exec("update " + prefix + "Vouchers set IsReversed=1 where VoucherId=?", target);

  if (standing != YearStanding::kClosed) return 0;
  for (const VoucherLineFields& line : lines) {
    if (!CopyBaseRecordsOfLine(ctx.db, year, line)) return Fail(ctx, 1, MSG_HISTORY_COPY_FAILED);
  }
  return 0;
}

// ---- posting ----

PostingLine ToPostingLine(const VoucherLineFields& w, const std::string& accDate, const std::string& voucherId,
                          int makerId) {
  PostingLine p;
  p.AccDate = accDate;
  p.VoucherId = voucherId;
  p.TabId = w.TabId;
  p.LineId = w.LineId;
  p.MakerId = makerId;
  p.BillId = w.BillId;
  p.ServiceDate = w.ServiceDate;
  p.Descript = text::CutToGbkBytes(w.Descript, kDescriptBytes);
  p.LedgerId = w.LedgerId;
  p.SubId = w.SubId;
  p.MemberId = w.MemberId;
  p.BsRelationId = w.BsRelationId;
  p.InventoryId = w.InventoryId;
  p.ActionType = w.ActionType;
  p.Amount = w.Amount;
  p.SumofMoney = w.SumofMoney;
  p.Remark = text::CutToGbkBytes(w.Remark, kRemarkBytes);
  p.ReverseId = w.ReverseId;
  p.Flag = w.Flag & 0xFF;
  p.RecvItemId = w.RecvItemId;
  return p;
}

}  // namespace

int HandleVoucherSave(RequestContext& ctx) {
  std::vector<VoucherLineFields> lines;
  if (!wire::ReadVoucherBody(ctx.body, lines) || lines.empty()) return Fail(ctx, 4, MSG_VOUCHER_BODY_SHORT);
  if (!std::all_of(lines.begin(), lines.end(), InExactForm)) return Fail(ctx, 5, MSG_VOUCHER_LINE_FORM);
  if (!Balanced(lines)) return Fail(ctx, 2, MSG_VOUCHER_UNBALANCED);

  std::string voucherId;
  if (AllocateId(ctx.db, IDKIND_VCH, voucherId) != 1) return Fail(ctx, 1, MSG_NO_VOUCHER_NUMBER);
  const std::string accDate = clock::FormatDate(ReadFinancialDates(ctx.db).financial);

  if (!lines[0].ReverseId.empty()) {
    const int status = MarkReversed(ctx, lines);
    if (status < 0) return status;
  }
  for (const VoucherLineFields& line : lines) {
    if (!BooksOnAKnownAccount(ctx.db, line)) return Fail(ctx, 5, MSG_VOUCHER_LINE_ACCOUNT);
  }
  for (const VoucherLineFields& line : lines) {
    PostingLine posting = ToPostingLine(line, accDate, voucherId, ctx.session.memberId);
    std::string message;
    if (PostVoucherLines(ctx.db, ctx.now, posting, message) != 1) return Fail(ctx, 1, message);
  }
  return 0;
}

std::vector<std::string> VoucherSaveArchives(const text::FieldReader& body) {
  std::vector<VoucherLineFields> lines;
  std::vector<std::string> years;
  if (!wire::ReadVoucherBody(body, lines) || lines.empty()) return years;
  const auto add = [&](const std::string& id) {
    const std::string year = id.substr(0, 4);
    if (std::find(years.begin(), years.end(), year) == years.end()) years.push_back(year);
  };
  if (!lines[0].ReverseId.empty()) add(lines[0].ReverseId);
  for (const VoucherLineFields& line : lines) {
    const std::string bill = TrimSpaces(line.BillId);
    if ((line.Flag & wire::VFLAG_BILL) && !bill.empty()) add(bill);
  }
  return years;
}

}  // namespace velk::server
