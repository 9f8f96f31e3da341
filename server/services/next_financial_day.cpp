// Request 99998, the next financial day; the contract is in next_financial_day.h.
#include "server/services/next_financial_day.h"

#include "server/core/timestamp.h"
#include "server/services/financial_date.h"
#include "server/services/handler_helpers.h"
#include "server/services/year_end.h"
#include "wire/requests.h"
#include "wire/settlement_records.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using wire::HandlerFailure;

// A refused month-end settlement answers with the voucher-save request's first failure code, not
// with one of this request's own codes.
constexpr int kSettlementFailure = HandlerFailure(wire::REQ_VOUCHER_SAVE, 1);

void Answer(Reply& reply, const std::string& systemTime, const std::string& newDate) {
  using A = wire::_NEXT_FIN_DAY_ANSWER;
  // The digits are made from the system time and the new date. The first eight digits and the
  // remainder become the two parts of the new session timestamp.
  const std::string digits = TimestampDigits(systemTime, newDate);
  // The system-date field takes only the first ten characters of the stored system time.
  reply.AppendReplyField(sizeof(A::SystemDate), systemTime.substr(0, 10));
  reply.AppendReplyField(sizeof(A::AccDate), newDate);
  reply.AppendReplyField(sizeof(A::Timestamp), MakeTimestamp(digits.substr(0, 8), digits.substr(8)));
}

}  // namespace

int HandleNextFinDay(RequestContext& ctx) {
  const FinancialDates d = ReadFinancialDates(ctx.db);
  // If the system time is on day 14 and the financial day is 14, then next is 15. The comparison
  // is negative, so the move is refused. If the system time is on day 15, the move goes on.
  const clock::DateTime next = clock::AddDays(d.financial, 1);
  if (clock::CompareDateTime(d.system, next) < 0)
    return Refuse(ctx.reply, HandlerFailure(wire::REQ_NEXT_FIN_DAY, 1), MSG_DATE_AFTER_CLOCK);

  std::string message;
  // The message is filled only by a refusal, and it is passed on as the answer's text.
  switch (MoveFinancialDate(ctx.db, ctx.now, ctx.session.memberId, d.financial, next, message)) {
    case MoveResult::kMonthRefused: return Refuse(ctx.reply, kSettlementFailure, message);
    case MoveResult::kYearRefused: return Refuse(ctx.reply, HandlerFailure(wire::REQ_NEXT_FIN_DAY, 2), message);
    case MoveResult::kMoved: break;
  }
  // The answer is built only after the move has succeeded, so a refused move never sends a new
  // timestamp.
  Answer(ctx.reply, d.systemTime, clock::FormatDate(next));
  return 1;
}

void PrepareNextFinDay(CDBAccess& dba, store::Database& db, const text::FieldReader&, PreparedFiles& prepared) {
  const FinancialDates d = ReadFinancialDates(db);
  // The archive is attached only when tomorrow falls in another year, meaning today is the last
  // day of the financial year.
  if (clock::AddDays(d.financial, 1).year != d.financial.year) AttachNewArchive(dba, db, d.financial.year, prepared);
}

}  // namespace velk::server
