// The bill requests against bytes laid out by hand: the 31101 body of the bills the editors
// make, the bodies and request numbers of the other bill requests, the bills refused before
// anything is sent, and the list answers read back. A field one byte off would make the
// server store another storage area, goods or quantity, and nothing else would notice.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clientnet/bill_requests.h"
#include "clientnet/request_call.h"
#include "scripted_server.h"
#include "wire/tests/field_texts.h"

namespace velk::clientnet {
namespace {

using scripted::AnswerBytes;
using scripted::Concat;
using scripted::Layout;
using wire::Repeat;

// The 31101 body is a head of this many bytes followed by one fixed row block per bill row. The
// last head field starts at 56 and runs to this end.
constexpr std::size_t kHead = 157;
// The row block size. Within it, the layouts below put the action at 0, the area at 4, the goods
// at 16, the remark at 28, the quantity at 89, the money at 101 and the reversed row id at 115.
constexpr std::size_t kRow = 131;
// The absolute offset of a field inside row i. For example, Row(1, 89) is 157 + 131 + 89 = 377,
// the quantity of the second row.
constexpr std::size_t Row(std::size_t i, std::size_t offset) { return kHead + kRow * i + offset; }

// Builds one bill row with the fields a bill body reads. Both name fields are filled with
// non-empty text so that an expected layout without them shows they are left out.
_SAS_BILLROWREC BillRow(int type, int action, int area, int goods, int amount, std::string money,
                        std::string remark = "", std::string reverseId = "") {
  _SAS_BILLROWREC r;
  r.BusinessType = type;
  r.ActionType = action;
  r.SubId = area;
  r.AccountName = "一号库";  // names are never sent
  r.InvtId = goods;
  r.InvtName = "螺丝";
  r.Amount = amount;
  r.SumofMoney = std::move(money);
  r.Remark = std::move(remark);
  r.ReverseId = std::move(reverseId);
  return r;
}

// Every row carries the head; only row 0's is sent.
std::vector<_SAS_BILLROWREC> WithHead(std::vector<_SAS_BILLROWREC> rows, int op, int maker, int relation, int payment,
                                      const std::string& descript) {
  // Writes the same head into each row, so the expected bodies can show which row's copy is taken.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].OpId = op + static_cast<int>(i);  // later rows' head fields differ: not sent
    rows[i].OpName = "王五";
    rows[i].MakerId = maker;
    rows[i].BsRlId = relation;
    rows[i].BsRlName = "华东公司";
    rows[i].PaymentMode = payment;
    rows[i].Descript = descript;
  }
  return rows;
}

// Each test gets a fresh scripted server, so lastRequest and requests() only see that test's
// traffic. The server is declared before para because para's initializer reads server.port(), and
// members are built in declaration order.
class BillRequestTest : public ::testing::Test {
 protected:
  scripted::ScriptedServer server;
  _NETSERVICE_PARA para = SignedIn();

