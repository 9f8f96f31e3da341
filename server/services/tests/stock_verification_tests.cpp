// Verification of bills into stock (32101) over the request protocol: the verified rows,
// the posting queue, the running sheets of every business type, the refusals that leave
// nothing behind, and the red-ink road in the current year and over a closed year.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/socket.h"
#include "server/core/notify_server.h"
#include "server/services/tests/bill_fixture.h"
#include "wire/notices.h"
#include "wire/notify_messages.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using wire::ACT_IN;
using wire::ACT_OUT;
constexpr int kTurned = 3;  // the action type the bill client gives rows of types 7 and 8

class VerificationTest : public BillTest {
 protected:
  long long Count(const std::string& table) { return Number("select count(*) from " + table); }
  long long Queued(const std::string& id) { return Number("select count(*) from AccInvtBills where BillId=?", id); }
  long long Reversed(const std::string& id) { return Number("select IsReversed from InvtBills where BillId=?", id); }
  std::vector<std::pair<int, int>> Journal(const std::string& verifiedId) {
    std::vector<std::pair<int, int>> rows;
    const auto lock = server().dba().LockDatabase();
    store::Statement s =
        server().dba().current().Prepare("select BusinessType,ActionType from InvtDetail where BillId=? order by Id");
    s.BindAll(verifiedId);
    while (s.Step()) rows.emplace_back(static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)));
    return rows;
  }
  // A second pending red-ink bill of the rows `pendingIds` reverse, stored beside them as books
  // made before the bill making refused one hold it; its row ids.
  std::vector<std::string> StoreSecondRedInkBill(const std::vector<std::string>& pendingIds) {
    std::vector<std::string> copies;
    for (const std::string& id : pendingIds) {
      copies.push_back(id.substr(0, 6) + "9" + id.substr(7));
      Sql("insert into InvcBills(BillId,OpId,MakerId,MakeTime,BusinessType,BsRlId,PaymentMode,Descript,ActionType,"
          "SubId,InvtId,Remark,Amount,SumofMoney,ReverseId) select ?,OpId,MakerId,MakeTime,BusinessType,BsRlId,"
          "PaymentMode,Descript,ActionType,SubId,InvtId,Remark,Amount,SumofMoney,ReverseId from InvcBills "
          "where BillId=?",
          copies.back(), id);
    }
    return copies;
  }
};

// The main road: a verified bill leaves the pending list, is kept under a 12-digit
// stock-bill number with the verifier of the session (not of the body), waits for its
// voucher, moves the day's stock, and the clients hear 133, 134 and 135 in that order.
TEST_F(VerificationTest, AVerifiedPurchaseMovesStockAndWaitsForItsVoucher) {
  const std::vector<std::string> ids =
      MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 10, "120.00"), Row(ACT_IN, kArea2, kGoods2, 4)});
  server().ClearNotices();
  const RawAnswer a = Verify(ids, kOtherMember);
  ASSERT_EQ(a.status, 0) << a.Message();
  EXPECT_TRUE(a.body.empty());
  EXPECT_EQ(server().Notices(),
            (std::vector<int>{wire::NOTICE_BILLS, wire::NOTICE_STOCK_VERIFIED, wire::NOTICE_STOCK_VERIFIED_2}));
  EXPECT_EQ(Count("InvcBills"), 0);
  EXPECT_EQ(Text("select group_concat(BillId) from (select BillId from InvtBills order by BillId)"),
            "202403000001001,202403000001002");
  EXPECT_EQ(Number("select VerifyId from InvtBills where BillId='202403000001001'"), admin());
  EXPECT_EQ(Text("select VerifyTime from InvtBills where BillId='202403000001001'"), "2024-03-05 09:00:00");
  EXPECT_EQ(Text("select SumofMoney from InvtBills where BillId='202403000001001'"), "120.0");
  EXPECT_EQ(Reversed("202403000001001"), 0);
  EXPECT_EQ(Count("AccInvtBills"), 2);
  EXPECT_EQ(InvtSheetAt("2024-03-05", kArea1, kGoods), (InvtSheetRow{0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
  EXPECT_EQ(Text("select IdString from InvtSheet where SubId=? and InventoryId=?", kArea1, kGoods), "2420000124300001");
  EXPECT_EQ(Journal("202403000001002"), (std::vector<std::pair<int, int>>{{1, 1}}));

  // A second verification the same day adds to the day's row; the next day opens with
  // the last closing.
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 5)});
  EXPECT_EQ(InvtSheetAt("2024-03-05", kArea1, kGoods), (InvtSheetRow{0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15}));
  MoveClockTo(At(2024, 3, 7));
  MakeAndVerify(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods, 6)});
  EXPECT_EQ(InvtSheetAt("2024-03-07", kArea1, kGoods), (InvtSheetRow{15, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(Count("InvtSheet"), 3);
}

// The bill and warehouse clients refresh their pages from the notices: a client registered
// on the notification channel hears 133 when a bill is made and 133, 134 and 135, in that
// order, when it is verified.
TEST_F(VerificationTest, ARegisteredClientHearsTheVerificationNoticesInOrder) {
  constexpr int kWaitMs = 10000;
  net::Socket peer;
  unsigned char challenge[4] = {};
  ASSERT_EQ(net::Socket::Connect("127.0.0.1", server().notifyPort(), kWaitMs, peer), net::IoStatus::Ok);
  ASSERT_EQ(peer.RecvAll(challenge, sizeof challenge, kWaitMs), net::IoStatus::Ok);
  const std::string answer = wire::RegistrationAnswer(challenge[1], challenge[2], challenge[3]);
  ASSERT_EQ(peer.SendAll(answer.data(), answer.size(), kWaitMs), net::IoStatus::Ok);
  for (int i = 0; i < kWaitMs / 5 && server().notify().Clients().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server().notify().Clients().size(), 1u);

  ASSERT_EQ(Verify(MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)})).status, 0);
  std::vector<std::string> heard;
  while (heard.size() < 4) {
    char message[4];
    ASSERT_EQ(peer.RecvAll(message, sizeof message, kWaitMs), net::IoStatus::Ok);
    if (std::string(message, 4) != wire::kHeartbeat) heard.emplace_back(message, 4);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"B133", "B133", "B134", "B135"}));
}

