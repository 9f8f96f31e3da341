// Requests 50584, 50585 and 50587; the contract is in ledger_books.h. Statements are built
// only from fixed texts and the validated table prefix; every value is bound.
#include "server/services/ledger_books.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/number.h"
#include "server/core/schema.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "server/services/tree_records.h"
#include "wire/codes.h"
#include "wire/ledger_book_records.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

using Body = wire::_LEDGERBOOK_BODY;

// A condition on the key columns (of FinancialSheet and Vouchers alike) and its values.
struct Selection {
  // The values are bound in order to the ? marks of `where`, starting at 1 (see Run), so every ?
  // added to the text must push its value at the same point in the list.
  std::string where;
  std::vector<long long> args;
};

// BookKeyOf fills these by aggregate order from the body's Kind, Style, Id, LedgerId and SubId, so
// reordering the fields changes which body field lands where.
struct BookKey {
  int kind = 0, style = 0, id = 0, ledger = 0, subId = 0;
};

// The enumerators are the kind numbers the body sends, 0 to 5, and ChooseSelection switches on
// them directly.
enum Kind { kLedger = 0, kMember, kRelationOrCharge, kRelation, kGoods, kSpecial };

// The sub-account filter is added only for SubId above 0; 0 or a negative SubId leaves the
// selection untouched. For example, SubId 2 over "LedgerId=?" with {6601} gives "LedgerId=? and
// SubId=?" with {6601, 2}.
Selection WithSubFilter(const BookKey& k, std::string where, std::vector<long long> args) {
  if (k.subId > 0) {
    where += " and SubId=?";
    args.push_back(k.subId);
  }
  return {std::move(where), std::move(args)};
}

// " and MemberId<>0": said beside the leaves of a directory (never 0, as no record's id is),
// so that the lines are sought by the key's index, which holds only the lines that name one
// (server/core/schema.h).
std::string AndKeyIsSet(std::string_view column) { return " and " + KeyIsSet(column); }

// One record, or every leaf below a directory.
Selection RecordOrDirectory(const TreeTable& tree, const BookKey& k) {
  const std::string id(tree.idColumn);
  // A Style below the directory range names a single record. Its id is the first bound value, so
  // it goes to the ? of KeyEquals, and the ledger goes to the ? after it.
  if (!wire::IsDirectoryStyle(k.style)) {
    return WithSubFilter(k, KeyEquals(id, k.id) + " and LedgerId=?", {k.id, k.ledger});
  }
  // A directory selects the leaves of its subtree. k.id is bound to the placeholder inside the
  // LeavesBelowSql text and k.ledger to the trailing LedgerId.
  return WithSubFilter(k, id + " in (" + LeavesBelowSql(tree, 1) + ")" + AndKeyIsSet(id) + " and LedgerId=?",
                       {k.id, k.ledger});
}

Selection SpecialSelection(const BookKey& k) {
  const bool memberAndRelationLedger =
      k.ledger == wire::LEDGER_OTHER_RECEIVABLE || k.ledger == wire::LEDGER_OTHER_PAYABLE;
  // The member-expense case matches on the first digit of the sub-account's text. SubId 30012 is
  // kept and 40003 is not, and no SubId filter is added.
  if (k.ledger == wire::LEDGER_EXPENSE && k.subId == 3 && k.style == 3)
    return {"LedgerId=? and substr(cast(SubId as text),1,1)='3'", {k.ledger}};
  // Every member's (or every relation's) part of the ledger: each key that names one, whether
  // or not its record is still a member or relation, so that no line drops out of the book.
  if (memberAndRelationLedger && wire::IsDirectoryStyle(k.style))
    return {"LedgerId=? and " + KeyIsSet(k.subId == 1 ? "MemberId" : "BsRelationId"), {k.ledger}};
  // Any other special key is the whole ledger, narrowed by SubId when it is above 0.
  return WithSubFilter(k, "LedgerId=?", {k.ledger});
}

