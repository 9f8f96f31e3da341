// Test support for the bill family: a signed-in test server on a pinned clock with the base
// records a bill names (members, a business relation, storage areas, goods) put in with
// SQL, bills made and verified over the request protocol as the bill and warehouse clients
// do, list answers read back into rows, and the running sheets read straight from the
// tables.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock/test_time.h"
#include "platform/store/record_reader.h"
#include "server/core/schema.h"
#include "server/testing/base_record_requests.h"
#include "server/testing/books_builder.h"
#include "server/testing/test_server.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::testing {

using clock::At;

// Base records every bill test may name.
inline constexpr int kHandler = 24000011;      // "经办甲", the member who handles the business
inline constexpr int kOtherMember = 24000012;  // "制单乙"
inline constexpr int kRelation = 24100001;     // "华东商贸"
inline constexpr int kArea1 = 24200001;        // "一号库"
inline constexpr int kArea2 = 24200002;        // "二号库"
inline constexpr int kGoods = 24300001;        // "螺丝钉" M4 盒
inline constexpr int kGoods2 = 24300002;       // "螺母" M4 盒

// A bill row as the bill client fills it.
inline wire::BillMakeRow Row(int action, int area, int goods, int amount, std::string money = "0.00",
                             std::string reverseId = "", std::string remark = "") {
  wire::BillMakeRow r = BillLine(action, area, goods, amount, money, reverseId);
  r.Remark = std::move(remark);
  return r;
}

// The fields of a _BILLLIST_ROW the tests look at.
struct BillRow {
  std::string billId, opName, makerName, makeTime, bsRlName, descript, accountName;
  std::string invtName, invtModel, invtUnit, remark, money, reverseId;
  int opId = 0, makerId = 0, businessType = 0, bsRlId = 0, paymentMode = 0, actionType = 0;
  int subId = 0, invtId = 0, amount = 0;
};

inline std::vector<BillRow> BillRows(const RawAnswer& a) {
  using R = wire::_BILLLIST_ROW;
  std::vector<BillRow> out;
  for (const text::FieldReader& r : Rows(a, sizeof(R))) {
    auto i = [&](wire::FieldRef f) { return static_cast<int>(IntField(r, f)); };
    auto t = [&](wire::FieldRef f) { return Field(r, f); };
    BillRow b;
    b.billId = t(VELK_FIELD(R, BillId));
    b.opName = t(VELK_FIELD(R, OpName));
    b.makerName = t(VELK_FIELD(R, MakerName));
    b.makeTime = t(VELK_FIELD(R, MakeTime));
    b.bsRlName = t(VELK_FIELD(R, BsRlName));
    b.descript = t(VELK_FIELD(R, Descript));
    b.accountName = t(VELK_FIELD(R, AccountName));
    b.invtName = t(VELK_FIELD(R, InvtName));
    b.invtModel = t(VELK_FIELD(R, InvtModel));
    b.invtUnit = t(VELK_FIELD(R, InvtUnit));
    b.remark = t(VELK_FIELD(R, Remark));
    b.money = t(VELK_FIELD(R, SumofMoney));
    b.reverseId = t(VELK_FIELD(R, ReverseId));
    b.opId = i(VELK_FIELD(R, OpId));
    b.makerId = i(VELK_FIELD(R, MakerId));
    b.businessType = i(VELK_FIELD(R, BusinessType));
    b.bsRlId = i(VELK_FIELD(R, BsRlId));
    b.paymentMode = i(VELK_FIELD(R, PaymentMode));
    b.actionType = i(VELK_FIELD(R, ActionType));
    b.subId = i(VELK_FIELD(R, SubId));
    b.invtId = i(VELK_FIELD(R, InvtId));
    b.amount = i(VELK_FIELD(R, Amount));
    out.push_back(b);
  }
  return out;
}

inline std::vector<std::string> IdsOf(const std::vector<BillRow>& rows) {
  std::vector<std::string> ids;
  for (const BillRow& r : rows) ids.push_back(r.billId);
  return ids;
}

// The fields of a verified record (_STOCKBILLLIST_ROW, or its 708-byte form) the tests
// look at.
struct StockRow {
  std::string billId, verifyTime, verifyName, makerName, invtName, money, reverseId;
  int verifyId = 0, businessType = 0, subId = 0, invtId = 0, amount = 0, isReversed = 0;
};

