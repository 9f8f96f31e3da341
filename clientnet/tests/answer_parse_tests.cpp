// The request functions reading answers: every record layout against a record placed by
// hand at the offsets of its table, and the defensive rules that keep a malformed answer
// from crashing the client (status larger than the records sent, records cut short, texts
// without their zero byte, heads missing).
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clientnet/account_requests.h"
#include "clientnet/bsrl_detail_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/money_text.h"
#include "clientnet/statement_requests.h"
#include "clientnet/stock_requests.h"
#include "clientnet/trade_statistics_requests.h"
#include "clientnet/voucher_query_requests.h"
#include "sample_voucher_line.h"
#include "scripted_server.h"

namespace velk::clientnet {
namespace {

using scripted::AnswerBytes;
using scripted::Concat;
using scripted::Layout;

class AnswerParseTest : public ::testing::Test {
 protected:
  scripted::ScriptedServer server;
  _NETSERVICE_PARA para = scripted::LoopbackPara(server.port(), 5);

  void Reply(int status, const std::vector<char>& body) { server.SetAnswer(AnswerBytes(status, body)); }
};

std::vector<char> ReceivableRecord(const std::string& recvItemId) {
  return Layout(406, {{0, "2024-03-01"},
                      {11, recvItemId},
                      {24, "20000001"},
                      {36, "华东公司"},
                      {87, "10000002"},
                      {99, "李四"},
                      {150, "30000001"},
                      {162, "螺丝"},
                      {213, "M6"},
                      {264, "盒"},
                      {275, "货款"},
                      {376, "3"},
                      {380, "-12"},
                      {392, "4567.89"}});
}

void ExpectReceivable(const _RECEIVABLE_ITEM& r, const std::string& recvItemId) {
  EXPECT_EQ(r.CountDate, "2024-03-01");
  EXPECT_EQ(r.RecvItemId, recvItemId);
  EXPECT_EQ(r.BsRelationId, 20000001);
  EXPECT_EQ(r.BsRelationName, "华东公司");
  EXPECT_EQ(r.MemberId, 10000002);
  EXPECT_EQ(r.MemberName, "李四");
  EXPECT_EQ(r.InventoryId, 30000001);
  EXPECT_EQ(r.InventoryName, "螺丝");
  EXPECT_EQ(r.Model, "M6");
  EXPECT_EQ(r.Unit, "盒");
  EXPECT_EQ(r.Descript, "货款");
  EXPECT_EQ(r.Style, 3);
  EXPECT_EQ(r.Amount, -12);
  EXPECT_DOUBLE_EQ(r.SumofMoney, 4567.89);
}

// The eight quantities and sums as every sums block carries them, at `at`.
std::vector<char> SumsAt(std::vector<char> record, std::size_t at) {
  const std::vector<char> sums = Layout(
      104, {{0, "1"}, {12, "10.50"}, {26, "2"}, {38, "20.25"}, {52, "3"}, {64, "-30.75"}, {78, "4"}, {90, "40.00"}});
  std::copy(sums.begin(), sums.end(), record.begin() + static_cast<long>(at));
  return record;
}

void ExpectSums(const _FINSHEETLINE& l) {
  EXPECT_EQ(l.OpenAmount, 1);
  EXPECT_DOUBLE_EQ(l.OpenSum, 10.50);
  EXPECT_EQ(l.DebitAmount, 2);
  EXPECT_DOUBLE_EQ(l.DebitSum, 20.25);
  EXPECT_EQ(l.CreditAmount, 3);
  EXPECT_DOUBLE_EQ(l.CreditSum, -30.75);
  EXPECT_EQ(l.CloseAmount, 4);
  EXPECT_DOUBLE_EQ(l.CloseSum, 40.00);
}

// A year read from the wrong offset would open the wrong archive.
TEST_F(AnswerParseTest, YearListAndYearCheckReadTheirRecords) {
  Reply(2, Concat({Layout(9, {{0, "2024"}, {5, "1"}}), Layout(9, {{0, "2023"}, {5, "0"}})}));
  std::vector<_YEAR_ITEM> years;
  EXPECT_EQ(RequestYearList(para, &years).status, 2);
  ASSERT_EQ(years.size(), 2u);
  EXPECT_EQ(years[0].TheYear, "2024");
  EXPECT_EQ(years[0].IsCurrent, 1);
  EXPECT_EQ(years[1].TheYear, "2023");
  EXPECT_EQ(years[1].IsCurrent, 0);

  Reply(3, Concat({Layout(12, {{0, "1"}}), Layout(12, {{0, "2"}}), Layout(12, {{0, "12"}})}));
  std::vector<unsigned> months;
  EXPECT_EQ(RequestYearCheck(para, "2024", &months).status, 3);
  EXPECT_EQ(months, (std::vector<unsigned>{1, 2, 12}));
}

// The new session timestamp has 16 characters in a 17-byte field: a reader that took the
// 11-byte width of the dates would cut it and every later request would be refused.
TEST_F(AnswerParseTest, NextFinancialDayReadsTheWholeTimestamp) {
  Reply(1, Layout(39, {{0, "2024-06-01"}, {11, "2024-05-31"}, {22, "2024060120240531"}}));
  std::string sysDate, finDate, stamp;
  EXPECT_EQ(RequestNextFinDay(para, 1, &sysDate, &finDate, &stamp).status, 1);
  EXPECT_EQ(sysDate, "2024-06-01");
  EXPECT_EQ(finDate, "2024-05-31");
  EXPECT_EQ(stamp, "2024060120240531");
}

// The voucher dialogs take the member in charge from this record; any status but 1 is no
// answer to one relation and must leave the caller's record alone.
TEST_F(AnswerParseTest, BusinessRelationDetailFillsTheRecordOnlyOnStatusOne) {
  const std::vector<char> record = Layout(840, {{0, "20000001"},
                                                {12, "华东公司"},
                                                {63, "32"},
                                                {67, "20000000"},
                                                {79, "33"},
                                                {83, "10000002"},
                                                {95, "王五"},
                                                {146, "0012345678901234567"},
                                                {167, "上海路1号"},
                                                {228, "200000"},
                                                {239, "老客户"}});
  Reply(1, record);
  _SAS_BSRELATIONDETAIL d;
  EXPECT_EQ(RequestBsRlDetail(para, "CUR", 20000001, &d).status, 1);
  EXPECT_EQ(d.Id, 20000001);
  EXPECT_EQ(d.Name, "华东公司");
  EXPECT_EQ(d.Style, 32);
  EXPECT_EQ(d.ParentId, 20000000);
  EXPECT_EQ(d.ChargeStyle, 33);
  EXPECT_EQ(d.ChargeId, 10000002);
  EXPECT_EQ(d.ChargeName, "王五");
  EXPECT_EQ(d.CardId, "0012345678901234567");
  EXPECT_EQ(d.Address, "上海路1号");
  EXPECT_EQ(d.Postcode, "200000");
  EXPECT_EQ(d.Remark, "老客户");

  Reply(2, Concat({record, record}));
  _SAS_BSRELATIONDETAIL untouched;
  RequestBsRlDetail(para, "CUR", 20000001, &untouched);
  EXPECT_EQ(untouched.Id, 0);
}

// The goods dialogs show and re-read the bill money as the server wrote it; the fields after
// the long texts are where a wrong width would show first.
TEST_F(AnswerParseTest, StockBillLineKeepsTheMoneyAsText) {
  Reply(1, Layout(708, {{0, "202405000001001"},
                        {16, "2024-05-02 10:11:12"},
                        {36, "33"},
                        {40, "10000005"},
                        {52, "库管"},
                        {103, "32"},
                        {107, "10000006"},
                        {119, "业务员"},
                        {170, "34"},
                        {174, "10000007"},
                        {186, "制单人"},
                        {237, "2024-05-01 09:00:00"},
                        {257, "3"},
                        {261, "20000001"},
                        {273, "华东公司"},
                        {324, "2"},
                        {328, "销售"},
                        {429, "2"},
                        {433, "14050001"},
                        {445, "一号库"},
                        {496, "30000001"},
                        {508, "螺丝"},
                        {559, "M6"},
                        {610, "盒"},
                        {621, "备注"},
                        {682, "-5"},
                        {694, "1234.50"}}));
  std::vector<_SAS_STOCKBILLREC> lines;
  EXPECT_EQ(RequestStockBillDetail(para, "CUR", 3, &lines).status, 1);
  ASSERT_EQ(lines.size(), 1u);
  const _SAS_STOCKBILLREC& b = lines[0];
  EXPECT_EQ(b.BillId, "202405000001001");
  EXPECT_EQ(b.VerifyTime, "2024-05-02 10:11:12");
  EXPECT_EQ(b.VerifyStyle, 33);
  EXPECT_EQ(b.VerifyId, 10000005);
  EXPECT_EQ(b.VerifyName, "库管");
  EXPECT_EQ(b.OpStyle, 32);
  EXPECT_EQ(b.OpId, 10000006);
  EXPECT_EQ(b.OpName, "业务员");
  EXPECT_EQ(b.MakerStyle, 34);
  EXPECT_EQ(b.MakerId, 10000007);
  EXPECT_EQ(b.MakerName, "制单人");
  EXPECT_EQ(b.MakeTime, "2024-05-01 09:00:00");
  EXPECT_EQ(b.BusinessType, 3);
  EXPECT_EQ(b.BsRlId, 20000001);
  EXPECT_EQ(b.BsRlName, "华东公司");
  EXPECT_EQ(b.PaymentMode, 2);
  EXPECT_EQ(b.Descript, "销售");
  EXPECT_EQ(b.ActionType, 2);
  EXPECT_EQ(b.SubId, 14050001);
  EXPECT_EQ(b.AccountName, "一号库");
  EXPECT_EQ(b.InvtId, 30000001);
  EXPECT_EQ(b.InvtName, "螺丝");
  EXPECT_EQ(b.InvtModel, "M6");
  EXPECT_EQ(b.InvtUnit, "盒");
  EXPECT_EQ(b.Remark, "备注");
  EXPECT_EQ(b.Amount, -5);
  EXPECT_EQ(b.SumofMoney, "1234.50");
  EXPECT_TRUE(b.ReverseId.empty());
}

// Twelve numbers of one width in a row: a swapped pair would go unnoticed on a sheet.
TEST_F(AnswerParseTest, StockSummaryReadsTheTwelveQuantitiesInOrder) {
  std::vector<char> record = Layout(269, {{0, "30000001"}, {12, "螺丝"}, {63, "M6"}, {114, "盒"}});
  for (int i = 0; i < 12; ++i) scripted::Put(record, 125 + 12 * i, std::to_string(100 + i));
  Reply(1, record);
  std::vector<_STOCKSUMMARY_ITEM> items;
  RequestStockSummary(para, "CUR", 0, 1, 0, "2024-01-01", "2024-01-31", &items);
  ASSERT_EQ(items.size(), 1u);
  const _STOCKSUMMARY_ITEM& s = items[0];
  EXPECT_EQ(s.InventoryId, 30000001);
  EXPECT_EQ(s.InventoryName, "螺丝");
  EXPECT_EQ(s.Model, "M6");
  EXPECT_EQ(s.Unit, "盒");
  const std::int64_t got[] = {s.SOpen, s.SPurchase,       s.SSell,          s.SMerge,   s.SSplit,    s.SGain,
                              s.SLost, s.SConsignmentOut, s.SConsignmentIn, s.SAllocIn, s.SAllocOut, s.SClose};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], 100 + i) << "quantity " << i;
}

