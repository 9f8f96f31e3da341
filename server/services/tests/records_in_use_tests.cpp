// Base records that the books name stay whole whoever asks, on established books whose
// openings, balances and vouchers name them and on a server restarted on its folder: a
// member who made a voucher is not deleted, a leaf in use does not become a directory to be
// deleted as one, a member directory is no relation's member in charge, and the voucher
// query and every list, book and summary of stored rows answer each row even where a folder
// an earlier version left names a record that is gone or has become a directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/services/sub_accounts.h"
#include "server/services/tests/tree_clients.h"
#include "server/testing/established_server.h"
#include "server/testing/server_books.h"
#include "wire/account_records.h"
#include "wire/bill_records.h"
#include "wire/finsheet_records.h"
#include "wire/ledger_book_records.h"
#include "wire/opening_records.h"
#include "wire/receivable_records.h"
#include "wire/trade_summary_records.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

using wire::_VOUCHER_QUERY_ROW;

constexpr const char* kCashier = "出纳丁";
constexpr const char* kCashierPassword = "pw2";

// The standard books, and two vouchers of four lines that a second administrator, the
// cashier, saved: a purchase of goods1 from the supplier on account (its bill made and
// verified by others) with a travel expense of the handler set against his advance, and a
// sale of goods1 to the relation, handled by the handler. A purchase bill of the
// administrator's waits for verification. The server runs restarted on the folder, signed
// in as "admin".
class RecordsInUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestServer& s = server();
    ASSERT_TRUE(s.SignInAsAdministrator(kCashier, kCashierPassword));
    ServerSession cashier(s.requestPort(), kCashier, kCashierPassword, '5');
    ASSERT_EQ(cashier.Login(), 1) << cashier.lastMessage();
    cashierId = cashier.memberId();
    BooksBuilder make(cashier);
    const std::vector<std::string> bill =
        books.make().MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                        .relation = b().supplier,
                                        .handler = b().handler,
                                        .paymentMode = wire::PAY_ON_ACCOUNT,
                                        .rows = {BillLine(wire::ACT_IN, b().area1, b().goods1, 10, "80.00")}},
                                       b().keeper);
    ASSERT_EQ(bill.size(), 1u);
    voucher =
        make.PostVoucher({WireLine(kDebit, wire::LEDGER_STOCK, b().area1, 80.00,
                                   {.relation = b().supplier, .goods = b().goods1, .amount = 10, .bill = bill[0]}),
                          WireLine(kCredit, wire::LEDGER_PAYABLE, 0, 80.00, {.relation = b().supplier}),
                          WireLine(kDebit, wire::LEDGER_EXPENSE, b().travel, 50.00, {.member = b().handler}),
                          WireLine(kCredit, wire::LEDGER_OTHER_RECEIVABLE, 0, 50.00, {.member = b().handler})});
    ASSERT_FALSE(voucher.empty());
    const LineParts trade{.member = b().handler, .relation = b().relation, .goods = b().goods1, .amount = 2};
    sale =
        make.PostVoucher({WireLine(kDebit, wire::LEDGER_RECEIVABLE, 0, 120.00,
                                   {.member = b().handler, .relation = b().relation, .flag = wire::VFLAG_RECV}),
                          WireLine(kCredit, wire::LEDGER_REVENUE, wire::SUBACC_GOODS_SALES, 120.00, trade),
                          WireLine(kDebit, wire::LEDGER_COST, wire::SUBACC_GOODS_SALES, 15.00, trade),
                          WireLine(kCredit, wire::LEDGER_STOCK, b().area1, 15.00, {.goods = b().goods1, .amount = 2})});
    ASSERT_FALSE(sale.empty());
    pending = books.make().MakeBill({.type = wire::BT_PURCHASE,
                                     .relation = b().supplier,
                                     .handler = b().handler,
                                     .paymentMode = wire::PAY_ON_ACCOUNT,
                                     .rows = {BillLine(wire::ACT_IN, b().area2, b().goods1, 4, "32.00")}});
    ASSERT_EQ(pending.size(), 1u);
    Restart();
  }

  TestServer& server() { return books.server(); }
  const StandardBooks& b() const { return books.books(); }

  void Restart() {
    server().Restart();
    server().userName = kAdministrator;
    server().password = kAdministratorPassword;
    ASSERT_EQ(server().Login('5'), 1);
    server().ClearNotices();
  }
  // What an earlier version left in the folder, written while no request runs; then the
  // server comes back on it.
  template <class... A>
  void LeftByAnEarlierVersion(const std::string& sql, A&&... args) {
    Exec(server(), sql, std::forward<A>(args)...);
    Restart();
  }

  // The lines 50542 answers for the voucher.
  std::vector<text::FieldReader> VoucherLines() {
    lastQuery =
        server().Request(wire::REQ_VOUCHER_QUERY, Body(sizeof(wire::_VOUCHER_QUERY_BODY)).Text({0, 13}, voucher));
    return Rows(lastQuery, sizeof(_VOUCHER_QUERY_ROW));
  }
  // Every line answered, each keeping the ids it was saved with.
  void ExpectAllFourLines() {
    const std::vector<text::FieldReader> lines = VoucherLines();
    ASSERT_EQ(lines.size(), 4u);
    for (const text::FieldReader& l : lines) EXPECT_EQ(IntField(l, VELK_FIELD(_VOUCHER_QUERY_ROW, MakerId)), cashierId);
    EXPECT_EQ(IntField(lines[0], VELK_FIELD(_VOUCHER_QUERY_ROW, InventoryId)), b().goods1);
    EXPECT_EQ(IntField(lines[1], VELK_FIELD(_VOUCHER_QUERY_ROW, BsRelationId)), b().supplier);
    EXPECT_EQ(IntField(lines[2], VELK_FIELD(_VOUCHER_QUERY_ROW, MemberId)), b().handler);
  }

  TreeRow Member(int id) { return members.Get(server(), id); }

  EstablishedServer books;
  int cashierId = 0;
  std::string voucher, sale;
  std::vector<std::string> pending;  // the administrator's purchase bill row in area2
  RawAnswer lastQuery;
  const MemberClient members;
  const BsRlClient relations;
  const InvtClient goods;
};

