// The opening-balance requests (50201, 50202, 50221, 50241) on the wire: the bodies byte by
// byte against layouts worked out by hand, the list record read field by field, and money
// that does not fit its field refused before anything is sent.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clientnet/opening_requests.h"
#include "scripted_server.h"
#include "wire/tests/field_texts.h"

namespace velk::clientnet {
namespace {

using scripted::AnswerBytes;
using scripted::Concat;
using scripted::Layout;

_OPENING_ROW Opening(int ledger, int sub, int member, int relation, int goods, double money, int amount = 0,
                     int periods = 0, double salvage = 0) {
  _OPENING_ROW r;
  r.LedgerId = ledger;
  r.SubId = sub;
  r.MemberId = member;
  r.BsRelationId = relation;
  r.InventoryId = goods;
  r.SumofMoney = money;
  r.Amount = amount;
  r.AmtPeriod = periods;
  r.SalvageValue = salvage;
  r.AccountName = "不发送";  // names never travel in an add
  return r;
}

struct BodyCase {
  const char* name;
  std::function<void(const _NETSERVICE_PARA&)> call;
  int requestNo;
  std::string dataSet;
  std::vector<char> body;
};

std::vector<BodyCase> Cases() {
  return {
      {"fixed asset of quantity 3 and value 100",
       [](auto& p) { RequestOpeningAdd(p, Opening(1601, 16010001, 10000002, 0, 0, 100, 3, 0, 33.33)); }, 50201, "",
       Layout(105, {{0, "1601"},
                    {5, "16010001"},
                    {17, "10000002"},
                    {29, "0"},
                    {41, "0"},
                    {53, "100.00"},
                    {67, "3"},
                    {79, "0"},
                    {91, "33.33"}})},
      {"kind C member key", [](auto& p) { RequestOpeningAdd(p, Opening(1221, 0, 35, 0, 0, -1234.567)); }, 50201, "",
       Layout(105, {{0, "1221"},
                    {5, "0"},
                    {17, "35"},
                    {29, "0"},
                    {41, "0"},
                    {53, "-1234.57"},
                    {67, "0"},
                    {79, "0"},
                    {91, "0.00"}})},
      {"kind C relation key", [](auto& p) { RequestOpeningAdd(p, Opening(2241, 0, 0, 35, 0, 0.5)); }, 50201, "",
       Layout(105, {{0, "2241"},
                    {5, "0"},
                    {17, "0"},
                    {29, "35"},
                    {41, "0"},
                    {53, "0.50"},
                    {67, "0"},
                    {79, "0"},
                    {91, "0.00"}})},
      {"goods consigned out with a deferred period",
       [](auto& p) { RequestOpeningAdd(p, Opening(1261, 14050001, 0, 20000001, 30000001, 50, -5, 12)); }, 50201, "",
       Layout(105, {{0, "1261"},
                    {5, "14050001"},
                    {17, "0"},
                    {29, "20000001"},
                    {41, "30000001"},
                    {53, "50.00"},
                    {67, "-5"},
                    {79, "12"},
                    {91, "0.00"}})},
      {"money of 13 characters fills its field",
       [](auto& p) { RequestOpeningAdd(p, Opening(4001, 0, 0, 0, 0, -999999999.99)); }, 50201, "",
       Layout(105, {{0, "4001"},
                    {5, "0"},
                    {17, "0"},
                    {29, "0"},
                    {41, "0"},
                    {53, "-999999999.99"},
                    {67, "0"},
                    {79, "0"},
                    {91, "0.00"}})},
      {"delete carries the five ids in the add's order",
       [](auto& p) { RequestOpeningDelete(p, 1261, 14050001, 35, 20000001, 30000001); }, 50221, "",
       Layout(53, {{0, "1261"}, {5, "14050001"}, {17, "35"}, {29, "20000001"}, {41, "30000001"}})},
      {"establishing on the third of March", [](auto& p) { RequestEstablishAccounts(p, "2013-03-03"); }, 50202, "",
       Layout(11, {{0, "2013-03-03"}})},
      {"list of a ledger", [](auto& p) { RequestOpeningList(p, "CUR", 1405, nullptr); }, 50241, "CUR",
       Layout(5, {{0, "1405"}})},
  };
}

class OpeningRequestTest : public ::testing::Test {
 protected:
  scripted::ScriptedServer server;
  _NETSERVICE_PARA para = scripted::LoopbackPara(server.port(), 5);
};

// A field one byte off or a money written with the wrong conversion would store another
// opening balance than the one entered, and the server would not notice.
TEST_F(OpeningRequestTest, BodiesHoldTheirFieldsAtTheirOffsets) {
  for (const BodyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.call(para);
    const scripted::CapturedRequest r = server.lastRequest();
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.requestNo(), c.requestNo);
    EXPECT_EQ(wire::FieldBytes(r.header.DataSet, sizeof r.header.DataSet), c.dataSet);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), std::string(c.body.begin(), c.body.end()));
  }
}

