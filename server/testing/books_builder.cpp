// See books_builder.h. The creating requests answer no id: a new record is found by listing
// its table before and after (base records), by its number (bills: the highest number of
// the maker's rows; verified rows: the last row verified that day) or by the month's last
// number (vouchers).
#include "server/testing/books_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "server/testing/base_record_requests.h"
#include "server/testing/server_books.h"
#include "wire/account_records.h"
#include "wire/bsrelation_records.h"
#include "wire/goods_records.h"
#include "wire/member_records.h"
#include "wire/opening_records.h"
#include "wire/requests.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

// The rows of a tree list (the first 79 bytes of every tree's rows).
std::vector<TreeRow> ListTree(const ServerSession& s, int requestNo, std::size_t width,
                              const std::vector<char>& body = {}) {
  // The answer is a temporary that lives to the end of this full expression, and TreeRows copies
  // each row's id, name, style and parent into a TreeRow before returning, so nothing points into
  // the body afterwards; only the Rows overload taking a temporary is deleted.
  return TreeRows(s.Request(requestNo, body), width);
}

// The one row of `after` that `before` lacks.
TreeRow NewRow(const std::vector<TreeRow>& before, const std::vector<TreeRow>& after, int requestNo) {
  // Ids listed before the create; the first row of `after` whose id is not among them is taken as
  // new, so with several new rows the first one in list order wins.
  std::set<int> known;
  for (const TreeRow& r : before) known.insert(r.id);
  for (const TreeRow& r : after)
    if (!known.count(r.id)) return r;
  // With no new row the default TreeRow comes back with id 0, which MakeRecord returns as its
  // failure value without renaming.
  ADD_FAILURE() << requestNo << " answered success but no new record is listed";
  return {};
}

// An id that is not listed, such as 0 for the top level, gives a default row: id 0, empty name,
// style 0, and that is what the create body then carries as its parent.
TreeRow FindRow(const std::vector<TreeRow>& rows, int id) {
  for (const TreeRow& r : rows)
    if (r.id == id) return r;
  return {};
}

std::vector<TreeRow> Members(const ServerSession& s) {
  // Each tree's list answer has its own row width, but TreeRows reads only the shared leading
  // fields, so the width only sets the step from one row to the next.
  return ListTree(s, wire::REQ_MEMBER_LIST, sizeof(wire::_TREE_LIST_ROW));
}
std::vector<TreeRow> Relations(const ServerSession& s) {
  return ListTree(s, wire::REQ_BSRL_DETAIL_LIST, sizeof(wire::_BSRL_DETAIL_ROW));
}
std::vector<TreeRow> GoodsRecords(const ServerSession& s) {
  // The goods list takes a body of one id field, sent here as 0.
  return ListTree(s, wire::REQ_INVT_LIST, sizeof(wire::_INVT_DETAIL_ROW),
                  Body(wire::kIdWidth).Int({0, wire::kIdWidth}, 0));
}

// The body of 10101 and 20201: a record of the style in the directory.
Body TreeCreateBody(const ServerSession& s, int style, const TreeRow& parent) {
  using B = wire::_TREE_CREATE_BODY;
  // The parent's id, name and style are copied as the parent's list row shows them, then the
  // editor's name ends the body.
  Body b(sizeof(B));
  b.Int(VELK_FIELD(B, Style), style).Int(VELK_FIELD(B, ParentId), parent.id);
  b.Text(VELK_FIELD(B, ParentName), parent.name).Int(VELK_FIELD(B, ParentStyle), parent.style);
  return b.Tail(s.userName());
}