// The cashier is the maker of the voucher's lines: he may not be deleted, and the voucher
// keeps its four lines with his name.
TEST_F(RecordsInUseTest, AMemberWhoMadeAVoucherIsNotDeleted) {
  const TreeRow cashier = Member(cashierId);
  ASSERT_EQ(cashier.name, kCashier);
  ExpectRefused(server(), members.Delete(server(), cashier), -1012204, "该成员在凭证单据中已被使用，不能删除！");
  EXPECT_TRUE(members.Exists(server(), cashierId));
  ExpectAllFourLines();
  const std::vector<text::FieldReader> lines = VoucherLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Field(lines[3], VELK_FIELD(_VOUCHER_QUERY_ROW, MakerName)), kCashier);
}

// A folder where the maker, the member, the relation and the goods of the lines are gone or
// have become directories: the voucher query still answers every line, the names it cannot
// lend left empty.
TEST_F(RecordsInUseTest, TheVoucherQueryAnswersLinesWhoseRecordsAreGoneOrDirectories) {
  LeftByAnEarlierVersion("delete from Members where MemberId=?", cashierId);
  ExpectAllFourLines();
  const std::vector<text::FieldReader> withoutMaker = VoucherLines();
  ASSERT_EQ(withoutMaker.size(), 4u);
  EXPECT_EQ(Field(withoutMaker[0], VELK_FIELD(_VOUCHER_QUERY_ROW, MakerName)), "");

  LeftByAnEarlierVersion("update Inventories set Style=1 where InventoryId=?", b().goods1);
  LeftByAnEarlierVersion("update BsRelations set Style=1 where BsRelationId=?", b().supplier);
  LeftByAnEarlierVersion("update Members set Style=1 where MemberId=?", b().handler);
  ExpectAllFourLines();
  const std::vector<text::FieldReader> lines = VoucherLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Field(lines[0], VELK_FIELD(_VOUCHER_QUERY_ROW, InvtName)), "");
  EXPECT_EQ(Field(lines[1], VELK_FIELD(_VOUCHER_QUERY_ROW, BsRlName)), "");
  EXPECT_EQ(IntField(lines[2], VELK_FIELD(_VOUCHER_QUERY_ROW, MemberStyle)), 0);
}

