// Requests 50571, 50583, 50572 and 50561; the contract is in finsheet_queries.h.
#include "server/services/finsheet_queries.h"

#include <string>
#include <vector>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/financial_sheet.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "server/services/sheet_figures_record.h"
#include "wire/codes.h"
#include "wire/finsheet_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// The status the clients know for 50561's reversed period (it carries another request's
// number).
constexpr int kExpenseDetailFromAfterTo = -5054301;

// The five parts of a sheet key as body B carries them.
template <class B>
SheetKey KeyOfBody(const text::FieldReader& bytes) {
  // Each of the five parts is read at B's own field offset, so one template serves every body that
  // carries a key. A part left 0 means "any" when the key is used as a SheetFilter.
  const BodyFields body(bytes);
  return {body.Int(VELK_FIELD(B, LedgerId)), body.Int(VELK_FIELD(B, SubId)), body.Int(VELK_FIELD(B, MemberId)),
          body.Int(VELK_FIELD(B, BsRelationId)), body.Int(VELK_FIELD(B, InventoryId))};
}

// The answer is always exactly one _SHEET_FIGURES record, written at offset 0, and the handler
// reports that one record.
int AnswerFigures(RequestContext& ctx, const SheetFigures& f) {
  text::FieldWriter answer = ctx.reply.Records(1, sizeof(wire::_SHEET_FIGURES));
  PutSheetFigures(answer, 0, f);
  return 1;
}

// One year's part of 50561: every debit row of a member-expense sub-account that names a
// member, with the names of that year's tables; a member who is gone lends no name but
// keeps his rows. Parameters: from, to.
std::string ExpenseRowsOf(const YearSlice& slice) {
  const std::string& p = slice.prefix;
  // Rows of members missing from that year's Members survive the left join with an empty name. The
  // inner join on SubAccounts drops rows whose sub-account is absent. DebitSum becomes whole cents
  // inside SQL, so the outer sum adds integers.
  return "select F.MemberId as MemberId,ifnull(M.MemberName,'') as MemberName,F.SubId as SubId,"
         "S.AccountName as SubName," +
         text::FormatInt(slice.rank) +
         " as YearRank,"
         "cast(round(F.DebitSum*100) as integer) as Cents from " +
         p +
         "FinancialSheet F"
         " left join " +
         p +
         "Members M on M.MemberId=F.MemberId"
         " join " +
         p +
         "SubAccounts S on S.LedgerId=F.LedgerId and S.AccountId=F.SubId"
         " where F.MemberId<>0 and F.LedgerId=6601 and substr(cast(F.SubId as text),1,1)='3'"
         " and F.CountDate between ? and ?";
}

// One row per (member, sub-account); the names come from the row of the latest year
// (SQLite takes the bare columns from the row that gives max()).
std::string ExpenseDetailSql(const std::vector<YearSlice>& slices) {
  std::string rows;
  // Each slice adds its own two placeholders in slice order. Example: two slices give four
  // parameters, the first slice's from and to, then the second's.
  for (const YearSlice& slice : slices) rows += (rows.empty() ? "" : " union all ") + ExpenseRowsOf(slice);
  // Grouping merges one member's sub-account across years. After the GBK name order, the ids break
  // ties between equal names so the row order stays fixed.
  return "select MemberId,MemberName,SubId,SubName,max(YearRank),sum(Cents) from (" + rows +
         ") group by MemberId,SubId"
         " order by MemberName collate GBK,SubName collate GBK,MemberId,SubId";
}

std::vector<std::string> ExpenseDetailArchives(store::Database& db, const text::FieldReader& body) {
  using B = wire::_EXPENSE_DETAIL_BODY;
  return ClosedYearsOfRange(db, body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
}

}  // namespace

int HandleFinSheetSums(RequestContext& ctx) {
  using B = wire::_FINSHEET_SUMS_BODY;
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
  // On a refused period the handler answers with CheckPeriod's status and reads nothing more.
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  // The filter always keeps the body's ledger; every other nonzero part narrows the sum.
  const SheetFilter filter = KeyOfBody<B>(ctx.body);
  return AnswerFigures(ctx, SumFinancialSheet(ctx.db, BodyYearPrefix(ctx), period.from, period.to, filter));
}