  _NETSERVICE_PARA SignedIn() const {
    // MemberId 10000001 is the signed-in user. It is the id the verify body carries at offset 12,
    // and the maker the request-number cases treat as the user.
    _NETSERVICE_PARA p = scripted::LoopbackPara(server.port(), 5);
    p.MemberId = 10000001;
    return p;
  }
  std::string SentBody() {
    const scripted::CapturedRequest r = server.lastRequest();
    return std::string(r.body.begin(), r.body.end());
  }
  // Turns bytes into a std::string so EXPECT_EQ compares the embedded zero bytes and the length
  // too, and prints both sides on a mismatch.
  static std::string Bytes(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }
  // Sets the status and body the scripted server answers with. The next request reads that answer.
  void Reply(int status, const std::vector<char>& body) { server.SetAnswer(AnswerBytes(status, body)); }
};

// One bill make case: the label for SCOPED_TRACE, the rows passed in, and the exact body expected
// on the wire.
struct MakeCase {
  const char* name;
  std::vector<_SAS_BILLROWREC> rows;
  std::vector<char> body;
};

// The bodies of the bills the four kinds of editor send: a 157-byte head from row 0, 131
// bytes per row, every other byte zero.
TEST_F(BillRequestTest, BillMakeWritesTheHeadOfRowZeroAndEveryRowAtItsOffsets) {
  // Head offsets in every case: the row count at 0, the op id at 12, the maker at 24, the business
  // type at 36, the relation at 40, the payment mode at 52 and the summary at 56. The op id is row
  // 0's, never row 1's op + 1.
  const std::vector<MakeCase> cases = {
      {"stock-only bill of one row",
       WithHead({BillRow(3, 1, 14050001, 30000001, 5, "", "拆开")}, 10000002, 10000001, 0, 0, "拆并"),
       Layout(kHead + kRow, {{0, "1"},
                             {12, "10000002"},
                             {24, "10000001"},
                             {36, "3"},
                             {40, "0"},
                             {52, "0"},
                             {56, "拆并"},
                             {Row(0, 0), "1"},
                             {Row(0, 4), "14050001"},
                             {Row(0, 16), "30000001"},
                             {Row(0, 28), "拆开"},
                             {Row(0, 89), "5"}})},
      {"trade bill of two rows",
       WithHead({BillRow(1, 1, 14050001, 30000001, 4, "14.00"), BillRow(1, 1, 14050002, 30000002, 3, "10.00", "赠品")},
                10000003, 10000001, 20000001, 4, "采购"),
       Layout(kHead + 2 * kRow, {{0, "2"},
                                 {12, "10000003"},
                                 {24, "10000001"},
                                 {36, "1"},
                                 {40, "20000001"},
                                 {52, "4"},
                                 {56, "采购"},
                                 {Row(0, 0), "1"},
                                 {Row(0, 4), "14050001"},
                                 {Row(0, 16), "30000001"},
                                 {Row(0, 89), "4"},
                                 {Row(0, 101), "14.00"},
                                 {Row(1, 0), "1"},
                                 {Row(1, 4), "14050002"},
                                 {Row(1, 16), "30000002"},
                                 {Row(1, 28), "赠品"},
                                 {Row(1, 89), "3"},
                                 {Row(1, 101), "10.00"}})},
      {"allocation line: out row, then in row",
       WithHead({BillRow(9, 2, 14050001, 30000001, 7, ""), BillRow(9, 1, 14050002, 30000001, 7, "")}, 10000002,
                10000001, 0, 0, ""),
       Layout(kHead + 2 * kRow, {{0, "2"},
                                 {12, "10000002"},
                                 {24, "10000001"},
                                 {36, "9"},
                                 {40, "0"},
                                 {52, "0"},
                                 {Row(0, 0), "2"},
                                 {Row(0, 4), "14050001"},
                                 {Row(0, 16), "30000001"},
                                 {Row(0, 89), "7"},
                                 {Row(1, 0), "1"},
                                 {Row(1, 4), "14050002"},
                                 {Row(1, 16), "30000001"},
                                 {Row(1, 89), "7"}})},
      {"red-ink row with its reversed row and negated quantity and money",
       WithHead({BillRow(2, 2, 14050001, 30000001, -3, "-10.00", "", "202405000001001")}, 10000002, 10000001, 20000001,
                1, "冲202405000001号单"),
       Layout(kHead + kRow, {{0, "1"},
                             {12, "10000002"},
                             {24, "10000001"},
                             {36, "2"},
                             {40, "20000001"},
                             {52, "1"},
                             {56, "冲202405000001号单"},
                             {Row(0, 0), "2"},
                             {Row(0, 4), "14050001"},
                             {Row(0, 16), "30000001"},
                             {Row(0, 89), "-3"},
                             {Row(0, 101), "-10.00"},
                             {Row(0, 115), "202405000001001"}})},
      {"summary and remark cut to their fields at a character",
       WithHead({BillRow(4, 2, 14050001, 30000001, 1, "", Repeat("损", 40))}, 10000002, 10000001, 0, 0,
                Repeat("盘", 60)),
       Layout(kHead + kRow, {{0, "1"},
                             {12, "10000002"},
                             {24, "10000001"},
                             {36, "4"},
                             {40, "0"},
                             {52, "0"},
                             {56, Repeat("盘", 50)},
                             {Row(0, 0), "2"},
                             {Row(0, 4), "14050001"},
                             {Row(0, 16), "30000001"},
                             {Row(0, 28), Repeat("损", 30)},
                             {Row(0, 89), "1"}})},
  };
  // All cases share one fixture and server. Each call replaces lastRequest, so each check reads
  // only its own case's request.
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RequestBillMake(para, &c.rows);
    const scripted::CapturedRequest r = server.lastRequest();
    EXPECT_EQ(r.requestNo(), 31101);
    // Bill make leaves the header's DataSet empty. Only the verified list below expects text
    // there.
    EXPECT_EQ(wire::FieldBytes(r.header.DataSet, sizeof r.header.DataSet), "");
    // Comparing whole bodies also checks the length, kHead + n * kRow. For example, the two-row
    // bills are 157 + 262 = 419 bytes. A stray byte in any gap between fields would fail here.
    EXPECT_EQ(Bytes(r.body), Bytes(c.body));
  }
}