// Each business type moves the columns of its own, in both sheets, and journals its rows
// (types 7 and 8 as their two halves). The setup bills run the day before, so the day's
// row shows the case's movement alone on top of the carried balance.
TEST_F(VerificationTest, EachBusinessTypeMovesItsOwnSheetColumns) {
  struct Step {
    int type, action, amount;
  };
  struct Case {
    const char* what;
    std::vector<Step> before;
    Step bill;
    InvtSheetRow invt;
    std::optional<ConsignSheetRow> consign;
    std::vector<std::pair<int, int>> journal;
    bool queued;
  };
  const Step purchase10{1, ACT_IN, 10};
  const Step heldIn6{5, ACT_IN, 6};
  const Step givenOut3{6, ACT_OUT, 3};
  //                    Open Pur Sel Mer Spl Gain Lost CIn COut AIn AOut Close
  const Case cases[] = {
      {"purchase", {}, {1, ACT_IN, 5}, {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, {}, {{1, 1}}, true},
      {"sale", {purchase10}, {2, ACT_OUT, 3}, {10, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {}, {{2, 2}}, true},
      {"merge", {}, {3, ACT_IN, 4}, {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 4}, {}, {{3, 1}}, true},
      {"split", {purchase10}, {3, ACT_OUT, 4}, {10, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 6}, {}, {{3, 2}}, true},
      {"gain", {}, {4, ACT_IN, 2}, {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2}, {}, {{4, 1}}, true},
      {"loss", {purchase10}, {4, ACT_OUT, 2}, {10, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 8}, {}, {{4, 2}}, true},
      //                                                                  OpenIn OpenOut DIn DOut CIn COut CloseIn
      //                                                                  CloseOut
      {"goods taken in on consignment",
       {},
       {5, ACT_IN, 6},
       {0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6},
       ConsignSheetRow{0, 0, 6, 0, 0, 0, 6, 0},
       {{5, 1}},
       false},
      {"consigned goods returned to the consignor",
       {heldIn6},
       {5, ACT_OUT, 2},
       {6, 0, 0, 0, 0, 0, 0, -2, 0, 0, 0, 4},
       ConsignSheetRow{6, 0, 0, 0, 2, 0, 4, 0},
       {{5, 2}},
       false},
      {"goods given out on consignment",
       {purchase10},
       {6, ACT_OUT, 3},
       {10, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 7},
       ConsignSheetRow{0, 0, 0, 0, 0, 3, 0, -3},
       {{6, 2}},
       true},
      {"consigned goods returned by the consignee",
       {purchase10, givenOut3},
       {6, ACT_IN, 1},
       {7, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 8},
       ConsignSheetRow{0, -3, 0, 1, 0, 0, 0, -2},
       {{6, 1}},
       true},
      {"consigned-in goods purchased",
       {heldIn6},
       {7, kTurned, 4},
       {6, 4, 0, 0, 0, 0, 0, -4, 0, 0, 0, 6},
       ConsignSheetRow{6, 0, 0, 0, 4, 0, 2, 0},
       {{5, 2}, {1, 1}},
       true},
      {"consigned-out goods sold",
       {purchase10, givenOut3},
       {8, kTurned, 2},
       {7, 0, 2, 0, 0, 0, 0, 0, -2, 0, 0, 7},
       ConsignSheetRow{0, -3, 0, 2, 0, 0, 0, -1},
       {{6, 1}, {2, 2}},
       true},
      {"allocation in", {}, {9, ACT_IN, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 5}, {}, {{9, 1}}, true},
      {"allocation out", {purchase10}, {9, ACT_OUT, 5}, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5}, {}, {{9, 2}}, true},
  };
  const int firstGoods = 24310000;
  auto goodsOf = [&](std::size_t i) { return firstGoods + static_cast<int>(i); };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    AddGoods(goodsOf(i), cases[i].what);
    for (const Step& s : cases[i].before) MakeAndVerify(s.type, {Row(s.action, kArea1, goodsOf(i), s.amount)});
  }
  MoveClockTo(At(2024, 3, 6));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string id = MakeAndVerify(c.bill.type, {Row(c.bill.action, kArea1, goodsOf(i), c.bill.amount)})[0];
    EXPECT_EQ(InvtSheetAt("2024-03-06", kArea1, goodsOf(i)), c.invt);
    if (c.consign) {
      EXPECT_EQ(ConsignSheetAt("2024-03-06", kArea1, goodsOf(i), kRelation), *c.consign);
      // The key text reads relation, storage area, goods.
      EXPECT_EQ(Text("select IdString from ConsignSheet where InventoryId=? and "
                     "TakeDate='2024-03-06'",
                     goodsOf(i)),
                "2410000124200001" + std::to_string(goodsOf(i)));
    } else
      EXPECT_EQ(Number("select count(*) from ConsignSheet where InventoryId=?", goodsOf(i)), 0);
    EXPECT_EQ(Journal(id), c.journal);
    EXPECT_EQ(Queued(id), c.queued ? 1 : 0);
  }
}

