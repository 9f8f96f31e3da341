// Requests 50591, 50592 and 50593; the contract is in statement_figures.h.
#include "server/services/statement_figures.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/number.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/cent_figures.h"
#include "server/services/financial_sheet.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "server/services/sheet_figures_record.h"
#include "server/services/tree_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/statement_records.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using wire::_INCOME_STATEMENT_ROW;
using wire::_LEDGER_FIGURES_ROW;

// A ledger (SubId 0) or a ledger's sub-account.
using LedgerPart = std::pair<int, int>;

// The balance sheet's fixed parts after the ledgers.
constexpr int kSalesLedgers[] = {wire::LEDGER_REVENUE, wire::LEDGER_COST};
// Each of these four sub-accounts is paired with each of the two sales ledgers, which gives the 2
// × 4 = 8 parts that the balance sheet appends after the chart's ledgers.
constexpr int kSalesSubAccounts[] = {wire::SUBACC_OPERATING, wire::SUBACC_GOODS_SALES, wire::SUBACC_OPERATING_TRANSIT,
                                     wire::SUBACC_GOODS_TRANSIT};

// Collects column 0 of every row the statement yields, as int, in the statement's own order. A
// statement with no rows gives an empty vector.
std::vector<int> IntColumn(store::Database& db, const std::string& sql) {
  std::vector<int> values;
  store::Statement s = db.Prepare(sql);
  while (s.Step()) values.push_back(static_cast<int>(s.Int(0)));
  return values;
}

// One ledger-figures record per part, each over [from, to] of the year's sheet.
int AnswerLedgerFigures(RequestContext& ctx, const std::vector<LedgerPart>& parts, const std::string& prefix,
                        const QueryPeriod& period) {
  using Row = _LEDGER_FIGURES_ROW;
  // One block of parts.size() records is reserved up front. Each row below is the slice at i *
  // sizeof(Row) of that block, so the records follow the order of parts.
  text::FieldWriter all = ctx.reply.Records(static_cast<int>(parts.size()), sizeof(Row));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto [ledger, sub] = parts[i];
    text::FieldWriter row = all.Sub(i * sizeof(Row), sizeof(Row));
    PutInt(row, VELK_FIELD(Row, LedgerId), ledger);
    PutInt(row, VELK_FIELD(Row, SubId), sub);
    // The figures block goes at the offset of Figures within the row. Each part sums only its own
    // (LedgerId, SubId) key over the period, with SubId 0 standing for the ledger itself.
    PutSheetFigures(row, offsetof(Row, Figures),
                    SumFinancialSheet(ctx.db, prefix, period.from, period.to, {.LedgerId = ledger, .SubId = sub}));
  }
  // The status is the number of parts. A part whose sums are all zero still gets its record.
  return static_cast<int>(parts.size());
}

// ---- income statement ----

struct IncomeSums {
  // Sums are held as the std::int64_t cents that PutIncomeRow turns back into money.
  CentFigures figures;
  bool moved = false;  // a key of it has a sheet line in the period
};

// Which members' keys count: every member, or those of the set.
struct MemberChoice {
  bool all = true;
  std::set<int> members;
  // With all set, every member passes and the set is never consulted.
  bool Takes(int member) const { return all || members.count(member) > 0; }
};

// Member 0 gives the default choice, which takes every member. Otherwise a style that is not a
// directory style takes only that member, and a directory style takes the ids that
// LeavesBelowSql's statement returns for it.
MemberChoice ChooseMembers(store::Database& db, int member, int style) {
  if (member == 0) return {};
  MemberChoice choice{false, {}};
  if (!wire::IsDirectoryStyle(style)) {
    choice.members.insert(member);
    return choice;
  }
  store::Statement s = db.Prepare(LeavesBelowSql(kMemberTree, 1));
  s.BindAll(member);
  while (s.Step()) choice.members.insert(static_cast<int>(s.Int(0)));
  return choice;
}

// The sums of one ledger's chosen keys, per sub-account for the sales ledgers.
void AddLedger(store::Database& db, const std::string& prefix, const QueryPeriod& period, int ledger,
               const MemberChoice& members, std::map<LedgerPart, IncomeSums>& out) {
  // Only the revenue and cost ledgers keep their sub-accounts apart. Every other ledger folds all
  // its chosen keys into the single part with SubId 0.
  const bool perSubAccount = ledger == wire::LEDGER_REVENUE || ledger == wire::LEDGER_COST;
  ForEachSheetKey(db, prefix, period.from, period.to, {.LedgerId = ledger}, [&](const SheetKeyFigures& k) {
    if (!members.Takes(k.key.MemberId)) return;
    // Keys of the same part add into one entry, which operator[] creates on first use. For
    // example, ledger 6602 keys with sub-accounts 3 and 5 both land in {6602, 0}.
    IncomeSums& s = out[{ledger, perSubAccount ? k.key.SubId : 0}];
    s.figures.Add(CentFigures::Of(k.figures));
    // A part counts as moved once any of its keys had a sheet line, even if its sums net to zero.
    s.moved = s.moved || k.moved;
  });
}