int HandleFinSheetLatest(RequestContext& ctx) {
  using B = wire::_FINSHEET_LATEST_BODY;
  const std::string date = DateField(ctx.body, VELK_FIELD(B, CountDate));
  if (const int refused = CheckDate(ctx, date, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  const SheetKey key = KeyOfBody<B>(ctx.body);
  // This always reads the request's own database, with prefix "", unlike the sums. A key with no
  // row on or before the date answers all-zero figures, not an error.
  const std::optional<SheetRow> row = LatestSheetRow(ctx.db, "", key, date);
  return AnswerFigures(ctx, row ? row->figures : SheetFigures{});
}

int HandleExpenseSubAccSums(RequestContext& ctx) {
  using B = wire::_EXPENSE_SUBACC_BODY;
  using Row = wire::_EXPENSE_SUBACC_ROW;
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  // Member 0 leaves the filter open to every member, so each row then sums its whole sub-account.
  const int member = BodyFields(ctx.body).Int(VELK_FIELD(B, MemberId));
  const std::string prefix = BodyYearPrefix(ctx);
  store::CRecordReader rs;
  // There is one answer row per sub-account of the expense ledger, also for one without movement,
  // whose figures are all zero.
  rs.Open(ctx.db, "select AccountId,AccountName from SubAccounts where LedgerId=? order by AccountId",
          wire::LEDGER_EXPENSE);
  return AnswerRows<Row>(rs, ctx.reply, [&](text::FieldWriter& row, const store::CRecordReader& r) {
    const int account = r.GetInt("AccountId");
    PutInt(row, VELK_FIELD(Row, AccountId), account);
    PutText(row, VELK_FIELD(Row, AccountName), r.GetString("AccountName"));
    const SheetFilter filter{wire::LEDGER_EXPENSE, account, member, 0, 0};
    // Each row costs its own walk of the sub-account's keys over the period.
    PutSheetFigures(row, offsetof(Row, Figures), SumFinancialSheet(ctx.db, prefix, period.from, period.to, filter));
  });
}

int HandleExpenseDetail(RequestContext& ctx) {
  using B = wire::_EXPENSE_DETAIL_BODY;
  using Row = wire::_EXPENSE_DETAIL_ROW;
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
  // A reversed period here answers kExpenseDetailFromAfterTo in place of CheckPeriod's usual
  // status.
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1), kExpenseDetailFromAfterTo))
    return refused;
  const std::vector<YearSlice> slices = RangeSlices(ctx, period);
  store::Statement s = ctx.db.Prepare(ExpenseDetailSql(slices));
  // Placeholders are numbered from 1 and bound two per slice, in the order ExpenseDetailSql joined
  // the slices.
  int i = 1;
  for (const YearSlice& slice : slices) {
    s.Bind(i++, slice.period.from);
    s.Bind(i++, slice.period.to);
  }
  int count = 0;
  // count grows once per row written, and the handler returns it as its record count.
  for (; s.Step(); ++count) {
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(Row));
    PutInt(row, VELK_FIELD(Row, MemberId), s.Int(0));
    PutText(row, VELK_FIELD(Row, MemberName), s.Text(1));
    PutInt(row, VELK_FIELD(Row, SubId), s.Int(2));
    PutText(row, VELK_FIELD(Row, SubName), s.Text(3));
    // The summed cents become money only here, so the total across years is added in exact
    // integers.
    row.Money(offsetof(Row, DebitSum), sizeof(Row::DebitSum), text::FromCents(s.Int(5)));
  }
  return count;
}

void RegisterFinSheetQueryHandlers(HandlerTable& table) {
  // The sums handlers register YearAtBodyStart to go with their BodyYearPrefix reads. The
  // latest-row handler registers none, matching its fixed "" prefix. The expense detail gets the
  // closed years of its range.
  table.Add(wire::REQ_FINSHEET_SUMS, HandleFinSheetSums, YearAtBodyStart);
  table.Add(wire::REQ_FINSHEET_LATEST, HandleFinSheetLatest);
  table.Add(wire::REQ_EXPENSE_SUBACC_SUMS, HandleExpenseSubAccSums, YearAtBodyStart);
  table.Add(wire::REQ_EXPENSE_DETAIL, HandleExpenseDetail, ExpenseDetailArchives);
}

}  // namespace velk::server
