// The fixtures every client test stands on: the standard books made by the real requests
// come out as the clients will read them, and the bill and voucher helpers leave the books
// the way a bill client, a warehouse client and a finance client would. A fixture that
// built its books any other way would let client tests pass against books no user has.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/testing/base_record_requests.h"
#include "server/testing/established_server.h"
#include "server/testing/server_books.h"
#include "wire/account_records.h"
#include "wire/bsrelation_records.h"
#include "wire/requests.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

// The lines of a voucher as 50542 answers them: ledger and money per line.
std::vector<std::pair<int, std::string>> VoucherLines(const ServerSession& s, const std::string& id) {
  using R = wire::_VOUCHER_QUERY_ROW;
  const RawAnswer a = s.Request(wire::REQ_VOUCHER_QUERY, Body(sizeof(wire::_VOUCHER_QUERY_BODY)).Text({0, 13}, id));
  std::vector<std::pair<int, std::string>> lines;
  for (const text::FieldReader& r : Rows(a, sizeof(R)))
    lines.emplace_back(static_cast<int>(IntField(r, VELK_FIELD(R, LedgerId))), Field(r, VELK_FIELD(R, SumofMoney)));
  return lines;
}

// A purchase on account of 10 goods1 into area1 for 80.00, verified by the keeper; then the
// voucher that books it. Returns the voucher number.
std::string BuyAndBook(BooksBuilder& make, const StandardBooks& b, std::string* verifiedRow) {
  const std::vector<std::string> rows =
      make.MakeBill({.type = wire::BT_PURCHASE,
                     .relation = b.supplier,
                     .handler = b.handler,
                     .paymentMode = wire::PAY_ON_ACCOUNT,
                     .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 10, "80.00")}});
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.empty() ? 0u : rows[0].size(), 14u);
  const std::vector<std::string> verified = make.VerifyBill(rows, b.keeper);
  EXPECT_EQ(verified.size(), 1u);
  if (verified.size() != 1) return "";
  *verifiedRow = verified[0];
  return make.PostVoucher({WireLine(kDebit, wire::LEDGER_STOCK, b.area1, 80.00,
                                    {.relation = b.supplier, .goods = b.goods1, .amount = 10, .bill = verified[0]}),
                           WireLine(kCredit, wire::LEDGER_PAYABLE, 0, 80.00, {.relation = b.supplier})});
}

// A client starts its notification thread on the port the login answer names. The test
// servers listen on a port the system chooses, and the answer named the setting's 0, so no
// in-process client test could receive a notice. A restarted server listens on a port
// chosen anew, and its logins name that one.
TEST(EstablishedServerTest, TheLoginNamesThePortTheNotificationChannelListensOn) {
  EstablishedServer fixture(clock::At(2024, 3, 4, 10));
  ASSERT_NE(fixture.server().notifyPort(), 0);
  EXPECT_EQ(fixture.admin().notifyPort(), fixture.server().notifyPort());
  fixture.server().Restart();
  ServerSession again(fixture.server().requestPort(), kAdministrator, kAdministratorPassword);
  ASSERT_EQ(again.Login(), 1) << again.lastMessage();
  ASSERT_NE(fixture.server().notifyPort(), 0);
  EXPECT_EQ(again.notifyPort(), fixture.server().notifyPort());
}