// The two consignment summaries share one record; each must fill its own side only.
TEST_F(AnswerParseTest, ConsignmentSummariesFillTheirOwnSide) {
  Reply(1, Layout(236, {{0, "20000001"},
                        {12, "华东公司"},
                        {63, "30000001"},
                        {75, "螺丝"},
                        {126, "M6"},
                        {177, "盒"},
                        {188, "1"},
                        {200, "2"},
                        {212, "3"},
                        {224, "4"}}));
  std::vector<_CONSIGNSUMMARY_ITEM> in, out;
  RequestConsignInSummary(para, "CUR", 32, 20000001, 0, 1, 0, "2024-01-01", "2024-01-31", &in);
  RequestConsignOutSummary(para, "CUR", 32, 20000001, 0, 1, 0, "2024-01-01", "2024-01-31", &out);
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(in[0].BsRelationName, "华东公司");
  EXPECT_EQ(in[0].InventoryId, 30000001);
  EXPECT_EQ(in[0].Unit, "盒");
  EXPECT_EQ((std::vector<std::int64_t>{in[0].OpenReceived, in[0].DebitReceived, in[0].CreditReceived,
                                       in[0].CloseReceived, in[0].OpenConsigned, in[0].CloseConsigned}),
            (std::vector<std::int64_t>{1, 2, 3, 4, 0, 0}));
  EXPECT_EQ((std::vector<std::int64_t>{out[0].OpenConsigned, out[0].DebitConsigned, out[0].CreditConsigned,
                                       out[0].CloseConsigned, out[0].OpenReceived, out[0].CloseReceived}),
            (std::vector<std::int64_t>{1, 2, 3, 4, 0, 0}));
}