// A verification that would take a balance past zero is refused whole: the bill stays
// pending, nothing is verified, the stock-bill number is given back, and no notice goes
// out. Rows are tested in body order, so taking out before bringing back fails although
// the bill nets to zero.
TEST_F(VerificationTest, AVerificationThatWouldOverdrawABalanceChangesNothing) {
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 3)});
  MakeAndVerify(wire::BT_CONSIGNIN, {Row(ACT_IN, kArea1, kGoods2, 3)});
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods2, 10)});
  struct Case {
    const char* what;
    int type;
    std::vector<wire::BillMakeRow> rows;
    int failingRow;
    const char* message;
  };
  const Case cases[] = {
      {"a sale beyond the stock", wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods, 5)}, 0, "：出库数量大于库存数量！"},
      {"out before in",
       wire::BT_SPLITMERGE,
       {Row(ACT_IN, kArea1, kGoods, 1), Row(ACT_OUT, kArea1, kGoods, 5), Row(ACT_IN, kArea1, kGoods, 5)},
       1,
       "：出库数量大于库存数量！"},
      {"a return beyond what is held",
       wire::BT_CONSIGNIN,
       {Row(ACT_OUT, kArea2, kGoods2, 0), Row(ACT_OUT, kArea1, kGoods2, 4)},
       1,
       "：商品委托或受托返还数量大于剩余委托或受托数量！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> ids = MakeOk(c.type, c.rows);
    const long long verified = Count("InvtBills");
    const std::string sheets = Text("select group_concat(Closing) from InvtSheet");
    server().ClearNotices();
    const RawAnswer a = Verify(ids);
    EXPECT_EQ(a.status, -3210103);
    EXPECT_EQ(a.Message(), "单据号<" + ids[static_cast<std::size_t>(c.failingRow)] + ">" + c.message);
    EXPECT_EQ(Count("InvtBills"), verified);
    EXPECT_EQ(Text("select group_concat(Closing) from InvtSheet"), sheets);
    EXPECT_EQ(Number("select count(*) from InvcBills where BillId=?", ids[0]), 1);
    EXPECT_TRUE(server().Notices().empty());
    Sql("delete from InvcBills");
  }
  // The numbers of the refused verifications were given back.
  EXPECT_EQ(MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 1)})[0], "202403000004001");
}