// An empty result means nothing is selected, and the handlers then answer status 0 with no
// records.
std::optional<Selection> ChooseSelection(const BookKey& k) {
  switch (k.kind) {
    // The whole ledger deliberately skips WithSubFilter, so SubId has no effect for kind 0.
    case kLedger: return Selection{"LedgerId=?", {k.ledger}};
    case kMember: return RecordOrDirectory(kMemberTree, k);
    // A record Style here means a single relation. Of the directory Styles, only the charge person
    // is accepted, and it selects the relations whose ChargeId is that member's id.
    case kRelationOrCharge:
      if (!wire::IsDirectoryStyle(k.style)) return RecordOrDirectory(kBsRlTree, k);
      if (k.style != wire::STYLE_CHARGE_PERSON) return std::nullopt;
      return WithSubFilter(k,
                           "BsRelationId in (select BsRelationId from BsRelations where ChargeId=?)" +
                               AndKeyIsSet("BsRelationId") + " and LedgerId=?",
                           {k.id, k.ledger});
    case kRelation: return RecordOrDirectory(kBsRlTree, k);
    case kGoods: return RecordOrDirectory(kInvtTree, k);
    case kSpecial: return SpecialSelection(k);
    default: return std::nullopt;
  }
}

// Run only prepares and binds. The statement comes back unstepped, and the caller steps it.
store::Statement Run(store::Database& db, const std::string& sql, const Selection& sel) {
  store::Statement s = db.Prepare(sql);
  int i = 1;
  for (long long v : sel.args) s.Bind(i++, v);
  return s;
}

// `amount` is the summed opening quantity. `cents` is the opening money in whole cents, so the
// sums add exactly.
struct Opening {
  long long amount = 0;
  std::int64_t cents = 0;
};

// The sum over the selection's keys of each key's first opening in the year.
Opening SelectionOpening(store::Database& db, const std::string& prefix, const Selection& sel) {
  // Each OpenSum is rounded to cents before summing, so 0.1 and 0.2 add to 30 cents rather than a
  // binary near-miss. The grouped inner query yields one opening row per IdString.
  store::Statement s = Run(db,
                           "select sum(OpenAmount),sum(cast(round(OpenSum*100) as integer)) from "
                           "(select OpenAmount,OpenSum,min(CountDate) from " +
                               prefix + "FinancialSheet where " + sel.where + " group by IdString)",
                           sel);
  Opening o;
  // When no row comes back, both the quantity and the money stay 0.
  if (s.Step()) {
    o.amount = s.Int(0);
    o.cents = s.Int(1);
  }
  return o;
}

int AnswerSummary(RequestContext& ctx, const std::string& prefix, const Selection& sel) {
  store::Statement dates =
      Run(ctx.db,
          "select CountDate,sum(cast(round(DebitSum*100) as integer)),"
          "sum(cast(round(CreditSum*100) as integer)) from " +
              prefix + "FinancialSheet where " + sel.where + " group by CountDate order by CountDate",
          sel);
  using Row = wire::_LEDGERSUM_ROW;
  // The head is written only before the first date row. An empty selection therefore answers no
  // records and status 0, and its opening is never queried.
  int count = 0;
  while (dates.Step()) {
    if (count++ == 0) {
      text::FieldWriter head = ctx.reply.AddRecord(sizeof(wire::_LEDGERSUM_HEAD));
      const Opening opening = SelectionOpening(ctx.db, prefix, sel);
      // The summary head carries only the opening money; the quantity that SelectionOpening also
      // returns is not used here.
      head.Money(0, sizeof(wire::_LEDGERSUM_HEAD::OpenSum), text::FromCents(opening.cents));
    }
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(Row));
    PutText(row, VELK_FIELD(Row, CountDate), dates.Text(0));
    row.Money(offsetof(Row, DebitSum), sizeof(Row::DebitSum), text::FromCents(dates.Int(1)));
    row.Money(offsetof(Row, CreditSum), sizeof(Row::CreditSum), text::FromCents(dates.Int(2)));
  }
  // The count is the number of date rows; the head is not counted.
  return count;
}