// Sub-account ids travel into every voucher line; a misread id books to another account.
TEST_F(AnswerParseTest, LedgerAndSubAccountListsReadTheirRecords) {
  Reply(1, Layout(631, {{0, "1122"}, {5, "应收账款"}, {26, "1"}, {30, "说明"}}));
  std::vector<_LEDGER_ITEM> ledgers;
  RequestLedgerList(para, "CUR", 0, &ledgers);
  ASSERT_EQ(ledgers.size(), 1u);
  EXPECT_EQ(ledgers[0].LedgerId, 1122);
  EXPECT_EQ(ledgers[0].LedgerName, "应收账款");
  EXPECT_EQ(ledgers[0].Style, 1);
  EXPECT_EQ(ledgers[0].Note, "说明");

  Reply(1, Layout(193, {{0, "16010001"}, {12, "1601"}, {17, "办公设备"}, {132, "备注"}}));
  std::vector<_SUBACCOUNT_ITEM> accounts;
  RequestSubAccList(para, "CUR", 1601, &accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].AccountId, 16010001);
  EXPECT_EQ(accounts[0].LedgerId, 1601);
  EXPECT_EQ(accounts[0].AccountName, "办公设备");
  EXPECT_EQ(accounts[0].Remark, "备注");
}

// The id tree's nodes must carry what was asked (kind, ledger, sub-account), or the
// account-book query could not build the ledger book request from the node later.
TEST_F(AnswerParseTest, IdTreeNodesCarryTheTreeTheyCameFrom) {
  Reply(1, Layout(143, {{0, "10000002"}, {12, "李四"}, {127, "33"}, {131, "10000000"}}));
  std::vector<_ACCBOOK_NODE> nodes;
  RequestIdTree(para, "CUR", 6601, 30000001, ACCNODE_MEMBER, &nodes);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].Id, 10000002);
  EXPECT_EQ(nodes[0].Name, "李四");
  EXPECT_EQ(nodes[0].Style, 33);
  EXPECT_EQ(nodes[0].ParentId, 10000000);
  EXPECT_EQ(nodes[0].Kind, ACCNODE_MEMBER);
  EXPECT_EQ(nodes[0].LedgerId, 6601);
  EXPECT_EQ(nodes[0].SubId, 30000001);
}