// A stored row that names a record an earlier version let go (the handler, the supplier,
// the customer relation, goods1 and the cashier deleted) is still answered by every list,
// book and summary that shows such rows, its name left empty.
struct StoredRow {
  const char* what;
  int requestNo;
  std::vector<char> body;
  std::size_t head, width;  // the answer's head before its records, and a record's width
  wire::FieldRef field;     // the field that names the record
  std::string named;        // what it holds
};

TEST_F(RecordsInUseTest, NoListDropsARowWhoseRecordIsGone) {
  const StandardBooks& s = b();
  Exec(server(), "delete from Members where MemberId in (?,?)", s.handler, cashierId);
  Exec(server(), "delete from BsRelations where BsRelationId in (?,?)", s.supplier, s.relation);
  LeftByAnEarlierVersion("delete from Inventories where InventoryId=?", s.goods1);

  auto id = [](int v) { return std::to_string(v); };
  using namespace wire;
  auto trade = [&](int who) {
    using B = _TRADE_SUMMARY_BODY;
    Body body(sizeof(B));
    body.Text(VELK_FIELD(B, Year), "CUR").Text(VELK_FIELD(B, FromDate), "2024-03-01");
    return body.Text(VELK_FIELD(B, ToDate), "2024-03-31").Int(VELK_FIELD(B, Id), who).bytes();
  };
  Body stockBills(sizeof(_STOCKBILLLIST_QUERY));
  stockBills.Text(VELK_FIELD(_STOCKBILLLIST_QUERY, FromDate), "2024-03-01")
      .Text(VELK_FIELD(_STOCKBILLLIST_QUERY, ToDate), "2024-03-31")
      .Int(VELK_FIELD(_STOCKBILLLIST_QUERY, Page), 1);
  Body register_(sizeof(_REGISTER_LIST_BODY));
  register_.Text(VELK_FIELD(_REGISTER_LIST_BODY, Year), "CUR").Int(VELK_FIELD(_REGISTER_LIST_BODY, Mode), 1);
  Body allMembers(sizeof(_LEDGERBOOK_BODY));
  allMembers.Text(VELK_FIELD(_LEDGERBOOK_BODY, Year), "CUR")
      .Int(VELK_FIELD(_LEDGERBOOK_BODY, Style), STYLE_DIRECTORY)
      .Int(VELK_FIELD(_LEDGERBOOK_BODY, Kind), 5)
      .Int(VELK_FIELD(_LEDGERBOOK_BODY, LedgerId), LEDGER_OTHER_RECEIVABLE)
      .Int(VELK_FIELD(_LEDGERBOOK_BODY, SubId), 1);
  Body expenses(sizeof(_EXPENSE_DETAIL_BODY));
  expenses.Text(VELK_FIELD(_EXPENSE_DETAIL_BODY, FromDate), "2024-03-01")
      .Text(VELK_FIELD(_EXPENSE_DETAIL_BODY, ToDate), "2024-03-31");

  const StoredRow rows[] = {
      {"voucher query", REQ_VOUCHER_QUERY, Body(sizeof(_VOUCHER_QUERY_BODY)).Text({0, 13}, sale).bytes(), 0,
       sizeof(_VOUCHER_QUERY_ROW), VELK_FIELD(_VOUCHER_QUERY_ROW, MemberId), id(s.handler)},
      {"bills waiting", REQ_BILL_LIST,
       Body(sizeof(_BILLLIST_QUERY)).Int(VELK_FIELD(_BILLLIST_QUERY, BusinessType), BT_PURCHASE).bytes(), 0,
       sizeof(_BILLLIST_ROW), VELK_FIELD(_BILLLIST_ROW, InvtId), id(s.goods1)},
      {"verified bills", REQ_STOCKBILL_LIST, stockBills.bytes(), sizeof(_STOCKBILLLIST_PREFIX),
       sizeof(_STOCKBILLLIST_ROW), VELK_FIELD(_STOCKBILLLIST_ROW, OpId), id(s.handler)},
      {"openings", REQ_OPENING_LIST,
       Body(sizeof(_OPENING_LIST_BODY)).Int(VELK_FIELD(_OPENING_LIST_BODY, LedgerId), LEDGER_PAYABLE).bytes(), 0,
       sizeof(_OPENING_ROW), VELK_FIELD(_OPENING_ROW, BsRelationId), id(s.supplier)},
      {"receivable items", REQ_RECEIVABLE_ITEMS, Body(sizeof(_RECEIVABLE_ID_BODY)).Int({0, 12}, s.relation).bytes(), 0,
       sizeof(_RECEIVABLE_ROW), VELK_FIELD(_RECEIVABLE_ROW, BsRelationId), id(s.relation)},
      {"purchases by goods", REQ_BSRL_PURCHASES_BY_GOODS, trade(s.supplier), 0, sizeof(_GOODS_PURCHASE_ROW),
       VELK_FIELD(_GOODS_PURCHASE_ROW, InventoryId), id(s.goods1)},
      {"purchase lines", REQ_BSRL_PURCHASE_LINES, trade(s.supplier), 0, sizeof(_GOODS_PURCHASE_ROW),
       VELK_FIELD(_GOODS_PURCHASE_ROW, InventoryId), id(s.goods1)},
      {"a member's sales by goods", REQ_MEMBER_SALES_BY_GOODS, trade(s.handler), 0, sizeof(_GOODS_SALES_ROW),
       VELK_FIELD(_GOODS_PURCHASE_ROW, InventoryId), id(s.goods1)},
      {"a member's sales lines", REQ_MEMBER_SALES_LINES, trade(s.handler), 0, sizeof(_GOODS_SALES_ROW),
       VELK_FIELD(_GOODS_PURCHASE_ROW, InventoryId), id(s.goods1)},
      {"a member's customers", REQ_MEMBER_CUSTOMER_SUMMARY, trade(s.handler), 0, sizeof(_CUSTOMER_SALES_ROW),
       VELK_FIELD(_CUSTOMER_SALES_ROW, BsRelationId), id(s.relation)},
      {"member expenses", REQ_EXPENSE_DETAIL, expenses.bytes(), 0, sizeof(_EXPENSE_DETAIL_ROW),
       VELK_FIELD(_EXPENSE_DETAIL_ROW, MemberId), id(s.handler)},
      {"fixed-asset register", REQ_ASSET_LIST, register_.bytes(), 0, sizeof(_FIXEDASSET_ROW),
       VELK_FIELD(_FIXEDASSET_ROW, MemberId), id(s.handler)},
      {"every member's other receivables", REQ_LEDGER_DETAIL_BOOK, allMembers.bytes(), sizeof(_LEDGERDETAIL_HEAD),
       sizeof(_LEDGERDETAIL_ROW), VELK_FIELD(_LEDGERDETAIL_ROW, VoucherId), voucher},
  };
  for (const StoredRow& r : rows) {
    SCOPED_TRACE(r.what);
    const RawAnswer a = server().Request(r.requestNo, r.body);
    EXPECT_TRUE(a.ok);
    EXPECT_GT(a.status, 0) << a.Message();
    if (a.body.size() < r.head) {
      ADD_FAILURE() << "no head";
      continue;
    }
    std::vector<std::string> found;
    const text::FieldReader all(a.body);
    for (std::size_t at = r.head; at + r.width <= a.body.size(); at += r.width)
      found.push_back(all.Sub(at, r.width).Text(r.field.offset, r.field.width));
    EXPECT_NE(std::find(found.begin(), found.end(), r.named), found.end());
  }
}