// A bill without rows, and a money text that its 13 characters cannot hold (a cut amount is
// another amount, also when negated for red ink), never reach the server.
TEST_F(BillRequestTest, BillsThatCannotBeSentWholeAreRefusedWithoutConnecting) {
  // An empty row list is refused with a status made of the request number and 01, negated. For
  // example, 31101 gives -3110101, and the import's 31131 gives -3113101.
  const std::vector<_SAS_BILLROWREC> none;
  _NET_RESULT r = RequestBillMake(para, &none);
  EXPECT_EQ(r.status, -3110101);
  EXPECT_EQ(r.message, "单据明细不能为空！");
  r = RequestBillImportHistory(para, &none);
  EXPECT_EQ(r.status, -3113101);
  EXPECT_EQ(r.message, "单据明细不能为空！");
  // Both texts are 14 characters, one more than the money field takes. One is positive and one
  // carries the minus sign of a red-ink amount.
  for (const char* money : {"12345678901.00", "-1234567890.00"}) {
    SCOPED_TRACE(money);
    // The oversized money sits in row 1, so the check must cover every row, not just row 0. The
    // first row is valid.
    const std::vector<_SAS_BILLROWREC> rows = {BillRow(1, 1, 14050001, 30000001, 1, "1.00"),
                                               BillRow(1, 1, 14050001, 30000001, 1, money)};
    r = RequestBillMake(para, &rows);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.message, "金额超出允许的范围！");
  }
  // None of the refused calls above connected, so the server has recorded nothing.
  EXPECT_TRUE(server.requests().empty());
  // Thirteen characters including the minus sign, exactly the limit. It is the boundary that must
  // still be sent, as the count of 1 confirms.
  const std::vector<_SAS_BILLROWREC> fits = {BillRow(1, 1, 14050001, 30000001, 1, "-123456789.00")};
  RequestBillMake(para, &fits);
  EXPECT_EQ(server.requests().size(), 1u);
}

// The request numbers expected for one maker and business type. A value of 0 means that list has
// no request for the combination.
struct NumberCase {
  int makerId;
  int type;
  int billList;
  int stockBillList;
};

// The list request numbers by business type and maker (the user is 10000001).
TEST_F(BillRequestTest, ListRequestNumbersFollowTypeAndMaker) {
  // In every case where both numbers are non-zero, the verified list number is the pending one
  // plus 1003. For example, 31146 pairs with 32149. Type 0 has only a verified number, and types
  // 7, 8 and 10 have neither.
  const std::vector<NumberCase> cases = {
      {0, 2, 31146, 32149},
      {10000001, 9, 31159, 32162},
      {10000005, 5, 31154, 32157},
      {10000001, 1, 31141, 32144},
      {0, 6, 31158, 32161},
      {10000005, 6, 31157, 32160},
      {0, 0, 0, 32143},
      {0, 7, 0, 0},
      {10000001, 8, 0, 0},
      {0, 10, 0, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "maker " << c.makerId << " type " << c.type);
    // Both functions return a number without sending anything. The loop makes no request and sets
    // no answer.
    EXPECT_EQ(BillListRequestNo(para, c.makerId, c.type), c.billList);
    EXPECT_EQ(StockBillListRequestNo(para, c.makerId, c.type), c.stockBillList);
  }
}

