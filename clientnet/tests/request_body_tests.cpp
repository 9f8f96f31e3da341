// The bodies that the request functions write, byte by byte against layouts worked out by
// hand from the request tables. A field one byte off, a width too wide or a number written
// with the wrong conversion would make the server read another value than the one meant,
// and nothing else would notice.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clientnet/account_requests.h"
#include "clientnet/bsrl_detail_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/statement_requests.h"
#include "clientnet/stock_requests.h"
#include "clientnet/trade_statistics_requests.h"
#include "clientnet/voucher_query_requests.h"
#include "scripted_server.h"
#include "wire/tests/field_texts.h"

namespace velk::clientnet {
namespace {

using scripted::Layout;
using wire::Repeat;

// One row of the table: the call that makes the request, the request number and data-set code its
// header must carry, and the exact body bytes the server has to receive.
struct BodyCase {
  const char* name;
  // Gets the fixture's connection record; the cases pass null for every callback, since only the
  // bytes that reach the server are checked.
  std::function<void(const _NETSERVICE_PARA&)> call;
  int requestNo;
  std::string dataSet;  // the header's four bytes, as text up to the first zero
  // Built with Layout, so the expected length and every zero padding byte are part of the
  // comparison, not just the texts.
  std::vector<char> body;
};

// Sets only the members a sheet-line request puts in its body; the sums request lays them out from
// offset 27 as ledger (5 bytes), sub, member, relation and goods (12 bytes each), so at 27, 32,
// 44, 56 and 68.
_FINSHEETLINE SheetKey(std::string date, int ledger, int sub, int member, int bsrl, int goods) {
  _FINSHEETLINE line;
  line.CountDate = std::move(date);
  line.LedgerId = ledger;
  line.SubId = sub;
  line.MemberId = member;
  line.BsRelationId = bsrl;
  line.InventoryId = goods;
  return line;
}

// Node for both ledger-book cases: Id, Name, Style, ParentId, Kind, LedgerId and SubId are
// expected at 5, 17, 132, 136, 148, 152 and 157 after the year at 0; the Name field runs 115
// bytes, from 17 to 131.
_ACCBOOK_NODE BookNode(std::string name) {
  _ACCBOOK_NODE node;
  node.Id = 20000001;
  node.Name = std::move(name);
  node.Style = 32;
  node.ParentId = 7;
  // Expected in the body as its number, the text 2 at offset 148.
  node.Kind = ACCNODE_BSRL_BY_CHARGE;
  node.LedgerId = 1122;
  // This value, like MemberId's 55 below, appears nowhere in the expected layouts, so either
  // member reaching the body breaks the comparison.
  node.LedgerName = "应收账款";  // not sent
  node.SubId = 0;
  node.MemberId = 55;  // not sent
  return node;
}

// Numbers are expected as decimal text and money with two decimals, as 1234.5 becoming 1234.50 and
// 0 becoming 0.00; several cases with an empty data-set carry the year in the body instead, at
// offset 0 in a five-byte field such as 2024 or CUR.
std::vector<BodyCase> Cases() {
  // Both dates are ten characters and the layouts give them eleven-byte fields (at 0 and 11, or at
  // 5 and 16), so a zero follows each.
  const std::string from = "2024-01-01", to = "2024-01-31";
  return {
      {"year check", [](auto& p) { RequestYearCheck(p, "2024", nullptr); }, 90242, "", Layout(5, {{0, "2024"}})},
      {"next financial day", [](auto& p) { RequestNextFinDay(p, 10000001, nullptr, nullptr, nullptr); }, 99998, "",
       Layout(12, {{0, "10000001"}})},
      {"business relation detail", [](auto& p) { RequestBsRlDetail(p, "CUR", 20000003, nullptr); }, 20244, "CUR",
       Layout(12, {{0, "20000003"}})},
      {"stock bill detail", [](auto& p) { RequestStockBillDetail(p, "CUR", 3, nullptr); }, 32181, "CUR",
       Layout(4, {{0, "3"}})},
      {"stock summary", [&](auto& p) { RequestStockSummary(p, "2023", 14050001, 1, 30000001, from, to, nullptr); },
       32183, "2023", Layout(50, {{0, from}, {11, to}, {22, "14050001"}, {34, "30000001"}, {46, "1"}})},
      {"consignment received",
       [&](auto& p) { RequestConsignInSummary(p, "CUR", 2, 10000004, 0, 32, 30000002, from, to, nullptr); }, 32184,
       "CUR", Layout(66, {{0, from}, {11, to}, {22, "10000004"}, {34, "0"}, {46, "30000002"}, {58, "2"}, {62, "32"}})},
      {"consignment out",
       [&](auto& p) { RequestConsignOutSummary(p, "CUR", 32, 20000005, -1, 1, 30000000, from, to, nullptr); }, 32185,
       "CUR", Layout(66, {{0, from}, {11, to}, {22, "20000005"}, {34, "-1"}, {46, "30000000"}, {58, "32"}, {62, "1"}})},
      {"asset update with no salvage value", [](auto& p) { RequestAssetUpdate(p, 16010001, 10000002, 0, 36); }, 50112,
       "", Layout(50, {{0, "16010001"}, {12, "10000002"}, {24, "0.00"}, {38, "36"}})},
      {"deferred update", [](auto& p) { RequestDeferredUpdate(p, 14720001, 10000002, 12); }, 50113, "",
       Layout(36, {{0, "14720001"}, {12, "10000002"}, {24, "12"}})},
      {"ledger list", [](auto& p) { RequestLedgerList(p, "CUR", 0, nullptr); }, 50141, "CUR", Layout(4, {{0, "0"}})},
      {"sub-account list keeps the year in the body", [](auto& p) { RequestSubAccList(p, "CUR", 1601, nullptr); },
       50142, "", Layout(10, {{0, "CUR"}, {5, "1601"}})},
      {"id tree", [](auto& p) { RequestIdTree(p, "2023", 1405, 14050001, 4, nullptr); }, 50143, "",
       Layout(26, {{0, "2023"}, {5, "1405"}, {10, "4"}, {14, "14050001"}})},
      {"asset list", [](auto& p) { RequestAssetList(p, "CUR", 1, 10000003, 32, nullptr); }, 50161, "",
       Layout(25, {{0, "CUR"}, {5, "1"}, {9, "10000003"}, {21, "32"}})},
      {"deferred list", [](auto& p) { RequestDeferredList(p, "CUR", 0, 0, 1, nullptr); }, 50162, "",
       Layout(25, {{0, "CUR"}, {5, "0"}, {9, "0"}, {21, "1"}})},
      {"last voucher id cuts the month to seven characters",
       [](auto& p) { RequestVoucherLastId(p, "CUR", "2024-05-17", nullptr); }, 50541, "CUR",
       Layout(8, {{0, "2024-05"}})},
      {"voucher query", [](auto& p) { RequestVoucherQuery(p, "2023", "202305000012", nullptr); }, 50542, "2023",
       Layout(13, {{0, "202305000012"}})},
      {"voucher query cuts an overlong number to its field",
       [](auto& p) { RequestVoucherQuery(p, "", "20230500001299999", nullptr); }, 50542, "",
       Layout(13, {{0, "202305000012"}})},
      {"relation sales", [&](auto& p) { RequestBsRlSalesByGoods(p, "2023", from, to, 20000001, nullptr); }, 50543, "",
       Layout(39, {{0, "2023"}, {5, from}, {16, to}, {27, "20000001"}})},
      {"member customer summary", [&](auto& p) { RequestMemberCustomerSummary(p, "CUR", from, to, 10000009, nullptr); },
       50549, "", Layout(39, {{0, "CUR"}, {5, from}, {16, to}, {27, "10000009"}})},
      {"expense detail", [&](auto& p) { RequestExpenseDetail(p, from, to, nullptr); }, 50561, "",
       Layout(22, {{0, from}, {11, to}})},
      {"sheet sums send the line's key",
       [&](auto& p) {
         // The key's date is left empty: the sums body has no date field, and the ledger starts at
         // 27, right after the second date's field.
         _FINSHEETLINE key = SheetKey("", 1122, 0, 5, 20000001, 0);
         RequestFinSheetSums(p, "CUR", from, to, &key);
       },
       50571, "",
       Layout(80, {{0, "CUR"}, {5, from}, {16, to}, {27, "1122"}, {32, "0"}, {44, "5"}, {56, "20000001"}, {68, "0"}})},
      {"expense sub-account sums", [&](auto& p) { RequestExpenseSubAccSums(p, "CUR", from, to, 10000001, nullptr); },
       50572, "", Layout(39, {{0, "CUR"}, {5, from}, {16, to}, {27, "10000001"}})},
      {"relation balances", [](auto& p) { RequestBsRlBalances(p, "CUR", 2, 10000001, nullptr); }, 50573, "",
       Layout(21, {{0, "CUR"}, {5, "2"}, {9, "10000001"}})},
      {"goods cost", [](auto& p) { RequestGoodsCost(p, "CUR", 14050001, 30000001, nullptr); }, 50581, "CUR",
       Layout(24, {{0, "14050001"}, {12, "30000001"}})},
      {"latest sheet line",
       [](auto& p) {
         // Here the date is sent first, at 0 in an eleven-byte field, with the ledger at 11, the
         // sub at 16 and the rest twelve bytes apart; the year travels only in the header.
         _FINSHEETLINE key = SheetKey("2024-05-01", 1405, 14050001, 0, 0, 30000001);
         RequestFinSheetLatest(p, "CUR", &key);
       },
       50583, "CUR",
       Layout(64, {{0, "2024-05-01"}, {11, "1405"}, {16, "14050001"}, {28, "0"}, {40, "0"}, {52, "30000001"}})},
      {"summary ledger book",
       [](auto& p) { RequestLedgerSummaryBook(p, "CUR", BookNode("华东公司"), nullptr, nullptr); }, 50584, "",
       Layout(169, {{0, "CUR"},
                    {5, "20000001"},
                    {17, "华东公司"},
                    {132, "32"},
                    {136, "7"},
                    {148, "2"},
                    {152, "1122"},
                    {157, "0"}})},
      {"detail ledger book cuts a long node text at a character",
       [](auto& p) { RequestLedgerDetailBook(p, "2023", BookNode(Repeat("账", 60)), nullptr, nullptr, nullptr); },
       50585, "",
       // 57 characters are 114 bytes, all that the 115-byte field holds before its zero.
       Layout(169, {{0, "2023"},
                    {5, "20000001"},
                    {17, Repeat("账", 57)},
                    {132, "32"},
                    {136, "7"},
                    {148, "2"},
                    {152, "1122"},
                    {157, "0"}})},
      {"receivable items", [](auto& p) { RequestReceivableItems(p, "CUR", 20000001, nullptr); }, 50586, "CUR",
       Layout(12, {{0, "20000001"}})},
      {"relation account detail", [](auto& p) { RequestBsRlAccountDetail(p, 20000002, nullptr, nullptr, nullptr); },
       50587, "", Layout(12, {{0, "20000002"}})},
      {"member receivable sum", [](auto& p) { RequestMemberReceivableSum(p, "CUR", 10000001, nullptr); }, 50588, "CUR",
       Layout(12, {{0, "10000001"}})},
      {"balance sheet", [](auto& p) { RequestBalanceSheet(p, "2023", "2023-12-31", nullptr); }, 50591, "",
       Layout(16, {{0, "2023"}, {5, "2023-12-31"}})},
      {"income statement", [&](auto& p) { RequestIncomeStatement(p, "CUR", from, to, 10000001, 1, nullptr); }, 50593,
       "", Layout(43, {{0, "CUR"}, {5, from}, {16, to}, {27, "10000001"}, {39, "1"}})},
      {"overdue receivables write money with two decimals",
       [](auto& p) { RequestOverdueReceivables(p, "CUR", 30, 1234.5, nullptr); }, 50594, "",
       Layout(31, {{0, "CUR"}, {5, "30"}, {17, "1234.50"}})},
      {"goods money summary",
       [&](auto& p) { RequestGoodsMoneySummary(p, "CUR", 14050001, 1, 30000009, from, to, nullptr); }, 50595, "",
       Layout(55, {{0, "CUR"}, {5, from}, {16, to}, {27, "14050001"}, {39, "30000009"}, {51, "1"}})},
  };
}

// Each test gets its own default server, answering status 0 with no body, and a connection record
// aimed at its port with a five-second timeout.
class RequestBodyTest : public ::testing::Test {
 protected:
  scripted::ScriptedServer server;
  // Initialized after server because it is declared after it, so server.port() already names the
  // bound listener.
  _NETSERVICE_PARA para = scripted::LoopbackPara(server.port(), 5);