// Two keepers may work on the same bill: the second verification finds its rows gone (or a
// client names rows that never were) and is refused before anything is written.
TEST_F(VerificationTest, AVerificationWhoseBillWasDeletedMeanwhileIsRefused) {
  const std::vector<std::string> ids = MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 2)});
  ASSERT_EQ(server().Request(wire::REQ_BILL_DELETE, wire::MakeBillIdListBody(ids)).status, 0);
  server().ClearNotices();
  std::vector<char> shortBody = wire::MakeBillVerifyBody(0, {ids[0], ids[0]});
  shortBody.resize(shortBody.size() - 1);
  std::vector<char> tooMany = wire::MakeBillVerifyBody(0, ids);
  text::FieldWriter(tooMany).Int(0, 12, 1000);
  for (const std::vector<char>& body :
       {wire::MakeBillVerifyBody(0, ids), wire::MakeBillVerifyBody(0, {"' or ''='"}), shortBody, tooMany}) {
    const RawAnswer a = server().Request(wire::REQ_BILL_VERIFY, body);
    EXPECT_EQ(a.status, -3210102);
    EXPECT_EQ(a.Message(), "单据已经发生变化，请核实！");
  }
  EXPECT_EQ(Count("InvtBills"), 0);
  EXPECT_EQ(Count("InvtSheet"), 0);
  EXPECT_TRUE(server().Notices().empty());
  // A row verified already is gone from the pending rows just the same.
  const std::vector<std::string> again = MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 2)});
  ASSERT_EQ(Verify(again).status, 0);
  EXPECT_EQ(Verify(again).status, -3210102);
  EXPECT_EQ(Count("InvtBills"), 1);
}

// The red-ink road in the current year: a reversal of a row still waiting for its voucher
// cancels it there and is never queued itself; a reversal of a booked row is queued; a row
// is reversed once only (a second red-ink bill that waited beside the first one, in books
// made before its save was refused, is refused by its verification), and a reversal needs a
// row to reverse.
TEST_F(VerificationTest, ARedInkBillReversesAVerifiedRowOnce) {
  const std::string waiting = MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 5, "50.00")})[0];
  const std::vector<std::string> first =
      MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", waiting)});
  const std::vector<std::string> second = StoreSecondRedInkBill(first);
  ASSERT_EQ(Verify(first).status, 0);
  const std::string red = LastVerified(1)[0];
  EXPECT_EQ(Reversed(waiting), 1);
  EXPECT_EQ(Reversed(red), 0);
  EXPECT_EQ(Text("select ReverseId from InvtBills where BillId=?", red), waiting);
  EXPECT_EQ(Count("AccInvtBills"), 0);
  EXPECT_EQ(InvtSheetAt("2024-03-05", kArea1, kGoods), (InvtSheetRow{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  const RawAnswer again = Verify(second);
  EXPECT_EQ(again.status, -3210105);
  EXPECT_EQ(again.Message(), "原单据已经被冲销过，不能多次冲销！");
  Sql("delete from InvcBills");

  const std::vector<std::string> nothing =
      MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -1, "-1.00", "202403000099001")});
  const RawAnswer missing = Verify(nothing);
  EXPECT_EQ(missing.status, -3210104);
  EXPECT_EQ(missing.Message(), "没有找到冲正目标单据！");
  Sql("delete from InvcBills");

  const std::string booked = MakeAndVerify(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods2, 0, "9.00")})[0];
  Sql("delete from AccInvtBills where BillId=?", booked);  // as a voucher booking it does
  const std::string redOfBooked = MakeAndVerify(wire::BT_SALES, {Row(ACT_OUT, kArea1, kGoods2, 0, "-9.00", booked)})[0];
  EXPECT_EQ(Queued(redOfBooked), 1);
  EXPECT_EQ(Reversed(booked), 1);
}