// Money whose "%-.2f" text is wider than its 13 characters (a cost times a quantity grows
// past it) would be stored cut, as another amount: the add is refused before connecting.
TEST_F(OpeningRequestTest, MoneyTooWideForItsFieldIsRefusedBeforeSending) {
  for (const _OPENING_ROW& row :
       {Opening(1405, 1, 0, 0, 2, 12345678901.23, 1), Opening(1601, 1, 2, 0, 0, 1, 1, 0, -1234567890.12)}) {
    const _NET_RESULT r = RequestOpeningAdd(para, row);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.message, "金额超出允许的范围！");
  }
  EXPECT_TRUE(server.requests().empty());
}

// The list record read field by field from a record placed by hand; a member style of 32
// or more survives as one byte, and rows are appended to what the caller holds.
TEST_F(OpeningRequestTest, ListReadsEveryFieldOfItsRecords) {
  const std::vector<char> record = Layout(460, {{0, "1601"},
                                                {5, "固定资产"},
                                                {26, "16010001"},
                                                {38, "货车"},
                                                {153, "33"},
                                                {157, "10000002"},
                                                {169, "经办甲"},
                                                {220, "0"},
                                                {232, ""},
                                                {283, "30000001"},
                                                {295, "螺丝钉"},
                                                {346, "M4"},
                                                {397, "盒"},
                                                {408, "3600.00"},
                                                {422, "-3"},
                                                {434, "36"},
                                                {446, "360.00"}});
  server.SetAnswer(AnswerBytes(2, Concat({record, record})));
  std::vector<_OPENING_ROW> rows(1);
  ASSERT_EQ(RequestOpeningList(para, "CUR", 1601, &rows).status, 2);
  ASSERT_EQ(rows.size(), 3u);
  const _OPENING_ROW& r = rows[1];
  EXPECT_EQ(r.LedgerId, 1601);
  EXPECT_EQ(r.LedgerName, "固定资产");
  EXPECT_EQ(r.SubId, 16010001);
  EXPECT_EQ(r.AccountName, "货车");
  EXPECT_EQ(r.MemberStyle, 33);
  EXPECT_EQ(r.MemberId, 10000002);
  EXPECT_EQ(r.MemberName, "经办甲");
  EXPECT_EQ(r.BsRelationId, 0);
  EXPECT_EQ(r.InventoryId, 30000001);
  EXPECT_EQ(r.InvtName, "螺丝钉");
  EXPECT_EQ(r.InvtModel, "M4");
  EXPECT_EQ(r.InvtUnit, "盒");
  EXPECT_DOUBLE_EQ(r.SumofMoney, 3600);
  EXPECT_EQ(r.Amount, -3);
  EXPECT_EQ(r.AmtPeriod, 36);
  EXPECT_DOUBLE_EQ(r.SalvageValue, 360);

  server.SetAnswer(AnswerBytes(0));
  EXPECT_EQ(RequestOpeningList(para, "CUR", 1601, &rows).status, 0);
  EXPECT_EQ(rows.size(), 3u);
}

}  // namespace
}  // namespace velk::clientnet