  void ExpectSent(int requestNo, const std::string& dataSet, const std::vector<char>& body) {
    // An empty record comes back when nothing was recorded, so a request that never arrived fails
    // the expectations below instead of reading past the list.
    const scripted::CapturedRequest r = server.lastRequest();
    // False when the check byte did not match the challenge the server sent.
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.requestNo(), requestNo);
    EXPECT_EQ(wire::FieldBytes(r.header.DataSet, sizeof r.header.DataSet), dataSet);
    // Compared as strings made from the whole vectors, so embedded zeros, padding and a body of
    // the wrong length all count.
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), std::string(body.begin(), body.end()));
  }
};

// One table over every request family: request number, data-set code and the body bytes.
TEST_F(RequestBodyTest, EveryRequestWritesItsFieldsAtTheirOffsets) {
  // All cases run in turn over one server and one connection record, each checked before the next
  // call, so the last recorded request is meant to be the current case's.
  for (const BodyCase& c : Cases()) {
    // Names the failing row in any expectation message raised inside ExpectSent.
    SCOPED_TRACE(c.name);
    c.call(para);
    ExpectSent(c.requestNo, c.dataSet, c.body);
  }
}

// A request without a body announces length 0.
TEST_F(RequestBodyTest, YearListSendsNoBody) {
  RequestYearList(para, nullptr);
  // Both the body and the data-set are expected empty: nothing may follow the header.
  ExpectSent(90241, "", {});
  // The header's length field must hold the text 0, not be left blank.
  EXPECT_EQ(server.lastRequest().bodyLengthText(), "0");
}

}  // namespace
}  // namespace velk::clientnet