// Wraps each request in a callable so that one loop can check the request number, the header
// DataSet and the body of many requests alike.
struct BodyCase {
  const char* name;
  std::function<void(const _NETSERVICE_PARA&)> call;
  int requestNo;
  std::string dataSet;
  std::vector<char> body;
};

// The warehouse's requests too: one row id makes a 27-byte 31182 and a 39-byte 32101 body.
TEST_F(BillRequestTest, DeleteImportListCountDetailAndVerifyBodiesHoldTheirFieldsAtTheirOffsets) {
  // The ids are 14 characters and each takes a 15-byte slot after the 12-byte count. So one id
  // gives 12 + 15 = 27 bytes, and two give 42.
  const std::vector<std::string> ids = {"24050600001001", "24050600001002"};
  const std::vector<std::string> noIds;
  const std::vector<std::string> oneId = {ids[0]};
  // Two red-ink rows with negative quantities. The import body expects the year 2023 at offset 12,
  // which is what both reversed ids begin with.
  std::vector<_SAS_BILLROWREC> redInk = {BillRow(1, 1, 14050001, 30000001, -2, "-5.00", "", "202312000007002"),
                                         BillRow(1, 1, 14050003, 30000004, -1, "-1.00", "", "202312000007003")};
  // The head gives op 10000002 to row 0 and 10000003 to row 1. The import body carries only
  // 10000002 at 17, followed by the relation at 29.
  redInk = WithHead(redInk, 10000002, 10000001, 20000009, 0, "");
  // page goes out at offset 50 of the verified list body. pages is only written back, so its start
  // value does not matter here.
  int page = 3, pages = 0;
  const std::vector<BodyCase> cases = {
      {"delete", [&](auto& p) { RequestBillDelete(p, &ids); }, 31121, "",
       Layout(42, {{0, "2"}, {12, ids[0]}, {27, ids[1]}})},
      {"delete of no ids sends the count 0", [&](auto& p) { RequestBillDelete(p, &noIds); }, 31121, "",
       Layout(12, {{0, "0"}})},
      {"import history", [&](auto& p) { RequestBillImportHistory(p, &redInk); }, 31131, "",
       Layout(89, {{0, "2"},
                   {12, "2023"},
                   {17, "10000002"},
                   {29, "20000009"},
                   {41, "14050001"},
                   {53, "30000001"},
                   {65, "14050003"},
                   {77, "30000004"}})},
      {"pending list", [](auto& p) { RequestBillList(p, 10000005, 5, 14050002, nullptr); }, 31154, "",
       Layout(28, {{0, "10000005"}, {12, "5"}, {16, "14050002"}})},
      {"verified list",
       [&](auto& p) { RequestStockBillList(p, "2023", "2023-01-01", "2023-12-31", 9, 0, 0, &page, &pages, nullptr); },
       32164, "2023", Layout(62, {{0, "2023-01-01"}, {11, "2023-12-31"}, {22, "9"}, {26, "0"}, {38, "0"}, {50, "3"}})},
      {"pending count of one area", [](auto& p) { RequestBillPendingList(p, 9, 14050002, nullptr); }, 31181, "",
       Layout(16, {{0, "9"}, {4, "14050002"}})},
      {"pending count with no area chosen", [](auto& p) { RequestBillPendingList(p, 1, -1, nullptr); }, 31181, "",
       Layout(16, {{0, "1"}, {4, "-1"}})},
      {"detail of one row", [&](auto& p) { RequestBillDetail(p, &oneId, nullptr); }, 31182, "",
       Layout(27, {{0, "1"}, {12, ids[0]}})},
      {"detail of two rows", [&](auto& p) { RequestBillDetail(p, &ids, nullptr); }, 31182, "",
       Layout(42, {{0, "2"}, {12, ids[0]}, {27, ids[1]}})},
      {"verify of one row in the user's name", [&](auto& p) { RequestBillVerify(p, &oneId); }, 32101, "",
       Layout(39, {{0, "1"}, {12, "10000001"}, {24, ids[0]}})},
      {"verify of two rows", [&](auto& p) { RequestBillVerify(p, &ids); }, 32101, "",
       Layout(54, {{0, "2"}, {12, "10000001"}, {24, ids[0]}, {39, ids[1]}})},
  };
  // Every request gets the server's default answer. Only what was sent is checked, not what comes
  // back.
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.call(para);
    const scripted::CapturedRequest r = server.lastRequest();
    EXPECT_EQ(r.requestNo(), c.requestNo);
    // The verified list is the only case with DataSet text: the year "2023" passed as its first
    // argument. All the others expect it empty.
    EXPECT_EQ(wire::FieldBytes(r.header.DataSet, sizeof r.header.DataSet), c.dataSet);
    EXPECT_EQ(Bytes(r.body), Bytes(c.body));
  }
}

