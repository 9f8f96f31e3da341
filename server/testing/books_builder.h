// Books made through the real requests, as the client programs make them: base records
// (members, business relations, goods, sub-accounts and storage areas), opening balances
// and the establishing of the accounts, bills made and verified (31101, 32101) and vouchers
// posted (50501). Every call goes over TCP through a ServerSession, so the same calls serve
// a TestServer in the test process and a kestrune process (KestruneProcess).
//
//   ServerSession admin(server.requestPort(), "admin", "pw", '4');
//   ASSERT_EQ(admin.Login(), 1);
//   BooksBuilder make(admin);
//   const int area = make.AddStorageArea("一号库");
//   const int goods = make.AddGoods("螺丝钉", "M4", "盒");
//   make.Establish("2024-03-04");                           // then signed in as '5'
//   const std::vector<std::string> rows = make.MakeAndVerifyBill(
//       {.type = wire::BT_PURCHASE, .relation = supplier, .handler = clerk,
//        .rows = {BillLine(wire::ACTION_IN, area, goods, 10, "120.00")}}, clerk);
//   const std::string voucher = make.PostVoucher({WireLine(kDebit, 1405, area, 120.00, ...),
//                                                 WireLine(kCredit, 2202, 0, 120.00, ...)});
//
// A request the server refuses fails the test (a non-fatal failure naming the request and
// the server's message) and the call returns 0, false or nothing; a test that cannot go on
// without the result asserts on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/testing/base_record_requests.h"
#include "server/testing/server_session.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/voucher_line.h"

namespace velk::testing {

// One opening balance as the opening-accounts client enters it (50201).
struct OpeningEntry {
  int ledger = 0, sub = 0, member = 0, relation = 0, goods = 0;
  std::string money = "0.00";
  int amount = 0, periods = 0;
  std::string salvage = "0.00";
};

// A bill as a bill editor sends it (31101). The maker is the signed-in member.
struct BillPlan {
  int type = 0;         // business type, wire::BT_*
  int relation = 0;     // business relation (types 1, 2, 5 to 8)
  int handler = 0;      // the member who handles the business (OpId)
  int paymentMode = 0;  // wire::PAY_* for types 1, 2, 7 and 8
  std::string descript = "测试单据";
  std::vector<wire::BillMakeRow> rows;
};

// A bill row: action 1 into the storage area, 2 out of it; money as the editor holds it.
wire::BillMakeRow BillLine(int action, int area, int goods, int amount, const std::string& money = "0.00",
                           const std::string& reverseId = "");

// The bodies of 50201 and 50202, for tests that send them on a session of their own.
Body OpeningAddBody(const OpeningEntry& e);
Body EstablishBody(const std::string& startDate);

// 50201: one opening balance.
RawAnswer AddOpeningOn(const ServerSession& session, const OpeningEntry& e);
// 50202: establishes the accounts from the date ("YYYY-MM-DD").
RawAnswer EstablishAccountsOn(const ServerSession& session, const std::string& startDate);

class BooksBuilder {
 public:
  // The session signed in (as '4' while the accounts are not established).
  explicit BooksBuilder(ServerSession& session) : session_(session) {}
  ServerSession& session() const { return session_; }

  // ---- base records: the new record's id ----
  // A member (10101, then 10111 for the name): wire::STYLE_MEMBER or STYLE_MEMBER_FEMALE
  // for a person, STYLE_UNIT for a unit; in the directory (0 the top level).
  int AddMember(const std::string& name, int style = wire::STYLE_MEMBER, int directory = 0);
  int AddMemberDirectory(const std::string& name, int parent = 0);
  // A business relation (20201, 20211), with a member in charge when chargeId is not 0
  // (20121).
  int AddRelation(const std::string& name, int chargeId = 0, int directory = 0);
  int AddRelationDirectory(const std::string& name, int parent = 0);
  // A goods record (30101).
  int AddGoods(const std::string& name, const std::string& model = "", const std::string& unit = "个",
               int directory = 0);
  int AddGoodsDirectory(const std::string& name, int parent = 0);  // 30102, 30111
  // A sub-account of the ledger (50101); its id is read back from 50142.
  int AddSubAccount(int ledger, const std::string& name, const std::string& remark = "");
  // A storage area: a sub-account of 1405, which the server puts under 1261 and 1271 too.
  int AddStorageArea(const std::string& name) { return AddSubAccount(wire::LEDGER_STOCK, name); }

  // ---- opening balances and establishing ----
  bool AddOpening(const OpeningEntry& e);
  // 50202 on the date; then the session signs in again as `kindAfter` for the new dates.
  bool Establish(const std::string& startDate, char kindAfter = '5');

  // ---- bills ----
  // 31101: the row ids of the new bill (11-digit bill number + 3-digit row), row order.
  std::vector<std::string> MakeBill(const BillPlan& bill);
  // 32101 by the verifier: the verified row ids (12-digit number + 3-digit row), in the
  // order of the ids given.
  std::vector<std::string> VerifyBill(const std::vector<std::string>& rowIds, int verifierId);
  std::vector<std::string> MakeAndVerifyBill(const BillPlan& bill, int verifierId);

  // ---- vouchers ----
  // 50501: the lines as one voucher (sub-number 1, lines numbered in order; line 0 names
  // the voucher it reverses); the new voucher's number (read back with 50541).
  std::string PostVoucher(std::vector<wire::VoucherLineFields> lines, const std::string& reverses = "");

 private:
  using ListOf = std::vector<TreeRow> (*)(const ServerSession&);
  using RenameBody = std::function<Body(const TreeRow&)>;
  bool Expect(const RawAnswer& a, int requestNo, int status = 0);
  // The creating request; the new record found in the tree's list (before, after); then the
  // renaming request, when the tree names new records by default.
  int MakeRecord(const std::vector<TreeRow>& before, ListOf list, int createNo, const Body& create, int renameNo,
                 const RenameBody& rename);
  int AddRelationRecord(const std::string& name, int parent, int style);
  ServerSession& session_;
};

}  // namespace velk::testing