void PutIncomeRow(text::FieldWriter row, const LedgerPart& part, const IncomeSums& s) {
  using Row = _INCOME_STATEMENT_ROW;
  PutInt(row, VELK_FIELD(Row, LedgerId), part.first);
  PutInt(row, VELK_FIELD(Row, SubId), part.second);
  const std::pair<wire::FieldRef, std::int64_t> money[] = {
      {VELK_FIELD(Row, OpenSum), s.figures.open},
      {VELK_FIELD(Row, DSum), s.figures.debit},
      {VELK_FIELD(Row, CSum), s.figures.credit},
      {VELK_FIELD(Row, CloseSum), s.figures.close},
  };
  // Each cent figure goes through text::FromCents before Money writes it, so 12345 cents is
  // written as 123.45.
  for (const auto& [field, cents] : money) row.Money(field.offset, field.width, text::FromCents(cents));
}

}  // namespace

int HandleBalanceSheet(RequestContext& ctx) {
  using B = wire::_BALANCE_SHEET_BODY;
  const std::string date = DateField(ctx.body, VELK_FIELD(B, Date));
  // The date is checked before any query is run. A date that is not a real date returns the
  // failure built from this request's number and 1.
  if (const int refused = CheckDate(ctx, date, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  std::vector<LedgerPart> parts;
  // The two sales ledgers are left out here by code, because they are added below once per
  // sub-account instead. The remaining ledgers come in code order.
  for (int ledger : IntColumn(ctx.db,
                              "select LedgerId from LedgerAccounts "
                              "where LedgerId not in (6001,6401) order by LedgerId"))
    parts.push_back({ledger, 0});
  for (int ledger : kSalesLedgers)
    for (int sub : kSalesSubAccounts) parts.push_back({ledger, sub});
  return AnswerLedgerFigures(ctx, parts, BodyYearPrefix(ctx), {date, date});
}

int HandleProfitItems(RequestContext& ctx) {
  using B = wire::_PROFIT_ITEMS_BODY;
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  std::vector<LedgerPart> parts;
  // Casting the ledger code to text and taking its first two characters picks ledgers such as 6601
  // or 6602. The order is by ledger, then by sub-account id.
  store::Statement s = ctx.db.Prepare(
      "select LedgerId,AccountId from SubAccounts "
      "where substr(cast(LedgerId as text),1,2)='66' order by LedgerId,AccountId");
  while (s.Step()) parts.push_back({static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1))});
  return AnswerLedgerFigures(ctx, parts, BodyYearPrefix(ctx), period);
}

int HandleIncomeStatement(RequestContext& ctx) {
  using B = wire::_INCOME_STATEMENT_BODY;
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  const BodyFields body(ctx.body);
  // MemberId and Style are read from the body as numbers before the choice is made.
  const MemberChoice members = ChooseMembers(ctx.db, body.Int(VELK_FIELD(B, MemberId)), body.Int(VELK_FIELD(B, Style)));
  const std::string prefix = BodyYearPrefix(ctx);
  std::map<LedgerPart, IncomeSums> sums;
  // The ledgers whose code starts with '6' are read from the chart of the body's year, using the
  // same prefix as the sums.
  for (int ledger : IntColumn(ctx.db, "select LedgerId from " + prefix +
                                          "LedgerAccounts where substr(cast(LedgerId as text),1,1)"
                                          "='6' order by LedgerId"))
    AddLedger(ctx.db, prefix, period, ledger, members, sums);
  int count = 0;
  // std::map orders its keys by ledger, then sub-account, and that gives the answer its order.
  // Parts without a sheet line in the period are skipped.
  for (const auto& [part, s] : sums) {
    if (!s.moved) continue;
    PutIncomeRow(ctx.reply.AddRecord(sizeof(_INCOME_STATEMENT_ROW)), part, s);
    ++count;
  }
  // The status is the number of rows written, which is 0 when no chosen key moved.
  return count;
}

void RegisterStatementFigureHandlers(HandlerTable& table) {
  table.Add(wire::REQ_BALANCE_SHEET, HandleBalanceSheet, YearAtBodyStart);
  table.Add(wire::REQ_PROFIT_ITEMS, HandleProfitItems, YearAtBodyStart);
  table.Add(wire::REQ_INCOME_STATEMENT, HandleIncomeStatement, YearAtBodyStart);
}

}  // namespace velk::server