// One 636-byte answer record of the pending list and the detail request. It has text at the id,
// name, time and descript offsets, and numbers elsewhere. The quantity is at 594, the money at 606
// and the reversed id at 620.
std::vector<char> BillListRecord(const std::string& rowId, const std::string& money) {
  return Layout(636, {{0, rowId},          {15, "33"},        {19, "10000002"},  {31, "王五"},
                      {82, "32"},          {86, "10000001"},  {98, "张三"},      {149, "2024-05-06 07:08:09"},
                      {169, "7"},          {173, "20000001"}, {185, "华东公司"}, {236, "4"},
                      {240, "受托转采购"}, {341, "3"},        {345, "14050001"}, {357, "一号库"},
                      {408, "30000001"},   {420, "螺丝"},     {471, "M6"},       {522, "盒"},
                      {533, "样品"},       {594, "-12"},      {606, money},      {620, "202404000003001"}});
}

TEST_F(BillRequestTest, PendingListReadsEveryFieldOfItsRecordsInAnswerOrder) {
  // The status 2 matches the two records sent. Their order must be kept in the rows appended.
  Reply(2, Concat({BillListRecord("24050600001001", "-45.60"), BillListRecord("24050600001002", "7.00")}));
  std::vector<_SAS_BILLROWREC> rows(1);  // appended to, never emptied
  const _NET_RESULT r = RequestBillList(para, 0, 1, 0, &rows);
  ASSERT_EQ(r.status, 2);
  // One row was there before the call, plus two records, gives three. New records land at indexes
  // 1 and 2, behind what the caller already held.
  ASSERT_EQ(rows.size(), 3u);
  const _SAS_BILLROWREC& b = rows[1];
  EXPECT_EQ(b.BillId, "24050600001001");
  EXPECT_EQ(b.OpStyle, 33);
  EXPECT_EQ(b.OpId, 10000002);
  EXPECT_EQ(b.OpName, "王五");
  EXPECT_EQ(b.MakerStyle, 32);
  EXPECT_EQ(b.MakerId, 10000001);
  EXPECT_EQ(b.MakerName, "张三");
  EXPECT_EQ(b.MakeTime, "2024-05-06 07:08:09");
  EXPECT_EQ(b.BusinessType, 7);
  EXPECT_EQ(b.BsRlId, 20000001);
  EXPECT_EQ(b.BsRlName, "华东公司");
  EXPECT_EQ(b.PaymentMode, 4);
  EXPECT_EQ(b.Descript, "受托转采购");
  EXPECT_EQ(b.ActionType, 3);
  EXPECT_EQ(b.SubId, 14050001);
  EXPECT_EQ(b.AccountName, "一号库");
  EXPECT_EQ(b.InvtId, 30000001);
  EXPECT_EQ(b.InvtName, "螺丝");
  EXPECT_EQ(b.InvtModel, "M6");
  EXPECT_EQ(b.InvtUnit, "盒");
  EXPECT_EQ(b.Remark, "样品");
  EXPECT_EQ(b.Amount, -12);
  EXPECT_EQ(b.SumofMoney, "-45.60");
  EXPECT_EQ(b.ReverseId, "202404000003001");
  EXPECT_EQ(rows[2].BillId, "24050600001002");
  EXPECT_EQ(rows[2].SumofMoney, "7.00");
}