// The registers show value, salvage value and periods that the depreciation dialogs start from.
TEST_F(AnswerParseTest, AssetAndDeferredListsReadTheirRecords) {
  Reply(1, Layout(246, {{0, "16010001"},
                        {12, "办公设备"},
                        {127, "32"},
                        {131, "10000002"},
                        {143, "李四"},
                        {194, "2"},
                        {206, "12000.00"},
                        {220, "600.50"},
                        {234, "36"}}));
  std::vector<_FIXEDASSETREC> assets;
  RequestAssetList(para, "CUR", 1, 0, 1, &assets);
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].AccountId, 16010001);
  EXPECT_EQ(assets[0].AccountName, "办公设备");
  EXPECT_EQ(assets[0].Style, 32);
  EXPECT_EQ(assets[0].MemberId, 10000002);
  EXPECT_EQ(assets[0].MemberName, "李四");
  EXPECT_EQ(assets[0].Amount, 2);
  EXPECT_DOUBLE_EQ(assets[0].SumofMoney, 12000.00);
  EXPECT_DOUBLE_EQ(assets[0].SalvageValue, 600.50);
  EXPECT_EQ(assets[0].PreciPeriod, 36);

  Reply(1, Layout(220, {{0, "14720001"},
                        {12, "房租"},
                        {127, "32"},
                        {131, "10000002"},
                        {143, "李四"},
                        {194, "3000.00"},
                        {208, "10"}}));
  std::vector<_DEFERREDITEMREC> items;
  RequestDeferredList(para, "CUR", 1, 0, 1, &items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].AccountId, 14720001);
  EXPECT_EQ(items[0].AccountName, "房租");
  EXPECT_EQ(items[0].MemberName, "李四");
  EXPECT_DOUBLE_EQ(items[0].SumofMoney, 3000.00);
  EXPECT_EQ(items[0].PreciPeriod, 10);
}

// A month without vouchers answers status 0 and no body; the caller's serial must stay.
TEST_F(AnswerParseTest, LastVoucherIdIsWrittenOnlyWhenTheServerFoundOne) {
  int serial = -1;
  Reply(1, Layout(12, {{0, "37"}}));
  EXPECT_EQ(RequestVoucherLastId(para, "CUR", "2024-05", &serial).status, 1);
  EXPECT_EQ(serial, 37);
  serial = -1;
  Reply(0, {});
  EXPECT_EQ(RequestVoucherLastId(para, "CUR", "2024-06", &serial).status, 0);
  EXPECT_EQ(serial, -1);
}

// A reversal is built from these lines; every one of the 32 members must come from its field.
TEST_F(AnswerParseTest, VoucherQueryFillsAllMembersOfTheLine) {
  Reply(1, Layout(785, {{0, "202405000012"},
                        {13, "2"},
                        {17, "3"},
                        {29, "2024-05-06 07:08"},
                        {46, "2024-05-06"},
                        {57, "10000001"},
                        {69, "32"},
                        {73, "张三"},
                        {124, "2024-05-05"},
                        {135, "202405000001001"},
                        {151, "销售商品"},
                        {252, "6001"},
                        {257, "主营业务收入"},
                        {278, "10000002"},
                        {290, "商品销售"},
                        {405, "10000003"},
                        {417, "李四"},
                        {468, "33"},
                        {472, "20000001"},
                        {484, "华东公司"},
                        {535, "30000001"},
                        {547, "螺丝"},
                        {598, "M6"},
                        {649, "盒"},
                        {660, "2"},
                        {664, "-7"},
                        {676, "-1234.50"},
                        {690, "备注"},
                        {751, "1"},
                        {755, "202404000009"},
                        {768, "6"},
                        {772, "R00000000001"}}));
  std::vector<_VOUCHERLINE> lines(1);  // appended behind what the caller holds
  EXPECT_EQ(RequestVoucherQuery(para, "CUR", "202405000012", &lines).status, 1);
  ASSERT_EQ(lines.size(), 2u);
  const _VOUCHERLINE& v = lines[1];
  EXPECT_EQ(v.VoucherId, "202405000012");
  EXPECT_EQ(v.KeepTime, "2024-05-06 07:08");
  EXPECT_EQ(v.AccDate, "2024-05-06");
  sample::ExpectLineMembers(v);
  EXPECT_EQ(v.ServiceDate, "2024-05-05");
  EXPECT_EQ(v.IsReversed, 1);
  EXPECT_EQ(v.Flag, 6);
}