// A storage area that only a pending bill named was deleted (50121 answered 0): the bill
// left the pending list while the warehouse's tab still counted it, and its verification put
// the goods into an area the books no longer listed, its rows never reaching a voucher. The
// deletion is refused while any bill names the area, pending or verified.
TEST_F(RecordsInUseTest, AStorageAreaABillNamesIsNotDeleted) {
  ServerSession admin(server().requestPort(), kAdministrator, kAdministratorPassword, '5');
  ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
  BooksBuilder make(admin);
  const int area = make.AddStorageArea("三号库");
  ASSERT_NE(area, 0);
  const std::vector<std::string> bill = make.MakeBill({.type = wire::BT_PURCHASE,
                                                       .relation = b().supplier,
                                                       .handler = b().handler,
                                                       .paymentMode = wire::PAY_ON_ACCOUNT,
                                                       .rows = {BillLine(wire::ACT_IN, area, b().goods1, 5, "40.00")}});
  ASSERT_EQ(bill.size(), 1u);
  const auto deleteArea = [&] {
    using B = wire::_SUBACC_DELETE_BODY;
    server().ClearNotices();
    return server().Request(
        wire::REQ_SUBACC_DELETE,
        Body(sizeof(B)).Int(VELK_FIELD(B, LedgerId), wire::LEDGER_STOCK).Int(VELK_FIELD(B, AccountId), area));
  };
  ExpectRefused(server(), deleteArea(), -5014405, server::MSG_SUBACC_STILL_HELD);
  using Q = wire::_BILLLIST_QUERY;
  const RawAnswer listed = server().Request(
      wire::REQ_BILL_LIST,
      Body(sizeof(Q)).Int(VELK_FIELD(Q, BusinessType), wire::BT_PURCHASE).Int(VELK_FIELD(Q, SubId), area));
  ASSERT_EQ(Rows(listed, sizeof(wire::_BILLLIST_ROW)).size(), 1u);

  ASSERT_EQ(make.VerifyBill(bill, b().keeper).size(), 1u);
  ExpectRefused(server(), deleteArea(), -5014405, server::MSG_SUBACC_STILL_HELD);
  EXPECT_EQ(
      Scalar(server(), "select count(*) from SubAccounts where LedgerId=? and AccountId=?", wire::LEDGER_STOCK, area),
      1);
}