inline std::vector<StockRow> StockRows(const std::vector<char>& body, std::size_t first, std::size_t width) {
  using R = wire::_STOCKBILLLIST_ROW;
  std::vector<StockRow> out;
  const text::FieldReader all(body);
  for (std::size_t at = first; at + width <= body.size(); at += width) {
    const text::FieldReader r = all.Sub(at, width);
    auto i = [&](wire::FieldRef f) { return static_cast<int>(IntField(r, f)); };
    auto t = [&](wire::FieldRef f) { return Field(r, f); };
    StockRow s;
    s.billId = t(VELK_FIELD(R, BillId));
    s.verifyTime = t(VELK_FIELD(R, VerifyTime));
    s.verifyName = t(VELK_FIELD(R, VerifyName));
    s.makerName = t(VELK_FIELD(R, MakerName));
    s.invtName = t(VELK_FIELD(R, InvtName));
    s.money = t(VELK_FIELD(R, SumofMoney));
    s.verifyId = i(VELK_FIELD(R, VerifyId));
    s.businessType = i(VELK_FIELD(R, BusinessType));
    s.subId = i(VELK_FIELD(R, SubId));
    s.invtId = i(VELK_FIELD(R, InvtId));
    s.amount = i(VELK_FIELD(R, Amount));
    if (width == sizeof(R)) {
      s.isReversed = i(VELK_FIELD(R, IsReversed));
      s.reverseId = t(VELK_FIELD(R, ReverseId));
    }
    out.push_back(s);
  }
  return out;
}

// One day row of InvtSheet: Opening, the ten movements in table order, Closing.
using InvtSheetRow = std::array<long long, 12>;
// One day row of ConsignSheet: OpenIn, OpenOut, DebitIn, DebitOut, CreditIn, CreditOut,
// CloseIn, CloseOut.
using ConsignSheetRow = std::array<long long, 8>;

class BillTest : public ::testing::Test {
 protected:
  // `extra`: the test's own handlers before the real ones, as TestServer takes them.
  explicit BillTest(clock::DateTime start = At(2024, 3, 5), TestServer::ExtraHandlers extra = {}) {
    clock::PinClock(start);
    server_ = std::make_unique<TestServer>(velk::server::ServerSettings{}, std::move(extra));
    server_->MarkAccountsEstablished();
    admin_ = static_cast<int>(Number("select MemberId from Members where MemberName='admin'"));
    AddMember(kHandler, "经办甲");
    AddMember(kOtherMember, "制单乙");
    AddRelation(kRelation, "华东商贸");
    AddStorageArea(kArea1, "一号库");
    AddStorageArea(kArea2, "二号库");
    AddGoods(kGoods, "螺丝钉", "M4", "盒");
    AddGoods(kGoods2, "螺母", "M4", "盒");
  }
  ~BillTest() override {
    server_.reset();
    clock::SetClockForTesting({});
  }

  TestServer& server() { return *server_; }
  int admin() const { return admin_; }

  // ---- the test server's database, under its lock ----
  template <class... A>
  void Sql(std::string_view sql, A&&... args) {
    Exec(*server_, sql, std::forward<A>(args)...);
  }
  template <class... A>
  long long Number(std::string_view sql, A&&... args) {
    const auto lock = server_->dba().LockDatabase();
    store::Statement s = server_->dba().current().Prepare(sql);
    s.BindAll(std::forward<A>(args)...);
    return s.Step() ? s.Int(0) : -1;
  }
  template <class... A>
  std::string Text(std::string_view sql, A&&... args) {
    const auto lock = server_->dba().LockDatabase();
    store::Statement s = server_->dba().current().Prepare(sql);
    s.BindAll(std::forward<A>(args)...);
    return s.Step() ? s.Text(0) : "<none>";
  }

  void AddMember(int id, const std::string& name, int style = wire::STYLE_MEMBER) {
    Sql("insert into Members(MemberId,MemberName,Style,ParentId) values(?,?,?,0)", id, name, style);
  }
  void AddRelation(int id, const std::string& name, int chargeId = 0, int style = wire::STYLE_BSRL, int parent = 0) {
    Sql("insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId) "
        "values(?,?,?,?,?)",
        id, name, style, parent, chargeId);
  }
  void AddGoods(int id, const std::string& name, const std::string& model = "", const std::string& unit = "",
                int style = wire::STYLE_INVT, int parent = 0) {
    Sql("insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) "
        "values(?,?,?,?,?,?)",
        id, name, style, parent, model, unit);
  }
  void AddSubAccount(int ledger, int id, const std::string& name) {
    Sql("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) values(?,?,?,'',1)", ledger, id, name);
  }
  // A storage area is one id under 1405, 1261 and 1271.
  void AddStorageArea(int id, const std::string& name) {
    for (int ledger : {wire::LEDGER_STOCK, wire::LEDGER_CONSIGNED_OUT, wire::LEDGER_CONSIGNED_IN})
      AddSubAccount(ledger, id, name);
  }