// Sales records carry the cost after the purchase fields; purchases end before it.
TEST_F(AnswerParseTest, TradeStatisticsReadSalesPurchasesAndCustomers) {
  const std::vector<char> purchase =
      Layout(151, {{0, "30000001"}, {12, "螺丝"}, {63, "M6"}, {114, "盒"}, {125, "12"}, {137, "345.60"}});
  Reply(1, Concat({purchase, Layout(14, {{0, "200.10"}})}));
  std::vector<_GOODSSALES_ITEM> sales;
  RequestMemberSalesLines(para, "CUR", "2024-01-01", "2024-01-31", 10000001, &sales);
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].InventoryId, 30000001);
  EXPECT_EQ(sales[0].InventoryName, "螺丝");
  EXPECT_EQ(sales[0].Model, "M6");
  EXPECT_EQ(sales[0].Unit, "盒");
  EXPECT_EQ(sales[0].SAmount, 12);
  EXPECT_DOUBLE_EQ(sales[0].SSumofMoney, 345.60);
  EXPECT_DOUBLE_EQ(sales[0].CSumofMoney, 200.10);

  Reply(2, Concat({purchase, purchase}));
  std::vector<_GOODSSALES_ITEM> purchases;
  EXPECT_EQ(RequestBsRlPurchaseLines(para, "CUR", "2024-01-01", "2024-01-31", 20000001, &purchases).status, 2);
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_DOUBLE_EQ(purchases[1].SSumofMoney, 345.60);
  EXPECT_DOUBLE_EQ(purchases[1].CSumofMoney, 0);

  Reply(1, Layout(91, {{0, "20000001"}, {12, "华东公司"}, {63, "999.99"}, {77, "555.55"}}));
  std::vector<_CUSTOMERSALES_ITEM> customers;
  RequestMemberCustomerSummary(para, "CUR", "2024-01-01", "2024-01-31", 10000001, &customers);
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0].BsRelationId, 20000001);
  EXPECT_EQ(customers[0].BsRelationName, "华东公司");
  EXPECT_DOUBLE_EQ(customers[0].SSumofMoney, 999.99);
  EXPECT_DOUBLE_EQ(customers[0].CSumofMoney, 555.55);
}

// The seven balances are one width each in a fixed ledger order; a shift moves money between
// ledgers on the current-account statistics.
TEST_F(AnswerParseTest, ExpenseDetailAndBalancesReadTheirRecords) {
  Reply(1, Layout(204, {{0, "10000002"}, {12, "李四"}, {63, "30000001"}, {75, "差旅费"}, {190, "88.80"}}));
  std::vector<_EXPENSE_ITEM> expenses;
  RequestExpenseDetail(para, "2024-01-01", "2024-01-31", &expenses);
  ASSERT_EQ(expenses.size(), 1u);
  EXPECT_EQ(expenses[0].MemberId, 10000002);
  EXPECT_EQ(expenses[0].MemberName, "李四");
  EXPECT_EQ(expenses[0].SubId, 30000001);
  EXPECT_EQ(expenses[0].SubName, "差旅费");
  EXPECT_DOUBLE_EQ(expenses[0].DebitSum, 88.80);

  Reply(1, Layout(161, {{0, "20000001"},
                        {12, "华东公司"},
                        {63, "1.00"},
                        {77, "2.00"},
                        {91, "3.00"},
                        {105, "4.00"},
                        {119, "5.00"},
                        {133, "6.00"},
                        {147, "7.00"}}));
  std::vector<_BSRLBALANCE_ITEM> balances;
  RequestBsRlBalances(para, "CUR", 2, 10000001, &balances);
  ASSERT_EQ(balances.size(), 1u);
  const _BSRLBALANCE_ITEM& b = balances[0];
  EXPECT_EQ(b.BsRelationName, "华东公司");
  EXPECT_EQ((std::vector<double>{b.Receivables, b.Prepayments, b.OtherReceivables, b.Loans, b.Payables,
                                 b.AdvanceReceipts, b.OtherPayables}),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
}

// The sums come back into the caller's line; its key and names stay as they were.
TEST_F(AnswerParseTest, SheetSumsAndLatestLineFillTheCallersLine) {
  Reply(1, SumsAt(std::vector<char>(104, 0), 0));
  _FINSHEETLINE line;
  line.LedgerId = 1405;
  line.InventoryName = "螺丝";
  EXPECT_EQ(RequestFinSheetSums(para, "CUR", "2024-01-01", "2024-01-31", &line).status, 1);
  ExpectSums(line);
  EXPECT_EQ(line.LedgerId, 1405);
  EXPECT_EQ(line.InventoryName, "螺丝");

  _FINSHEETLINE latest;
  EXPECT_EQ(RequestFinSheetLatest(para, "CUR", &latest).status, 1);
  ExpectSums(latest);

  Reply(0, {});
  _FINSHEETLINE kept;
  kept.CloseSum = 5;
  RequestFinSheetLatest(para, "CUR", &kept);
  EXPECT_DOUBLE_EQ(kept.CloseSum, 5);
}

// The sums block sits behind a long name; the record must not borrow members it does not carry.
TEST_F(AnswerParseTest, ExpenseSubAccountSumsFillSubAccountAndSumsOnly) {
  Reply(1, SumsAt(Layout(231, {{0, "30000001"}, {12, "差旅费"}}), 127));
  std::vector<_FINSHEETLINE> lines;
  RequestExpenseSubAccSums(para, "CUR", "2024-01-01", "2024-01-31", 10000001, &lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].SubId, 30000001);
  EXPECT_EQ(lines[0].SubName, "差旅费");
  EXPECT_EQ(lines[0].LedgerId, 0);
  EXPECT_EQ(lines[0].MemberId, 0);
  ExpectSums(lines[0]);
}

