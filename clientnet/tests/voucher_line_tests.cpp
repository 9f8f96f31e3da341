// The voucher line builder and the voucher save request 50501: what the dialogs put in a
// line, and the body the server's voucher save reads (the count, then 330-byte lines).
#include "clientnet/voucher_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample_voucher_line.h"
#include "scripted_server.h"
#include "wire/tests/field_texts.h"

namespace velk::clientnet {
namespace {

using scripted::Layout;
using wire::Repeat;

// Twenty-eight positional arguments: one out of place would put a name into the wrong
// member without any compiler noticing where two have the same type.
TEST(VoucherLineTest, MakeVoucherLineFillsEachMemberFromItsArgument) {
  const _VOUCHERLINE v = sample::MakeLine();
  sample::ExpectLineMembers(v);
  EXPECT_EQ(v.ServiceDate, "2024-05-06");
  EXPECT_EQ(v.Flag, VFLAG_RECV | VFLAG_BILL);
  EXPECT_TRUE(v.VoucherId.empty());
  EXPECT_TRUE(v.KeepTime.empty());
  EXPECT_TRUE(v.AccDate.empty());
  EXPECT_EQ(v.IsReversed, 0);
}

class VoucherSaveTest : public ::testing::Test {
 protected:
  scripted::ScriptedServer server;
  _NETSERVICE_PARA para = scripted::LoopbackPara(server.port(), 5);

  std::vector<char> SentBody(const std::vector<_VOUCHERLINE>& lines) {
    EXPECT_EQ(RequestVoucherSave(para, &lines).status, 0);
    const scripted::CapturedRequest r = server.lastRequest();
    EXPECT_EQ(r.requestNo(), 50501);
    EXPECT_EQ(r.dataSet(), std::string(5, '\0'));
    return r.body;
  }
};

// The named form that dialogs write: members left out are empty or 0, so a line made from
// a shared head plus its own members sends exactly what the positional builder sends for
// the same values.
TEST_F(VoucherSaveTest, ALineBuiltByNameTravelsLikeThePositionalOne) {
  const _VOUCHERLINE common{.TabId = 1, .MakerId = 10000001, .ServiceDate = "2024-05-06", .Descript = "销售商品"};
  _VOUCHERLINE credit = common;
  credit.LineId = 2;
  credit.LedgerId = wire::LEDGER_REVENUE;
  credit.ActionType = wire::ACTION_CREDIT;
  credit.SumofMoney = 10;
  credit.Flag = VFLAG_BILL;
  const _VOUCHERLINE positional = MakeVoucherLine(1, 2, 10000001, 0, "", "2024-05-06", "", "销售商品", 6001, "", 0, "",
                                                  0, "", 0, 0, "", 0, "", "", "", 2, 0, 10, "", "", 2, "");
  EXPECT_EQ(SentBody({credit}), SentBody({positional}));
}

// One line: the count at 0, the line at 12, only the members that travel, money with two
// decimals and its sign, small numbers as their digits.
TEST_F(VoucherSaveTest, OneLineTravelsAtItsOffsets) {
  const std::vector<char> expected = Layout(342, {{0, "1"},
                                                  {12, "2"},
                                                  {16, "3"},
                                                  {28, "10000001"},
                                                  {40, "202405000001001"},
                                                  {56, "2024-05-06"},
                                                  {67, "销售商品"},
                                                  {168, "6001"},
                                                  {173, "10000002"},
                                                  {185, "10000003"},
                                                  {197, "20000001"},
                                                  {209, "30000001"},
                                                  {221, "2"},
                                                  {225, "-7"},
                                                  {237, "-1234.50"},
                                                  {251, "备注"},
                                                  {312, "202404000009"},
                                                  {325, "3"},
                                                  {329, "R00000000001"}});
  EXPECT_EQ(SentBody({sample::MakeLine()}), expected);
}

// Every text is cut to one byte less than its field, at a character boundary, so that the
// server never reads one field into the next.
TEST_F(VoucherSaveTest, OverlongTextsAreCutInsideTheirFields) {
  _VOUCHERLINE v = sample::MakeLine();
  v.Descript = Repeat("摘", 60);
  v.Remark = Repeat("备", 40);
  v.BillId = Repeat("9", 20);
  v.ReverseId = Repeat("8", 20);
  v.RecvItemId = Repeat("7", 20);
  v.ServiceDate = "2024-05-06 12:00";
  v.SumofMoney = 1234.5;
  v.Flag = 0;
  const std::vector<char> body = SentBody({v});
  const std::vector<char> expected = Layout(342, {{67, Repeat("摘", 50)},
                                                  {251, Repeat("备", 30)},
                                                  {40, Repeat("9", 15)},
                                                  {312, Repeat("8", 12)},
                                                  {329, Repeat("7", 12)},
                                                  {56, "2024-05-06"},
                                                  {237, "1234.50"},
                                                  {325, "0"}});
  for (std::size_t offset : {67u, 251u, 40u, 312u, 329u, 56u, 237u, 325u}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(std::string(&body[offset]), std::string(&expected[offset]));
  }
}

// The server reads line i at 12 + 330 * i; a wrong stride shifts every line after the first.
TEST_F(VoucherSaveTest, LinesFollowEachOtherAtTheirStride) {
  _VOUCHERLINE second = sample::MakeLine();
  second.LineId = 4;
  const std::vector<char> body = SentBody({sample::MakeLine(), second});
  ASSERT_EQ(body.size(), 12u + 2 * 330);
  EXPECT_EQ(std::string(&body[0]), "2");
  EXPECT_EQ(std::string(&body[12 + 330 + 4]), "4");
  EXPECT_EQ(std::string(&body[12 + 330 + 213]), "-7");
}

// An empty array is still a well-formed body: the count 0 and nothing else.
TEST_F(VoucherSaveTest, AnEmptyVoucherSendsTheCountAlone) { EXPECT_EQ(SentBody({}), Layout(12, {{0, "0"}})); }

}  // namespace
}  // namespace velk::clientnet

namespace velk::clientnet {
namespace {

// "99999999999.99" cut to its 14-byte field travels as "99999999999.9": the server would
// book another amount without anyone noticing. The whole voucher is refused before any
// connection, with the text the dialogs show.
TEST(VoucherSaveRefusalTest, AMoneyOfFourteenCharactersIsRefusedWithNothingSent) {
  scripted::ScriptedServer server;
  const _NETSERVICE_PARA para = scripted::LoopbackPara(server.port(), 5);
  for (double money : {99999999999.99, -1234567890.12}) {
    _VOUCHERLINE wide = sample::MakeLine();
    wide.SumofMoney = money;
    const std::vector<_VOUCHERLINE> lines{sample::MakeLine(), wide};
    const _NET_RESULT r = RequestVoucherSave(para, &lines);
    EXPECT_EQ(r.status, -1) << money;
    EXPECT_EQ(r.message, "金额超出允许的范围！");
  }
  EXPECT_TRUE(server.requests().empty());

  _VOUCHERLINE widest = sample::MakeLine();
  widest.SumofMoney = -999999999.99;  // 13 characters: the most the field holds
  const std::vector<_VOUCHERLINE> fits{widest};
  EXPECT_EQ(RequestVoucherSave(para, &fits).status, 0);
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace velk::clientnet