// The head and the voucher lines of a detail book; returns the number of lines.
int AnswerDetail(RequestContext& ctx, const std::string& prefix, const Selection& sel) {
  using Head = wire::_LEDGERDETAIL_HEAD;
  using Row = wire::_LEDGERDETAIL_ROW;
  // The detail head is always written, with zeros when the selection has no sheet rows, so the
  // caller can add 1 for it.
  const Opening opening = SelectionOpening(ctx.db, prefix, sel);
  {
    text::FieldWriter head = ctx.reply.AddRecord(sizeof(Head));
    PutInt(head, VELK_FIELD(Head, OpenAmount), opening.amount);
    head.Money(offsetof(Head, OpenSum), sizeof(Head::OpenSum), text::FromCents(opening.cents));
  }
  store::Statement lines = Run(ctx.db,
                               "select AccDate,VoucherId,ActionType,Amount,SumofMoney,Descript from " + prefix +
                                   "Vouchers where " + sel.where + " order by VoucherId,TabId,LineId",
                               sel);
  int count = 0;
  for (; lines.Step(); ++count) {
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(Row));
    PutText(row, VELK_FIELD(Row, AccDate), lines.Text(0));
    PutText(row, VELK_FIELD(Row, VoucherId), lines.Text(1));
    PutInt(row, VELK_FIELD(Row, ActionType), lines.Int(2));
    PutInt(row, VELK_FIELD(Row, Amount), lines.Int(3));
    // Line money is passed on as a double straight from Vouchers, unlike the summary's sums, which
    // are rounded to cents.
    row.Money(offsetof(Row, SumofMoney), sizeof(Row::SumofMoney), lines.Double(4));
    PutText(row, VELK_FIELD(Row, Descript), lines.Text(5));
  }
  return count;
}

BookKey BookKeyOf(const text::FieldReader& raw) {
  const BodyFields body(raw);
  return {body.Int(VELK_FIELD(Body, Kind)), body.Int(VELK_FIELD(Body, Style)), body.Int(VELK_FIELD(Body, Id)),
          body.Int(VELK_FIELD(Body, LedgerId)), body.Int(VELK_FIELD(Body, SubId))};
}

// "LedgerId in (1122,1123,1221,2001,2202,2203,2241)".
std::string CurrentAccountLedgers() {
  std::string list;
  // The comma goes only before the second and later ledgers. For example, 1122 and then 1123 yield
  // "1122,1123".
  for (int ledger : wire::RELATION_CURRENT_LEDGERS) list += (list.empty() ? "" : ",") + text::FormatInt(ledger);
  return "LedgerId in (" + list + ")";
}

}  // namespace

int HandleLedgerSummaryBook(RequestContext& ctx) {
  const std::optional<Selection> sel = ChooseSelection(BookKeyOf(ctx.body));
  // An unknown kind, or kind 2 with a Style other than the charge person, answers status 0 and an
  // empty reply.
  if (!sel) return 0;
  return AnswerSummary(ctx, BodyYearPrefix(ctx), *sel);
}

int HandleLedgerDetailBook(RequestContext& ctx) {
  const std::optional<Selection> sel = ChooseSelection(BookKeyOf(ctx.body));
  if (!sel) return 0;
  // The +1 counts the head that AnswerDetail always writes, so an empty book answers 1.
  return AnswerDetail(ctx, BodyYearPrefix(ctx), *sel) + 1;
}

int HandleBsRlAccountDetail(RequestContext& ctx) {
  // The ledger list is built once, on the first call. It holds literal numbers, not bound values.
  static const std::string kLedgers = CurrentAccountLedgers();
  const int relation = BodyFields(ctx.body).Int(VELK_FIELD(wire::_BSRL_ACCOUNT_DETAIL_BODY, BsRelationId));
  // The empty prefix reads the request's own database. The relation is the only bound value, for
  // the ? of KeyEquals.
  return AnswerDetail(ctx, "", Selection{KeyEquals("BsRelationId", relation) + " and " + kLedgers, {relation}});
}

void RegisterLedgerBookHandlers(HandlerTable& table) {
  // The two book requests take YearAtBodyStart, so the year text at the start of their body
  // selects the archive prefix that BodyYearPrefix returns.
  table.Add(wire::REQ_LEDGER_SUMMARY_BOOK, HandleLedgerSummaryBook, YearAtBodyStart);
  table.Add(wire::REQ_LEDGER_DETAIL_BOOK, HandleLedgerDetailBook, YearAtBodyStart);
  table.Add(wire::REQ_BSRL_ACCOUNT_DETAIL, HandleBsRlAccountDetail);
}

}  // namespace velk::server