// A status larger than the records sent reads only the whole records; a failure leaves the
// caller's rows as they were and carries the server's text.
TEST_F(BillRequestTest, PendingListReadsOnlyWholeRecordsAndAFailureAppendsNothing) {
  std::vector<char> cut = BillListRecord("24050600001002", "1.00");
  // The second record is cut to 300 of its 636 bytes, so it must not be read as a row.
  cut.resize(300);
  Reply(5, Concat({BillListRecord("24050600001001", "1.00"), cut}));
  std::vector<_SAS_BILLROWREC> rows;
  // The answer claims 5 records. The result status becomes 1, the count of whole records actually
  // read.
  EXPECT_EQ(RequestBillList(para, 0, 3, 0, &rows).status, 1);
  EXPECT_EQ(rows.size(), 1u);

  // A negative status carries a message body. Its text comes back in the result's message.
  Reply(-4, scripted::GbkMessage("密码不正确！"));
  // Cleared first, so an empty vector afterwards proves the failed call appended nothing.
  rows.clear();
  const _NET_RESULT r = RequestBillList(para, 0, 3, 0, &rows);
  EXPECT_EQ(r.status, -4);
  EXPECT_EQ(r.message, "密码不正确！");
  EXPECT_TRUE(rows.empty());
}

struct CountCase {
  const char* name;
  int status;
  std::vector<char> body;
  int resultStatus;
  int count;
};

// The tabs show whatever count comes back, so it must be -1 on every road but a whole answer.
TEST_F(BillRequestTest, PendingCountIsTheAnswersNumberOrMinusOneOnEveryOtherRoad) {
  // A whole count answer is a 12-byte number. Every other road, including status 0 and status 1
  // without a body, must set the count to -1.
  const std::vector<CountCase> cases = {
      {"three rows", 1, Layout(12, {{0, "3"}}), 1, 3},
      {"no rows pending", 1, Layout(12, {{0, "0"}}), 1, 0},
      {"status 0", 0, {}, 0, -1},
      {"status without a body", 1, {}, 1, -1},
      {"refused", -4, scripted::GbkMessage("密码不正确！"), -4, -1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reply(c.status, c.body);
    // Starts at 77 so that any road which skips writing the count fails the check.
    int count = 77;
    const _NET_RESULT r = RequestBillPendingList(para, 1, 0, &count);
    EXPECT_EQ(r.status, c.resultStatus);
    EXPECT_EQ(count, c.count);
    // Only the refused case carries a message. Status 0 and 1 leave it empty.
    EXPECT_EQ(r.message, c.status < 0 ? "密码不正确！" : "");
  }
  int count = 77;
  const _NETSERVICE_PARA nowhere = scripted::LoopbackPara(1, 1);  // nothing listens on port 1
  // A failed connection gives status -1 and also writes -1 to the count.
  EXPECT_EQ(RequestBillPendingList(nowhere, 2, 0, &count).status, -1);
  EXPECT_EQ(count, -1);
}

// A bill deleted meanwhile answers 0 rows, which is no failure; the rows that still exist
// come back whole, appended.
TEST_F(BillRequestTest, DetailAppendsTheRowsThatStillExistAndNothingWhenNoneDo) {
  const std::vector<std::string> ids = {"24050600001001", "24050600001002"};
  // Two ids are asked for but only the second record comes back. The result is status 1, with one
  // row appended.
  Reply(1, BillListRecord("24050600001002", "3.50"));
  std::vector<_SAS_BILLROWREC> rows;
  ASSERT_EQ(RequestBillDetail(para, &ids, &rows).status, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].BillId, "24050600001002");
  EXPECT_EQ(rows[0].SumofMoney, "3.50");
  EXPECT_EQ(rows[0].ReverseId, "202404000003001");

  // Status 0 with an empty body means none of the rows exist. It is no failure: there is no
  // message and no rows.
  Reply(0, {});
  rows.clear();
  const _NET_RESULT none = RequestBillDetail(para, &ids, &rows);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.message, "");
  EXPECT_TRUE(rows.empty());
}