// A red-ink bill of a row that a verified red-ink bill reversed already could never be
// verified: stored, it waited as a stray pending bill on the maker's and the warehouse's lists
// until the verification refused it at another desk. Its save is refused in the verification's
// words and stores nothing, a whole bill whose one row is reversed too; a red-ink bill of a
// row not reversed yet is stored as before.
TEST_F(VerificationTest, ARedInkBillOfARowReversedAlreadyIsRefusedAtItsSave) {
  const std::vector<std::string> bill = MakeAndVerify(
      wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 5, "50.00"), Row(ACT_IN, kArea1, kGoods2, 2, "30.00")});
  ASSERT_EQ(bill.size(), 2u);
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -3, "-30.00", bill[0])});

  const RawAnswer single = Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -3, "-30.00", bill[0])});
  EXPECT_EQ(single.status, -3110110);
  EXPECT_EQ(single.Message(), "原单据已经被冲销过，不能多次冲销！");
  const RawAnswer whole = Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods2, -2, "-30.00", bill[1]),
                                                   Row(ACT_IN, kArea1, kGoods, -5, "-50.00", bill[0])});
  EXPECT_EQ(whole.status, -3110110);
  EXPECT_EQ(Count("InvcBills"), 0);

  EXPECT_EQ(MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods2, -2, "-30.00", bill[1])}).size(), 1u);
}

// A red-ink bill whose save got no answer, looked for and found listed, was saved a second
// time (the question's default is to save): two pending red-ink bills of one row, the second
// refused by the verification (-3210105) at the warehouse, so that nobody could verify it.
// A row that a pending bill reverses already is refused at the save, whether the waiting
// red-ink bill is another bill, a whole bill's, or an earlier row of the same bill; nothing of
// the refused bill is stored. The refusal said the row was reversed already ("原单据已经被冲销
// 过"), which it is not until the waiting bill is verified: it names that bill and its maker,
// or the bill's own two rows. Once the waiting bill is taken back (deleted to be changed), the
// row may be reversed again.
TEST_F(VerificationTest, ARedInkBillOfARowThatAPendingRedInkBillReversesIsRefusedAtItsSave) {
  const std::vector<std::string> bill = MakeAndVerify(
      wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 5, "50.00"), Row(ACT_IN, kArea1, kGoods2, 2, "30.00")});
  ASSERT_EQ(bill.size(), 2u);
  const std::vector<std::string> waiting =
      MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", bill[0])});
  ASSERT_EQ(waiting.size(), 1u);
  const std::string waits = "这张单据已有红票保存在待审核单据中（单据临时编号：" + waiting[0].substr(0, 11) +
                            "，制单：admin），等待库存审核，同一单据行不能再制作第二张红票！";

  const struct {
    const char* what;
    std::vector<wire::BillMakeRow> rows;
    std::string message;
  } refused[] = {
      {"the same row again", {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", bill[0])}, waits},
      {"a part of it", {Row(ACT_IN, kArea1, kGoods, -1, "-10.00", bill[0])}, waits},
      {"the whole bill",
       {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", bill[0]), Row(ACT_IN, kArea1, kGoods2, -2, "-30.00", bill[1])},
       waits},
      {"one row twice in one bill",
       {Row(ACT_IN, kArea1, kGoods2, -1, "-15.00", bill[1]), Row(ACT_IN, kArea1, kGoods2, -1, "-15.00", bill[1])},
       "同一单据行在一张红票中只能冲销一次！"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const RawAnswer a = Make(wire::BT_PURCHASE, c.rows);
    EXPECT_EQ(a.status, -3110110);
    EXPECT_EQ(a.Message(), c.message);
    EXPECT_EQ(Count("InvcBills"), 1);
  }

  const RawAnswer takenBack = server().Request(wire::REQ_BILL_DELETE, wire::MakeBillIdListBody(waiting));
  ASSERT_EQ(takenBack.status, 0) << takenBack.Message();
  EXPECT_EQ(MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", bill[0])}).size(), 1u);
}

// A red-ink row that reverses only part of a row still waiting for its voucher must not
// cancel the whole row: the goods that stay in stock would then never reach the accounts.
// The part reversal waits beside the row it reverses, and the queue nets to the stock.
TEST_F(VerificationTest, APartReversalOfAWaitingRowIsQueuedBesideIt) {
  const std::string waiting = MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 5, "50.00")})[0];
  const std::string red = MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -3, "-30.00", waiting)})[0];
  EXPECT_EQ(Reversed(waiting), 1);
  EXPECT_EQ(Queued(waiting), 1);
  EXPECT_EQ(Queued(red), 1);
  EXPECT_EQ(InvtSheetAt("2024-03-05", kArea1, kGoods)[11], 2);
  EXPECT_EQ(Number("select sum(Amount) from AccInvtBills"), 2);
  EXPECT_EQ(Number("select round(sum(SumofMoney)*100) from AccInvtBills"), 2000);
}