// A folder where an earlier version let the storage areas of a pending bill and of a
// verified one awaiting its voucher go: the bill lists joined the area and dropped both, the
// warehouse counting a pending row no page showed, and the verification answered 0, putting
// the goods into the missing area. Every list keeps the rows, the area's name left empty, and
// the verification is refused with words, the bill still pending.
TEST_F(RecordsInUseTest, NoBillListDropsABillWhoseStorageAreaIsGoneAndItIsNotVerifiedIntoIt) {
  using namespace wire;
  const std::vector<std::string> waiting =
      books.make().MakeAndVerifyBill({.type = BT_PURCHASE,
                                      .relation = b().supplier,
                                      .handler = b().handler,
                                      .paymentMode = PAY_ON_ACCOUNT,
                                      .rows = {BillLine(ACT_IN, b().area1, b().goods1, 3, "24.00")}},
                                     b().keeper);
  ASSERT_EQ(waiting.size(), 1u);
  LeftByAnEarlierVersion("delete from SubAccounts where LedgerId=? and AccountId in (?,?)", LEDGER_STOCK, b().area1,
                         b().area2);

  // Where a record names its row, its storage area and the area's name.
  struct Fields {
    std::size_t head, width;
    FieldRef id, area, areaName;
  };
  using L = _BILLLIST_ROW;
  using V = _STOCKBILLLIST_ROW;
  const Fields pendingRow{0, sizeof(L), VELK_FIELD(L, BillId), VELK_FIELD(L, SubId), VELK_FIELD(L, AccountName)};
  const Fields verifiedRow{sizeof(_STOCKBILLLIST_PREFIX), sizeof(V), VELK_FIELD(V, BillId), VELK_FIELD(V, SubId),
                           VELK_FIELD(V, AccountName)};
  Fields awaitingRow = verifiedRow;
  awaitingRow.head = 0;
  awaitingRow.width = kStockBillDetailRowSize;

  using Q = _BILLLIST_QUERY;
  using S = _STOCKBILLLIST_QUERY;
  Body stockBills(sizeof(S));
  stockBills.Text(VELK_FIELD(S, FromDate), "2024-03-01").Text(VELK_FIELD(S, ToDate), "2024-03-31");
  stockBills.Int(VELK_FIELD(S, Page), 1);
  Body detail(sizeof(_BILLID_LIST_HEAD));
  detail.Int(VELK_FIELD(_BILLID_LIST_HEAD, Count), 1);
  detail.Append(Body(sizeof(_BILLID_ITEM)).Text(VELK_FIELD(_BILLID_ITEM, BillId), pending[0]));
  const struct {
    const char* what;
    RawAnswer answer;
    const Fields& fields;
    std::string id;  // the row it must answer
    int area;
  } lists[] = {
      {"pending bills", server().Request(REQ_BILL_LIST, Body(sizeof(Q)).Int(VELK_FIELD(Q, BusinessType), BT_PURCHASE)),
       pendingRow, pending[0], b().area2},
      {"pending bills of the area",
       server().Request(
           REQ_BILL_LIST,
           Body(sizeof(Q)).Int(VELK_FIELD(Q, BusinessType), BT_PURCHASE).Int(VELK_FIELD(Q, SubId), b().area2)),
       pendingRow, pending[0], b().area2},
      {"bill detail", server().Request(REQ_BILL_DETAIL, detail), pendingRow, pending[0], b().area2},
      {"verified bills", server().Request(REQ_STOCKBILL_LIST, stockBills), verifiedRow, waiting[0], b().area1},
      {"verified bills awaiting their voucher",
       server().Request(
           REQ_STOCKBILL_DETAIL,
           Body(sizeof(_STOCKBILLDETAIL_QUERY)).Int(VELK_FIELD(_STOCKBILLDETAIL_QUERY, BusinessType), BT_PURCHASE)),
       awaitingRow, waiting[0], b().area1},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.what);
    ASSERT_TRUE(l.answer.ok);
    EXPECT_GT(l.answer.status, 0) << l.answer.Message();
    int found = 0;
    const text::FieldReader all(l.answer.body);
    for (std::size_t at = l.fields.head; at + l.fields.width <= l.answer.body.size(); at += l.fields.width) {
      const text::FieldReader row = all.Sub(at, l.fields.width);
      if (Field(row, l.fields.id) != l.id) continue;
      ++found;
      EXPECT_EQ(IntField(row, l.fields.area), l.area);
      EXPECT_EQ(Field(row, l.fields.areaName), "");
    }
    EXPECT_EQ(found, 1) << l.id;
  }

  const RawAnswer verified = server().Request(REQ_BILL_VERIFY, MakeBillVerifyBody(b().keeper, pending));
  ExpectRefused(server(), verified, -3210106, "单据号<" + pending[0] + ">：库区编号不存在！");
  using P = _BILLPENDING_QUERY;
  const RawAnswer count =
      server().Request(REQ_BILL_PENDING_LIST, Body(sizeof(P)).Int(VELK_FIELD(P, BusinessType), BT_PURCHASE));
  ASSERT_EQ(count.status, 1);
  EXPECT_EQ(text::FieldReader(count.body).Int(0, 12), 1);
  EXPECT_EQ(Scalar(server(), "select count(*) from InvtBills where SubId=?", b().area2), 0);
}