// Formats into a 16-byte buffer, where snprintf cuts anything longer; Serial(7, "%03d") gives
// "007".
std::string Serial(int n, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace

wire::BillMakeRow BillLine(int action, int area, int goods, int amount, const std::string& money,
                           const std::string& reverseId) {
  wire::BillMakeRow r;
  r.ActionType = action;
  r.SubId = area;
  r.InvtId = goods;
  r.Amount = amount;
  r.SumofMoney = money;
  r.ReverseId = reverseId;
  return r;
}

// The money and the salvage value go in as text, as the client holds them; this body has no
// trailing editor name.
Body OpeningAddBody(const OpeningEntry& e) {
  using B = wire::_OPENING_ADD_BODY;
  Body b(sizeof(B));
  b.Int(VELK_FIELD(B, LedgerId), e.ledger)
      .Int(VELK_FIELD(B, SubId), e.sub)
      .Int(VELK_FIELD(B, MemberId), e.member)
      .Int(VELK_FIELD(B, BsRelationId), e.relation)
      .Int(VELK_FIELD(B, InventoryId), e.goods)
      .Text(VELK_FIELD(B, SumofMoney), e.money)
      .Int(VELK_FIELD(B, Amount), e.amount)
      .Int(VELK_FIELD(B, AmtPeriod), e.periods)
      .Text(VELK_FIELD(B, SalvageValue), e.salvage);
  return b;
}

Body EstablishBody(const std::string& startDate) {
  using B = wire::_ESTABLISH_BODY;
  return Body(sizeof(B)).Text(VELK_FIELD(B, StartDate), startDate);
}

RawAnswer AddOpeningOn(const ServerSession& session, const OpeningEntry& e) {
  // The answer is returned unchecked, so a test can look at a refusal itself.
  return session.Request(wire::REQ_OPENING_ADD, OpeningAddBody(e));
}

RawAnswer EstablishAccountsOn(const ServerSession& session, const std::string& startDate) {
  return session.Request(wire::REQ_ESTABLISH_ACCOUNTS, EstablishBody(startDate));
}

bool BooksBuilder::Expect(const RawAnswer& a, int requestNo, int status) {
  // Success only when the whole answer arrived and its status is the one expected, 0 unless given.
  if (a.ok && a.status == status) return true;
  ADD_FAILURE() << "request " << requestNo << " answered "
                << (a.ok ? std::to_string(a.status) + " " + a.Message() : "nothing whole");
  return false;
}

int BooksBuilder::MakeRecord(const std::vector<TreeRow>& before, ListOf list, int createNo, const Body& create,
                             int renameNo, const RenameBody& rename) {
  // The `before` list must have been taken by the caller before this create is sent, or the new
  // record would already be in it and go unnoticed.
  if (!Expect(session_.Request(createNo, create), createNo)) return 0;
  const TreeRow row = NewRow(before, list(session_), createNo);
  // Trees that name a record in its create body pass no rename function; a failed lookup returns 0
  // here too.
  if (!rename || row.id == 0) return row.id;
  // The rename body is built from the row as listed after the create, with the editor's name
  // appended. A refused rename returns 0 even though the record exists.
  return Expect(session_.Request(renameNo, rename(row).Tail(session_.userName())), renameNo) ? row.id : 0;
}

int BooksBuilder::AddMember(const std::string& name, int style, int directory) {
  // The same listing gives the `before` ids and the parent row, so the directory must already be
  // listed when this runs.
  const std::vector<TreeRow> before = Members(session_);
  using B = wire::_MEMBER_RENAME_BODY;
  return MakeRecord(before, Members, wire::REQ_MEMBER_CREATE,
                    TreeCreateBody(session_, style, FindRow(before, directory)), wire::REQ_MEMBER_RENAME,
                    [&](const TreeRow& row) {
                      // The lambda captures `name` by reference, which holds because MakeRecord
                      // calls it before AddMember returns.
                      Body b(sizeof(B));
                      b.Int(VELK_FIELD(B, MemberId), row.id).Text(VELK_FIELD(B, MemberName), row.name);
                      return b.Int(VELK_FIELD(B, Style), row.style).Text(VELK_FIELD(B, NewName), name);
                    });
}

int BooksBuilder::AddMemberDirectory(const std::string& name, int parent) {
  return AddMember(name, wire::STYLE_DIRECTORY, parent);
}

int BooksBuilder::AddRelation(const std::string& name, int chargeId, int directory) {
  const int id = AddRelationRecord(name, directory, wire::STYLE_BSRL);
  // A refused create, or no member in charge, ends here with the record's id or 0.
  if (id == 0 || chargeId == 0) return id;
  using B = wire::_BSRL_SET_CHARGE_BODY;
  using I = wire::_ID_STYLE_ITEM;
  Body charge(sizeof(B));
  // One item follows the fixed part, so the count is 1; the item gives the new record's id and
  // style.
  charge.Int(VELK_FIELD(B, ChargeId), chargeId).Int(VELK_FIELD(B, ItemCount), 1);
  charge.Text(VELK_FIELD(B, LastEditName), session_.userName());
  charge.Append(Body(sizeof(I)).Int(VELK_FIELD(I, Id), id).Int(VELK_FIELD(I, Style), wire::STYLE_BSRL));
  // A refused 20121 returns 0 although the relation itself was created.
  return Expect(session_.Request(wire::REQ_BSRL_SET_CHARGE, charge), wire::REQ_BSRL_SET_CHARGE) ? id : 0;
}

int BooksBuilder::AddRelationDirectory(const std::string& name, int parent) {
  return AddRelationRecord(name, parent, wire::STYLE_DIRECTORY);
}

// Relations and their directories both go through the same create request; only the style in the
// body tells them apart.
int BooksBuilder::AddRelationRecord(const std::string& name, int parent, int style) {
  const std::vector<TreeRow> before = Relations(session_);
  using B = wire::_BSRL_RENAME_BODY;
  return MakeRecord(
      before, Relations, wire::REQ_BSRL_DIR_CREATE, TreeCreateBody(session_, style, FindRow(before, parent)),
      wire::REQ_BSRL_RENAME, [&](const TreeRow& row) {
        return Body(sizeof(B)).Int(VELK_FIELD(B, BsRelationId), row.id).Text(VELK_FIELD(B, NewName), name);
      });
}

int BooksBuilder::AddGoods(const std::string& name, const std::string& model, const std::string& unit, int directory) {
  using B = wire::_INVT_CREATE_BODY;
  Body b(sizeof(B));
  b.Int(VELK_FIELD(B, ParentId), directory).Text(VELK_FIELD(B, InventoryName), name);
  b.Text(VELK_FIELD(B, Model), model).Text(VELK_FIELD(B, Unit), unit);
  // The `before` list is fetched while the arguments are evaluated, so before MakeRecord sends the
  // create; the name travels in the create body, so no rename follows.
  return MakeRecord(GoodsRecords(session_), GoodsRecords, wire::REQ_INVT_CREATE, b.Tail(session_.userName()), 0, {});
}

int BooksBuilder::AddGoodsDirectory(const std::string& name, int parent) {
  using C = wire::_INVT_DIR_CREATE_BODY;
  using B = wire::_INVT_DIR_RENAME_BODY;
  // The directory's create body carries only its parent, so its name comes from the rename.
  return MakeRecord(GoodsRecords(session_), GoodsRecords, wire::REQ_INVT_DIR_CREATE,
                    Body(sizeof(C)).Int(VELK_FIELD(C, ParentId), parent).Tail(session_.userName()),
                    wire::REQ_INVT_DIR_RENAME, [&](const TreeRow& row) {
                      return Body(sizeof(B)).Int(VELK_FIELD(B, InventoryId), row.id).Text(VELK_FIELD(B, NewName), name);
                    });
}

int BooksBuilder::AddSubAccount(int ledger, const std::string& name, const std::string& remark) {
  using L = wire::_SUBACC_LIST_BODY;
  const Body list = Body(sizeof(L)).Int(VELK_FIELD(L, LedgerId), ledger);
  // The answer is kept in a local because Rows refuses a temporary; its rows are read into the set
  // before the lambda returns.
  auto ids = [&] {
    std::set<int> found;
    const RawAnswer a = session_.Request(wire::REQ_SUBACC_LIST, list);  // the rows point into it
    for (const text::FieldReader& r : Rows(a, sizeof(wire::_SUBACCOUNT_ROW)))
      found.insert(static_cast<int>(IntField(r, VELK_FIELD(wire::_SUBACCOUNT_ROW, AccountId))));
    return found;
  };
  const std::set<int> before = ids();
  using B = wire::_SUBACC_CREATE_BODY;
  Body b(sizeof(B));
  b.Int(VELK_FIELD(B, LedgerId), ledger).Text(VELK_FIELD(B, AccountName), name);
  b.Text(VELK_FIELD(B, Remark), remark);
  if (!Expect(session_.Request(wire::REQ_SUBACC_CREATE, b.Tail(session_.userName())), wire::REQ_SUBACC_CREATE))
    return 0;
  // The set is ordered, so with several new ids the smallest is returned.
  for (int id : ids())
    if (!before.count(id)) return id;
  ADD_FAILURE() << "50101 answered success but no new sub-account of " << ledger << " is listed";
  return 0;
}

bool BooksBuilder::AddOpening(const OpeningEntry& e) {
  return Expect(AddOpeningOn(session_, e), wire::REQ_OPENING_ADD);
}

bool BooksBuilder::Establish(const std::string& startDate, char kindAfter) {
  if (!Expect(EstablishAccountsOn(session_, startDate), wire::REQ_ESTABLISH_ACCOUNTS)) return false;
  // The accounts' new state takes a new sign-in under the other client kind; Login answering 1 is
  // success, as the header's example asserts.
  session_.SetClientKind(kindAfter);
  if (session_.Login() == 1) return true;
  ADD_FAILURE() << "the login after establishing was refused: " << session_.lastMessage();
  return false;
}

std::vector<std::string> BooksBuilder::MakeBill(const BillPlan& bill) {
  wire::BillMakeHead head;
  head.OpId = bill.handler;
  head.MakerId = session_.memberId();
  head.BusinessType = bill.type;
  head.BsRlId = bill.relation;
  head.PaymentMode = bill.paymentMode;
  head.Descript = bill.descript;
  const std::optional<std::vector<char>> body = wire::MakeBillMakeBody(head, bill.rows);
  // MakeBillMakeBody gives nothing when a row's money does not fit its field, and no request is
  // sent then.
  if (!body) {
    ADD_FAILURE() << "a bill row's money does not fit its field";
    return {};
  }
  if (!Expect(session_.Request(wire::REQ_BILL_MAKE, *body), wire::REQ_BILL_MAKE)) return {};
  // Bill numbers grow (the day, then its counter): the maker's highest is this bill.
  using Q = wire::_BILLLIST_QUERY;
  Body query(sizeof(Q));
  query.Int(VELK_FIELD(Q, MakerId), session_.memberId()).Int(VELK_FIELD(Q, BusinessType), bill.type);
  std::vector<std::string> all;
  const RawAnswer listed = session_.Request(wire::REQ_BILL_LIST, query);
  for (const text::FieldReader& r : Rows(listed, sizeof(wire::_BILLLIST_ROW)))
    all.push_back(Field(r, VELK_FIELD(wire::_BILLLIST_ROW, BillId)));
  // Sorted as strings, the last id belongs to the highest bill.
  std::sort(all.begin(), all.end());
  std::vector<std::string> rows;
  // An empty result is what MakeAndVerifyBill takes as failure, so no verify is sent.
  if (all.empty()) return rows;
  // The last three characters are the row; for listed ids 12345678901001 and 12345678901002 the
  // number is 12345678901 and both rows are kept, in row order.
  const std::string number = all.back().substr(0, all.back().size() - 3);
  for (const std::string& id : all)
    if (id.compare(0, number.size(), number) == 0) rows.push_back(id);
  EXPECT_EQ(rows.size(), bill.rows.size()) << "the rows listed under bill " << number;
  return rows;
}

std::vector<std::string> BooksBuilder::VerifyBill(const std::vector<std::string>& rowIds, int verifierId) {
  const RawAnswer a = session_.Request(wire::REQ_BILL_VERIFY, wire::MakeBillVerifyBody(verifierId, rowIds));
  if (!Expect(a, wire::REQ_BILL_VERIFY)) return {};
  // The verified number is the last one of the day the answer is dated: its rows come last
  // on the last page of that day's verified rows.
  using Q = wire::_STOCKBILLLIST_QUERY;
  // The first 10 characters of the answer's time, the YYYY-MM-DD day, bound both ends of the
  // query.
  const std::string day = a.dateTime.substr(0, 10);
  Body query(sizeof(Q));
  query.Text(VELK_FIELD(Q, FromDate), day).Text(VELK_FIELD(Q, ToDate), day);
  query.Int(VELK_FIELD(Q, Page), 999999);
  const RawAnswer list = session_.Request(wire::REQ_STOCKBILL_LIST, query);
  const std::size_t head = sizeof(wire::_STOCKBILLLIST_PREFIX);
  const std::size_t width = sizeof(wire::_STOCKBILLLIST_ROW);
  // A status of 0 or less, or a body shorter than the list's prefix plus one row, leaves no row to
  // read.
  if (!list.ok || list.status <= 0 || list.body.size() < head + width) {
    ADD_FAILURE() << "32141 lists no row verified on " << day << ": " << list.Message();
    return {};
  }
  // The last row is the final `width` bytes of the body, so the prefix before the rows is never
  // parsed.
  const text::FieldReader last = text::FieldReader(list.body).Sub(list.body.size() - width, width);
  const std::string number = Field(last, VELK_FIELD(wire::_STOCKBILLLIST_ROW, BillId)).substr(0, 12);
  std::vector<std::string> verified;
  // One id per given row, numbered from 1 in the order given: for three rows and number N, N001,
  // N002 and N003.
  for (std::size_t i = 0; i < rowIds.size(); ++i) verified.push_back(number + Serial(static_cast<int>(i) + 1, "%03d"));
  return verified;
}

std::vector<std::string> BooksBuilder::MakeAndVerifyBill(const BillPlan& bill, int verifierId) {
  const std::vector<std::string> rows = MakeBill(bill);
  // An empty bill skips the verify and returns the empty result.
  return rows.empty() ? rows : VerifyBill(rows, verifierId);
}

std::string BooksBuilder::PostVoucher(std::vector<wire::VoucherLineFields> lines, const std::string& reverses) {
  // MakeVoucherBody gives nothing when a line's number or money does not fit, and then no request
  // is sent.
  const std::optional<std::vector<char>> body = wire::MakeVoucherBody(Voucher(std::move(lines), reverses));
  if (!body) {
    ADD_FAILURE() << "a voucher line's number or money does not fit its field";
    return "";
  }
  if (!Expect(session_.Request(wire::REQ_VOUCHER_SAVE, *body), wire::REQ_VOUCHER_SAVE)) return "";
  // Numbered in the month of the financial date the session signed in on.
  const std::string month = session_.finDate().substr(0, 7);
  using B = wire::_VOUCHER_LAST_ID_BODY;
  const RawAnswer last = session_.Request(wire::REQ_VOUCHER_LAST_ID, Body(sizeof(B)).Text(VELK_FIELD(B, Month), month));
  // Only status 1 with a body at least as long as the answer layout gives a number.
  if (!last.ok || last.status != 1 || last.body.size() < sizeof(wire::_VOUCHER_LAST_ID_ANSWER)) {
    ADD_FAILURE() << "50541 gives no voucher number for " << month << ": " << last.Message();
    return "";
  }
  // The serial is read as one integer across the whole answer width.
  const long long serial = text::FieldReader(last.body).Int(0, sizeof(wire::_VOUCHER_LAST_ID_ANSWER));
  // For month "2024-03" and serial 42 the number is "202403" + "000042", that is 202403000042.
  return month.substr(0, 4) + month.substr(5, 2) + Serial(static_cast<int>(serial), "%06d");
}

}  // namespace velk::testing