// A goods without a known cost must become editable, or the user could never enter one.
TEST_F(AnswerParseTest, GoodsCostMakesAnUnknownCostEditable) {
  const struct {
    const char* known;
    const char* cost;
    std::uint8_t editable;
  } cases[] = {{"1", "12.34", 0}, {"0", "0.00", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.known);
    Reply(1, Layout(143, {{0, "30000001"}, {12, "螺丝"}, {63, "M6"}, {114, "盒"}, {125, c.cost}, {139, c.known}}));
    _GOODSCOSTLINE entry;
    EXPECT_EQ(RequestGoodsCost(para, "CUR", 14050001, 30000001, &entry).status, 1);
    EXPECT_EQ(entry.InventoryId, 30000001);
    EXPECT_EQ(entry.InventoryName, "螺丝");
    EXPECT_EQ(entry.InventoryModel, "M6");
    EXPECT_EQ(entry.InventoryUnit, "盒");
    EXPECT_DOUBLE_EQ(entry.UnitCost, std::stod(c.cost));
    EXPECT_EQ(entry.CostEditable, c.editable);
  }
  Reply(2, std::vector<char>(286, 0));
  _GOODSCOSTLINE untouched;
  untouched.UnitCost = 9;
  RequestGoodsCost(para, "CUR", 14050001, 30000001, &untouched);
  EXPECT_DOUBLE_EQ(untouched.UnitCost, 9);
}

// The records start behind the opening money; read from 0 they would turn the opening into a
// date. Status 0 writes no opening.
TEST_F(AnswerParseTest, SummaryLedgerBookReadsOpeningMoneyThenRecords) {
  Reply(2, Concat({Layout(14, {{0, "-100.25"}}), Layout(39, {{0, "2024-01-05"}, {11, "10.00"}, {25, "0.00"}}),
                   Layout(39, {{0, "2024-01-09"}, {11, "0.00"}, {25, "3.50"}})}));
  double open = 0;
  std::vector<_LEDGERSUM_ITEM> items;
  EXPECT_EQ(RequestLedgerSummaryBook(para, "CUR", _ACCBOOK_NODE{}, &open, &items).status, 2);
  EXPECT_DOUBLE_EQ(open, -100.25);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].CountDate, "2024-01-09");
  EXPECT_DOUBLE_EQ(items[0].DebitSum, 10.00);
  EXPECT_DOUBLE_EQ(items[1].CreditSum, 3.50);

  Reply(0, {});
  open = 7;
  RequestLedgerSummaryBook(para, "CUR", _ACCBOOK_NODE{}, &open, &items);
  EXPECT_DOUBLE_EQ(open, 7);
}

// The detail book's status counts its opening line: status 1 carries the opening only,
// and a reader that took the status for the number of detail lines would read one too many.
TEST_F(AnswerParseTest, DetailLedgerBookStatusCountsTheOpeningLineButTheAccountDetailDoesNot) {
  const std::vector<char> head = Layout(26, {{0, "-3"}, {12, "-45.60"}});
  const std::vector<char> detail =
      Layout(155, {{0, "2024-01-05"}, {11, "202401000003"}, {24, "1"}, {28, "4"}, {40, "12.00"}, {54, "进货"}});
  Reply(2, Concat({head, detail}));
  int openAmount = 0;
  double openSum = 0;
  std::vector<_LEDGERDETAIL_ITEM> items;
  EXPECT_EQ(RequestLedgerDetailBook(para, "CUR", _ACCBOOK_NODE{}, &openAmount, &openSum, &items).status, 1);
  EXPECT_EQ(openAmount, -3);
  EXPECT_DOUBLE_EQ(openSum, -45.60);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].AccDate, "2024-01-05");
  EXPECT_EQ(items[0].VoucherId, "202401000003");
  EXPECT_EQ(items[0].ActionType, 1);
  EXPECT_EQ(items[0].Amount, 4);
  EXPECT_DOUBLE_EQ(items[0].SumofMoney, 12.00);
  EXPECT_EQ(items[0].Descript, "进货");

  // The current-account detail has the same layout, but its status counts the lines alone.
  Reply(1, Concat({head, detail}));
  openAmount = 0;
  items.clear();
  EXPECT_EQ(RequestBsRlAccountDetail(para, 20000001, &openAmount, &openSum, &items).status, 1);
  EXPECT_EQ(openAmount, -3);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].VoucherId, "202401000003");
}