// Every record the standard books name exists once, under the name, directory, person in
// charge and ledgers the clients' lists show; the openings became the first balances; the
// administrator is signed in as the finance client on the start date.
TEST(EstablishedServerTest, TheStandardBooksAreWhatTheClientsWillList) {
  EstablishedServer fixture(clock::At(2024, 3, 4, 10));
  const StandardBooks& b = fixture.books();
  ASSERT_FALSE(::testing::Test::HasFailure());
  EXPECT_EQ(b.startDate, "2024-03-04");
  EXPECT_EQ(fixture.admin().clientKind(), '5');
  EXPECT_EQ(fixture.admin().finDate(), "2024-03-04");
  EXPECT_GT(b.admin, 0);

  ServerSession& s = fixture.admin();
  const std::vector<TreeRow> members = TreeRows(s.Request(wire::REQ_MEMBER_LIST), sizeof(wire::_TREE_LIST_ROW));
  for (const TreeRow& want : {TreeRow{b.salesDept, "销售部", wire::STYLE_DIRECTORY, 0},
                              TreeRow{b.handler, "经办甲", wire::STYLE_MEMBER, b.salesDept},
                              TreeRow{b.clerk, "制单乙", wire::STYLE_MEMBER_FEMALE, b.salesDept},
                              TreeRow{b.keeper, "保管丙", wire::STYLE_MEMBER, 0}})
    EXPECT_NE(std::find(members.begin(), members.end(), want), members.end()) << want.name;

  using D = wire::_BSRL_DETAIL_ROW;
  bool charged = false;
  const RawAnswer relations = s.Request(wire::REQ_BSRL_DETAIL_LIST);
  for (const text::FieldReader& r : Rows(relations, sizeof(D)))
    if (IntField(r, VELK_FIELD(D, BsRelationId)) == b.relation) {
      EXPECT_EQ(Field(r, VELK_FIELD(D, BsRelationName)), "华东商贸");
      EXPECT_EQ(IntField(r, VELK_FIELD(D, ParentId)), b.eastDir);
      EXPECT_EQ(IntField(r, VELK_FIELD(D, ChargeId)), b.handler);
      charged = true;
    }
  EXPECT_TRUE(charged);

  // A storage area stands under the stock ledger and both consignment ledgers.
  for (int ledger : {wire::LEDGER_STOCK, wire::LEDGER_CONSIGNED_OUT, wire::LEDGER_CONSIGNED_IN}) {
    using L = wire::_SUBACC_LIST_BODY;
    std::set<std::string> names;
    const RawAnswer areas = s.Request(wire::REQ_SUBACC_LIST, Body(sizeof(L)).Int(VELK_FIELD(L, LedgerId), ledger));
    for (const text::FieldReader& r : Rows(areas, sizeof(wire::_SUBACCOUNT_ROW)))
      names.insert(Field(r, VELK_FIELD(wire::_SUBACCOUNT_ROW, AccountName)));
    EXPECT_EQ(names, (std::set<std::string>{"一号库", "二号库"})) << ledger;
  }

  TestServer& server = fixture.server();
  EXPECT_EQ(Scalar(server, "select IsAccEstablished from SystemPara"), 1);
  EXPECT_EQ(Scalar(server, "select Closing from InvtSheet where SubId=? and InventoryId=?", b.area1, b.goods1), 13);
  EXPECT_EQ(Scalar(server, "select round(MovAvgCost*100) from MovAvgCosts where InventoryId=?", b.goods1), 750);
  EXPECT_EQ(Scalar(server, "select count(*) from FixedAssets where SubId=? and MemberId=?", b.truck, b.handler), 1);
}

// A bill made and verified through the helpers waits for its voucher; the voucher posted
// through the helper books it (the bill leaves the queue), also after the clock moved on to
// the next day (the sessions signed in again).
TEST(EstablishedServerTest, ABillMadeAndVerifiedIsBookedByTheVoucherPosted) {
  EstablishedServer fixture;
  const StandardBooks& b = fixture.books();
  ASSERT_FALSE(::testing::Test::HasFailure());
  fixture.MoveClockTo(clock::At(2024, 3, 5));
  std::string verified;
  const std::string voucher = BuyAndBook(fixture.make(), b, &verified);
  EXPECT_EQ(verified.substr(0, 6), "202403");
  EXPECT_EQ(verified.size(), 15u);
  EXPECT_EQ(voucher, "202403000001");
  EXPECT_EQ(Scalar(fixture.server(), "select count(*) from AccInvtBills"), 0);
  EXPECT_EQ(Scalar(fixture.server(),
                   "select Closing from InvtSheet where TakeDate='2024-03-05' and "
                   "SubId=? and InventoryId=?",
                   b.area1, b.goods1),
            23);
  EXPECT_EQ(VoucherLines(fixture.admin(), voucher),
            (std::vector<std::pair<int, std::string>>{{1405, "80.00"}, {2202, "80.00"}}));
}

// The same books on the built kestrune: made by its requests, and still there after a
// restart on the same folder (the voucher and the session).
TEST(EstablishedProcessTest, TheBooksOfAProcessServerOutliveARestart) {
  EstablishedProcess fixture;
  ASSERT_TRUE(fixture.ok());
  std::string verified;
  const std::string voucher = BuyAndBook(fixture.make(), fixture.books(), &verified);
  ASSERT_EQ(voucher.size(), 12u);
  ASSERT_EQ(fixture.process().Stop(), 0) << fixture.process().Output();
  ASSERT_TRUE(fixture.process().Start()) << fixture.process().lastError();
  EXPECT_EQ(VoucherLines(fixture.admin(), voucher),
            (std::vector<std::pair<int, std::string>>{{1405, "80.00"}, {2202, "80.00"}}));
}

}  // namespace
}  // namespace velk::testing