class ClosedYearReversalTest : public VerificationTest {
 protected:
  // 2023 is closed; its archive holds two verified purchase rows of 5, and the current year
  // opened with the 5 pieces they brought in.
  void SetUp() override {
    MakeArchive("2023", 2024, [&](store::Database& db, const std::string& y) {
      for (const char* id : {"202312000005001", "202312000005002"})
        db.Exec("insert into " + y +
                    ".InvtBills(BillId,OpId,MakerId,BusinessType,BsRlId,ActionType,SubId,InvtId,"
                    "Amount,SumofMoney,VerifyId,VerifyTime,IsReversed) "
                    "values(?,?,?,1,?,1,?,?,5,50,?,'2023-12-20 10:00:00',0)",
                id, kHandler, admin(), kRelation, kArea1, kGoods, admin());
    });
    Sql("insert into InvtSheet(TakeDate,SubId,InventoryId,Opening,Closing,IdString) "
        "values('2024-01-01',?,?,5,5,?)",
        kArea1, kGoods, wire::InvtSheetKey(kArea1, kGoods));
  }
  long long ArchiveReversed(const std::string& id) {
    return ArchiveNumber("2023", "select IsReversed from y2023.InvtBills where BillId=?", id);
  }
};

// A red-ink bill of last year's row marks the row in last year's archive, in the same
// transaction as everything else; the reversal is queued for its voucher in this year.
TEST_F(ClosedYearReversalTest, ARedInkBillMarksTheReversedRowInItsYearsArchive) {
  const std::string red =
      MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", "202312000005001")})[0];
  EXPECT_EQ(ArchiveReversed("202312000005001"), 1);
  EXPECT_EQ(ArchiveReversed("202312000005002"), 0);
  EXPECT_EQ(Queued(red), 1);
  EXPECT_EQ(InvtSheetAt("2024-03-05", kArea1, kGoods), (InvtSheetRow{5, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  const RawAnswer again = Make(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", "202312000005001")});
  EXPECT_EQ(again.status, -3110110);
  EXPECT_EQ(again.Message(), "原单据已经被冲销过，不能多次冲销！");
  EXPECT_EQ(Count("InvcBills"), 0);
}

// Two red-ink bills of last year's row waiting together (books made before the second one's
// save was refused): the second one's verification finds the row marked in the archive and is
// refused.
TEST_F(ClosedYearReversalTest, TheSecondOfTwoWaitingRedInkBillsOfLastYearsRowIsRefusedItsVerification) {
  const std::vector<wire::BillMakeRow> red = {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", "202312000005001")};
  const std::vector<std::string> first = MakeOk(wire::BT_PURCHASE, red);
  EXPECT_EQ(Make(wire::BT_PURCHASE, red).status, -3110110);
  const std::vector<std::string> second = StoreSecondRedInkBill(first);
  ASSERT_EQ(Verify(first).status, 0);
  EXPECT_EQ(Verify(second).status, -3210105);
  EXPECT_EQ(ArchiveReversed("202312000005001"), 1);
}

// When a later row of the bill fails, the mark already made in the archive is undone with
// the rest: the two files commit together or not at all.
TEST_F(ClosedYearReversalTest, AFailedVerificationLeavesTheArchiveUnmarked) {
  const RawAnswer a = Verify(MakeOk(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", "202312000005002"),
                                                        Row(ACT_IN, kArea1, kGoods, -1, "-10.00")}));
  EXPECT_EQ(a.status, -3210103);
  EXPECT_EQ(ArchiveReversed("202312000005002"), 0);
  // The archive is detached again after the request: the next one may attach it anew.
  Sql("delete from InvcBills");
  MakeAndVerify(wire::BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, -5, "-50.00", "202312000005002")});
  EXPECT_EQ(ArchiveReversed("202312000005002"), 1);
}

}  // namespace
}  // namespace velk::testing