// The server counts only the lines of a current-account detail, so a partner with an opening
// balance and no lines is answered status 0 with its opening line; dropping it with the status
// would show the partner's total row with no opening balance.
TEST_F(AnswerParseTest, AccountDetailWithoutLinesStillWritesTheOpening) {
  Reply(0, Layout(26, {{0, "7"}, {12, "500.00"}}));
  int openAmount = 0;
  double openSum = 0;
  std::vector<_LEDGERDETAIL_ITEM> items;
  EXPECT_EQ(RequestBsRlAccountDetail(para, 20000001, &openAmount, &openSum, &items).status, 0);
  EXPECT_EQ(openAmount, 7);
  EXPECT_DOUBLE_EQ(openSum, 500.00);
  EXPECT_TRUE(items.empty());

  server.SetAnswer(AnswerBytes(-2, scripted::GbkMessage("数据库访问错误！")));
  EXPECT_EQ(RequestBsRlAccountDetail(para, 20000001, &openAmount, &openSum, &items).status, -2);
  EXPECT_EQ(openAmount, 7);
  EXPECT_DOUBLE_EQ(openSum, 500.00);
}

// Three requests share the 406-byte receivable record; the sum of 50588 is written only when
// the answer holds it.
TEST_F(AnswerParseTest, ReceivableRequestsReadTheSameRecord) {
  Reply(2, Concat({ReceivableRecord("R1"), ReceivableRecord("R2")}));
  std::vector<_RECEIVABLE_ITEM> byRelation, byMember, overdue;
  RequestReceivableItems(para, "CUR", 20000001, &byRelation);
  RequestMemberReceivableItems(para, "CUR", 10000002, &byMember);
  RequestOverdueReceivables(para, "CUR", 30, 0, &overdue);
  for (const auto* items : {&byRelation, &byMember, &overdue}) {
    ASSERT_EQ(items->size(), 2u);
    ExpectReceivable((*items)[0], "R1");
    ExpectReceivable((*items)[1], "R2");
  }

  Reply(1, Layout(14, {{0, "321.09"}}));
  double sum = 0;
  EXPECT_EQ(RequestMemberReceivableSum(para, "CUR", 10000002, &sum).status, 1);
  EXPECT_DOUBLE_EQ(sum, 321.09);
  Reply(1, {});
  sum = 5;
  RequestMemberReceivableSum(para, "CUR", 10000002, &sum);
  EXPECT_DOUBLE_EQ(sum, 5);
}

// Statements fill only what their answer carries: the income statement has no
// quantities, the balance sheet no names.
TEST_F(AnswerParseTest, StatementsFillOnlyTheMembersTheirAnswersCarry) {
  Reply(1, SumsAt(Layout(121, {{0, "1122"}, {5, "0"}}), 17));
  std::vector<_FINSHEETLINE> balance;
  RequestBalanceSheet(para, "CUR", "2024-01-31", &balance);
  ASSERT_EQ(balance.size(), 1u);
  EXPECT_EQ(balance[0].LedgerId, 1122);
  EXPECT_TRUE(balance[0].LedgerName.empty());
  ExpectSums(balance[0]);

  Reply(1, Layout(73, {{0, "6001"}, {5, "10000002"}, {17, "1.10"}, {31, "2.20"}, {45, "3.30"}, {59, "4.40"}}));
  std::vector<_FINSHEETLINE> income;
  RequestIncomeStatement(para, "CUR", "2024-01-01", "2024-01-31", 0, 1, &income);
  ASSERT_EQ(income.size(), 1u);
  EXPECT_EQ(income[0].LedgerId, 6001);
  EXPECT_EQ(income[0].SubId, 10000002);
  EXPECT_EQ((std::vector<double>{income[0].OpenSum, income[0].DebitSum, income[0].CreditSum, income[0].CloseSum}),
            (std::vector<double>{1.10, 2.20, 3.30, 4.40}));
  EXPECT_EQ(income[0].OpenAmount, 0);
  EXPECT_EQ(income[0].CloseAmount, 0);

  Reply(1, SumsAt(Layout(229, {{0, "30000001"}, {12, "螺丝"}, {63, "M6"}, {114, "盒"}}), 125));
  std::vector<_FINSHEETLINE> goods;
  RequestGoodsMoneySummary(para, "CUR", 0, 1, 0, "2024-01-01", "2024-01-31", &goods);
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].InventoryId, 30000001);
  EXPECT_EQ(goods[0].InventoryName, "螺丝");
  EXPECT_EQ(goods[0].Model, "M6");
  EXPECT_EQ(goods[0].Unit, "盒");
  ExpectSums(goods[0]);
}