// A leaf the books name, sent back through its tree's update as a directory, keeps its
// Style with the refusal of the first "used" test that finds it; deleting it as a directory
// is refused as a leaf, and it stays.
struct LeafInUse {
  const char* what;
  const TreeClient* tree;
  int StandardBooks::*id;
  int updateFailure;
  int deleteFailure;
  const char* message;
};

TEST_F(RecordsInUseTest, ALeafInUseDoesNotBecomeADirectory) {
  const LeafInUse cases[] = {
      {"goods 螺丝钉", &goods, &StandardBooks::goods1, -3011208, -3012201, "该商品在初始建账中已被使用，不能删除！"},
      {"relation 北方工厂", &relations, &StandardBooks::supplier, -2021208, -2012201,
       "该业务关系在初始建账中已被使用，不能删除！"},
  };
  for (const LeafInUse& c : cases) {
    SCOPED_TRACE(c.what);
    const TreeRow leaf = c.tree->Get(server(), b().*c.id);
    ASSERT_GE(leaf.style, wire::STYLE_LEAF_MIN);
    ExpectRefused(server(), c.tree->Update(server(), leaf, wire::STYLE_DIRECTORY, leaf.parentId), c.updateFailure,
                  c.message);
    EXPECT_EQ(c.tree->Get(server(), leaf.id).style, leaf.style);
    TreeRow asDirectory = leaf;
    asDirectory.style = wire::STYLE_DIRECTORY;
    ExpectRefused(server(), c.tree->Delete(server(), asDirectory), c.deleteFailure, c.message);
    EXPECT_TRUE(c.tree->Exists(server(), leaf.id));
  }
  ExpectAllFourLines();
}