  // ---- requests ----
  RawAnswer Make(int type, const std::vector<wire::BillMakeRow>& rows, int bsRlId = kRelation, int opId = kHandler,
                 const std::string& descript = "进货") {
    wire::BillMakeHead head;
    head.OpId = opId;
    head.MakerId = kOtherMember;  // the server takes the signed-in member instead
    head.BusinessType = type;
    head.BsRlId = bsRlId;
    head.PaymentMode = wire::PAY_CASH;
    head.Descript = descript;
    return server_->Request(wire::REQ_BILL_MAKE, wire::MakeBillMakeBody(head, rows).value());
  }
  // Makes the bill and answers its row ids (all pending rows of the type's class).
  std::vector<std::string> MakeOk(int type, const std::vector<wire::BillMakeRow>& rows, int bsRlId = kRelation) {
    const RawAnswer a = Make(type, rows, bsRlId);
    EXPECT_EQ(a.status, 0) << a.Message();
    return IdsOf(BillRows(List(0, type, 0)));
  }
  RawAnswer List(int maker, int type, int area, int requestNo = wire::REQ_BILL_LIST) {
    using Q = wire::_BILLLIST_QUERY;
    Body b(sizeof(Q));
    b.Int(VELK_FIELD(Q, MakerId), maker).Int(VELK_FIELD(Q, BusinessType), type).Int(VELK_FIELD(Q, SubId), area);
    return server_->Request(requestNo, b);
  }
  RawAnswer Verify(const std::vector<std::string>& ids, int verifyId = kOtherMember) {
    return server_->Request(wire::REQ_BILL_VERIFY, wire::MakeBillVerifyBody(verifyId, ids));
  }
  // Makes and verifies a bill; answers the verified row ids of this bill.
  std::vector<std::string> MakeAndVerify(int type, const std::vector<wire::BillMakeRow>& rows, int bsRlId = kRelation) {
    const std::vector<std::string> ids = MakeOk(type, rows, bsRlId);
    const RawAnswer a = Verify(ids);
    EXPECT_EQ(a.status, 0) << a.Message();
    return LastVerified(static_cast<int>(ids.size()));
  }
  // The row ids of the latest verified stock bill of `rows` rows.
  std::vector<std::string> LastVerified(int rows) {
    std::vector<std::string> ids;
    const std::string number = Text("select substr(max(BillId),1,12) from InvtBills");
    for (int i = 1; i <= rows; ++i) ids.push_back(number + (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i));
    return ids;
  }

  // Moves the pinned clock to a later moment and signs in again for the new day: the first
  // request of a day stores the new server time, the login then hands out its timestamp.
  void MoveClockTo(const clock::DateTime& t) {
    clock::PinClock(t);
    server_->Request(wire::REQ_BILL_PENDING_LIST, std::vector<char>(16, 0));
    EXPECT_EQ(server_->Login(), 1);
    server_->ClearNotices();
  }

  // ---- sheets ----
  InvtSheetRow InvtSheetAt(const std::string& date, int area, int goods) {
    InvtSheetRow row{};
    row.fill(-999);
    const auto lock = server_->dba().LockDatabase();
    store::Statement s = server_->dba().current().Prepare(
        "select Opening,Purchasing,Selling,Merging,Spliting,Gain,Lost,ConsignmentIn,"
        "ConsignmentOut,AllocIn,AllocOut,Closing from InvtSheet "
        "where TakeDate=? and SubId=? and InventoryId=?");
    s.BindAll(date, area, goods);
    if (s.Step())
      for (int i = 0; i < 12; ++i) row[static_cast<std::size_t>(i)] = s.Int(i);
    return row;
  }
  ConsignSheetRow ConsignSheetAt(const std::string& date, int area, int goods, int relation) {
    ConsignSheetRow row{};
    row.fill(-999);
    const auto lock = server_->dba().LockDatabase();
    store::Statement s = server_->dba().current().Prepare(
        "select OpenIn,OpenOut,DebitIn,DebitOut,CreditIn,CreditOut,CloseIn,CloseOut "
        "from ConsignSheet where TakeDate=? and SubId=? and InventoryId=? and BsRelationId=?");
    s.BindAll(date, area, goods, relation);
    if (s.Step())
      for (int i = 0; i < 8; ++i) row[static_cast<std::size_t>(i)] = s.Int(i);
    return row;
  }

  // ---- closed years ----
  // Makes the archive <year>.db with the schema and no rows, lets `fill` write into it
  // (as schema "y<year>" on the current connection), and records the year as closed.
  template <class Fill>
  void MakeArchive(const std::string& year, int currentYear, Fill fill) {
    const auto lock = server_->dba().LockDatabase();
    store::Database& db = server_->dba().current();
    const std::string alias = "y" + year;
    db.Attach(server_->dba().ArchivePath(year), alias, server_->dba().settings().dbPassword);
    server::CreateSchema(db, alias, server::SeedRows::kNone);
    fill(db, alias);
    db.Detach(alias);
    db.Exec("delete from Years");
    db.Exec("insert into Years(TheYear,IsCurrent) values(?,0)", year);
    db.Exec("insert into Years(TheYear,IsCurrent) values(?,1)", std::to_string(currentYear));
  }
  // A number read from a closed year's archive.
  long long ArchiveNumber(const std::string& year, const std::string& sql, const std::string& arg) {
    const auto lock = server_->dba().LockDatabase();
    store::Database& db = server_->dba().current();
    const std::string alias = "y" + year;
    db.Attach(server_->dba().ArchivePath(year), alias, server_->dba().settings().dbPassword);
    long long v = -1;
    {
      store::Statement s = db.Prepare(sql);
      s.BindAll(arg);
      if (s.Step()) v = s.Int(0);
    }
    db.Detach(alias);
    return v;
  }

 private:
  std::unique_ptr<TestServer> server_;
  int admin_ = 0;
};

}  // namespace velk::testing