// A status larger than the records sent must not make the client read past the body; the
// result then tells how many records were really read.
TEST_F(AnswerParseTest, StatusLargerThanTheRecordsSentReadsOnlyWhatCame) {
  const std::vector<char> record = Layout(193, {{0, "16010001"}, {12, "1601"}, {17, "办公设备"}});
  const struct {
    const char* name;
    int status;
    std::vector<char> body;
    std::size_t records;
  } cases[] = {
      {"two records for a status of 5", 5, Concat({record, record}), 2},
      {"two and a half records", 3, Concat({record, record, std::vector<char>(100, 'x')}), 2},
      {"a status of 1000000 over one record", 1000000, record, 1},
      {"half a record", 1, std::vector<char>(record.begin(), record.begin() + 100), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reply(c.status, c.body);
    std::vector<_SUBACCOUNT_ITEM> accounts;
    EXPECT_EQ(RequestSubAccList(para, "CUR", 1601, &accounts).status, static_cast<int>(c.records));
    EXPECT_EQ(accounts.size(), c.records);
  }
}

// A text that fills its field without a zero byte is read up to the field's end, never into
// the next field or past the body.
TEST_F(AnswerParseTest, TextsWithoutTheirZeroByteStayInsideTheirField) {
  std::vector<char> record(193, 'A');
  scripted::Put(record, 0, "16010001");
  record[8] = 0;
  Reply(1, record);
  std::vector<_SUBACCOUNT_ITEM> accounts;
  RequestSubAccList(para, "CUR", 1601, &accounts);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].AccountName, std::string(115, 'A'));
  EXPECT_EQ(accounts[0].Remark, std::string(61, 'A'));
}

// The detail book's head must be there whole before anything is written from it.
TEST_F(AnswerParseTest, AnswerWithoutItsHeadWritesNothing) {
  Reply(3, Layout(20, {{0, "5"}}));
  int openAmount = 9;
  double openSum = 9;
  std::vector<_LEDGERDETAIL_ITEM> items;
  EXPECT_EQ(RequestLedgerDetailBook(para, "CUR", _ACCBOOK_NODE{}, &openAmount, &openSum, &items).status, 0);
  EXPECT_EQ(openAmount, 9);
  EXPECT_DOUBLE_EQ(openSum, 9);
  EXPECT_TRUE(items.empty());
}

// Callers keep their arrays across requests: an empty or failed answer must not touch them.
TEST_F(AnswerParseTest, StatusZeroAndFailuresAppendNothing) {
  std::vector<_YEAR_ITEM> years(1);
  Reply(0, Layout(9, {{0, "2024"}}));
  _NET_RESULT r = RequestYearList(para, &years);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(years.size(), 1u);

  server.SetAnswer(AnswerBytes(-5, scripted::GbkMessage("时间戳已过期，请重新登录！")));
  r = RequestYearList(para, &years);
  EXPECT_EQ(r.status, -5);
  EXPECT_EQ(r.message, "时间戳已过期，请重新登录！");
  EXPECT_EQ(years.size(), 1u);
}

}  // namespace
}  // namespace velk::clientnet

namespace velk::clientnet {
namespace {

// The server cuts a sum too wide for its field ("%-.2f", then width - 1): -1234567890.12
// arrived as -1234567890.10 and 123456789012.34 as 123456789012.00, other amounts shown as
// if true. A text that lost its ".dd" ending must read as an overflow and show as "######";
// quantity sums above 2^31 must not wrap in an int.
TEST(AnswerOverflowTest, CutMoneyReadsAsOverflowAndQuantitySumsReadAs64Bits) {
  scripted::ScriptedServer server;
  const _NETSERVICE_PARA para = scripted::LoopbackPara(server.port(), 5);
  struct Case {
    const char* sent;
    bool overflow;
    double value;
  } cases[] = {{"-1234567890.1", true, 0}, {"123456789012.", true, 0},
               {"12345678901", true, 0},   {"9999999999.99", false, 9999999999.99},
               {"-0.50", false, -0.5},     {"", false, 0}};
  for (const Case& c : cases) {
    const std::vector<char> purchase = Layout(151, {{0, "30000001"}, {12, "螺丝"}, {125, "3000000000"}, {137, c.sent}});
    server.SetAnswer(AnswerBytes(1, scripted::Concat({purchase, Layout(14, {{0, "1.00"}})})));
    std::vector<_GOODSSALES_ITEM> sales;
    ASSERT_EQ(RequestMemberSalesLines(para, "CUR", "2024-01-01", "2024-01-31", 10000001, &sales).status, 1);
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].SAmount, 3000000000LL);
    EXPECT_EQ(IsMoneyOverflow(sales[0].SSumofMoney), c.overflow) << c.sent;
    if (c.overflow) {
      EXPECT_EQ(MoneyText(sales[0].SSumofMoney), "######") << c.sent;
      EXPECT_EQ(MoneyText(sales[0].SSumofMoney + 1.00), "######") << "a sum that includes it";
    } else {
      EXPECT_DOUBLE_EQ(sales[0].SSumofMoney, c.value) << c.sent;
    }
  }
}

// What a client shows for an amount: two decimals of the whole cents, never "-0.00".
TEST(AnswerOverflowTest, MoneyTextShowsWholeCentsWithoutANegativeZero) {
  EXPECT_EQ(MoneyText(1234.5), "1234.50");
  EXPECT_EQ(MoneyText(-0.001), "0.00");
  EXPECT_EQ(MoneyText(-0.005), "-0.01");
  EXPECT_EQ(MoneyText(kMoneyOverflow), "######");
}

}  // namespace
}  // namespace velk::clientnet