// One 728-byte verified list record. It begins with the row id, the verify time and the verifier,
// followed by the pending record's fields at shifted offsets. The reversed flag is at 708 and the
// reversed id at 712.
std::vector<char> StockBillRecord(const std::string& rowId) {
  return Layout(728, {{0, rowId},        {16, "2024-05-07 10:00:00"},
                      {36, "33"},        {40, "10000004"},
                      {52, "赵六"},      {103, "33"},
                      {107, "10000002"}, {119, "王五"},
                      {170, "32"},       {174, "10000001"},
                      {186, "张三"},     {237, "2024-05-06 07:08:09"},
                      {257, "9"},        {261, "0"},
                      {324, "0"},        {328, "调拨"},
                      {429, "2"},        {433, "14050001"},
                      {445, "一号库"},   {496, "30000001"},
                      {508, "螺丝"},     {559, "M6"},
                      {610, "盒"},       {621, "急"},
                      {682, "8"},        {694, ""},
                      {708, "1"},        {712, "202404000003001"}});
}

TEST_F(BillRequestTest, VerifiedListReadsThePageThePageCountAndEveryField) {
  // The verified answer starts with a 24-byte prefix: the page at 0 and the page count at 12. The
  // records follow it.
  Reply(1, Concat({Layout(24, {{0, "2"}, {12, "5"}}), StockBillRecord("202405000012001")}));
  // The page passed in is 9, but the answer's 2 must overwrite it. pages starts at 0 and must
  // become 5.
  int page = 9, pages = 0;
  std::vector<_SAS_STOCKBILLREC> rows;
  ASSERT_EQ(RequestStockBillList(para, "", "2024-05-01", "2024-05-31", 0, 0, 0, &page, &pages, &rows).status, 1);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(pages, 5);
  ASSERT_EQ(rows.size(), 1u);
  const _SAS_STOCKBILLREC& b = rows[0];
  EXPECT_EQ(b.BillId, "202405000012001");
  EXPECT_EQ(b.VerifyTime, "2024-05-07 10:00:00");
  EXPECT_EQ(b.VerifyStyle, 33);
  EXPECT_EQ(b.VerifyId, 10000004);
  EXPECT_EQ(b.VerifyName, "赵六");
  EXPECT_EQ(b.OpId, 10000002);
  EXPECT_EQ(b.MakerName, "张三");
  EXPECT_EQ(b.BusinessType, 9);
  EXPECT_EQ(b.Descript, "调拨");
  EXPECT_EQ(b.ActionType, 2);
  EXPECT_EQ(b.AccountName, "一号库");
  EXPECT_EQ(b.InvtUnit, "盒");
  EXPECT_EQ(b.Remark, "急");
  EXPECT_EQ(b.Amount, 8);
  // An empty money field reads back as empty text, not as zero.
  EXPECT_EQ(b.SumofMoney, "");
  EXPECT_EQ(b.IsReversed, 1);
  EXPECT_EQ(b.ReverseId, "202404000003001");
}

TEST_F(BillRequestTest, VerifiedListWithoutRowsOrRefusedSetsPageAndPageCountToZero) {
  // A status of 0 and a refusal must both zero the page and the page count, whatever values they
  // held.
  for (int status : {0, -3214101}) {
    SCOPED_TRACE(status);
    // The refused answer carries a message, and the status-0 answer carries no body at all.
    Reply(status, status < 0 ? scripted::GbkMessage("日期格式不正确！") : std::vector<char>{});
    int page = 4, pages = 7;
    std::vector<_SAS_STOCKBILLREC> rows;
    const _NET_RESULT r = RequestStockBillList(para, "", "2024-5-1", "2024-05-31", 1, 0, 0, &page, &pages, &rows);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.message, status < 0 ? "日期格式不正确！" : "");
    EXPECT_EQ(page, 0);
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(rows.empty());
  }
}

}  // namespace
}  // namespace velk::clientnet