// A directory is deleted only when nothing names it either: goods an earlier version let
// become a directory, and a member directory it let take a relation in charge.
TEST_F(RecordsInUseTest, ADirectoryTheBooksNameIsNotDeleted) {
  LeftByAnEarlierVersion("update Inventories set Style=1 where InventoryId=?", b().goods1);
  TreeRow goodsDir = goods.Get(server(), b().goods1);
  ExpectRefused(server(), goods.Delete(server(), goodsDir), -3012201,
                "该目录下的子商品在初始建账中已被使用，不能删除！");
  EXPECT_TRUE(goods.Exists(server(), b().goods1));

  const TreeRow empty = members.NewNamedDir(server(), {}, "空目录");
  LeftByAnEarlierVersion("update BsRelations set ChargeId=? where BsRelationId=?", empty.id, b().relation);
  ExpectRefused(server(), members.Delete(server(), empty), -1012205,
                "该目录下的子成员在帐户余额或业务关系分管中已被使用，不能删除！");
  EXPECT_TRUE(members.Exists(server(), empty.id));
  EXPECT_EQ(server().Request(wire::REQ_BSRL_DETAIL, Body(12).Int({0, 12}, b().relation)).status, 1);
}

// Only a person or unit takes a relation in charge, through 20121 and 20212 as through
// 20101: a member directory is refused and the relation keeps its member in charge.
TEST_F(RecordsInUseTest, AMemberDirectoryTakesNoRelationInCharge) {
  const TreeRow relation = relations.Get(server(), b().relation);
  using S = wire::_BSRL_SET_CHARGE_BODY;
  using I = wire::_ID_STYLE_ITEM;
  auto setCharge = [&](int chargeId) {
    Body body(sizeof(S));
    body.Int(VELK_FIELD(S, ChargeId), chargeId)
        .Int(VELK_FIELD(S, ItemCount), 1)
        .Text(VELK_FIELD(S, LastEditName), kEditor);
    body.Append(Body(sizeof(I)).Int(VELK_FIELD(I, Id), relation.id).Int(VELK_FIELD(I, Style), relation.style));
    return server().Request(wire::REQ_BSRL_SET_CHARGE, body);
  };
  auto update = [&](int chargeId) {
    using U = wire::_BSRL_UPDATE_BODY;
    Body body(sizeof(U));
    body.Int(VELK_FIELD(U, BsRelationId), relation.id).Text(VELK_FIELD(U, BsRelationName), relation.name);
    body.Int(VELK_FIELD(U, Style), relation.style).Int(VELK_FIELD(U, ParentId), relation.parentId);
    return server().Request(wire::REQ_BSRL_UPDATE, body.Int(VELK_FIELD(U, ChargeId), chargeId).Tail());
  };
  auto chargeOf = [&] {
    return Scalar(server(), "select ChargeId from BsRelations where BsRelationId=?", relation.id);
  };

  ExpectRefused(server(), setCharge(b().salesDept), -2012101, "未找到指定分管的记录！");
  ExpectRefused(server(), update(b().salesDept), -2021204, "指定的负责人或负责单位不存在！");
  EXPECT_EQ(chargeOf(), b().handler);

  ExpectChanged(server(), setCharge(b().clerk), wire::NOTICE_BSRL);
  EXPECT_EQ(chargeOf(), b().clerk);
  ExpectChanged(server(), update(b().keeper), wire::NOTICE_BSRL);
  EXPECT_EQ(chargeOf(), b().keeper);
}

}  // namespace
}  // namespace velk::testing
