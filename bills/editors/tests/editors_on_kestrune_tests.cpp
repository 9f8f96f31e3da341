// The nine bill editors against the built kestrune run as a process (standard books), opened
// the three ways their openers open them: empty for a new bill, with the rows of a pending
// bill taken back (deleted on the server first, as the pending pages do), and read-only with
// the negated rows of a red-ink bill. Each saves one bill, which the pending list then returns
// with its business and action types, storage areas, goods, quantities, money, party, person
// in charge, summary, payment mode, reversal ids and the signed-in user as maker.
#include <gtest/gtest.h>

#include <algorithm>

#include "bills/editors/bill_editor_factory.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/money_text.h"
#include "editor_fixture.h"
#include "server/testing/established_server.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

using namespace testing;
using velk::testing::BillLine;
using velk::testing::BillPlan;

enum class Opened { kNew, kTakenBack, kRedInk };

const char* NameOf(Opened o) {
  switch (o) {
    case Opened::kNew: return "new bill";
    case Opened::kTakenBack: return "pending bill taken back";
    case Opened::kRedInk: return "red-ink bill";
  }
  return "";
}

struct EditorCase {
  int type;
  Opened opened;
};

class EditorsOnKestruneTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  velk::testing::EstablishedProcess server;
  const velk::testing::StandardBooks& books = server.books();
  std::unique_ptr<ClientOnFolder> client;
  DialogDriver driver;

  void SetUp() override {
    ASSERT_TRUE(server.ok());
    client = std::make_unique<ClientOnFolder>(server.process().requestPort(), velk::testing::kAdministrator,
                                              velk::testing::kAdministratorPassword);
    WriteQuitAfterSaveBill(client->program.SettingsFile(), true);  // every save closes its editor
  }

  const clientnet::_NETSERVICE_PARA& Para() const { return client->session.para; }
  static int ListType(int type) { return type == 7 ? 1 : type == 8 ? 2 : type; }
  static bool HasParty(int type) { return EditorKindOf(type)->HasParty(); }

  // The rows of the newest pending bill of the type (bill numbers grow).
  std::vector<_SAS_BILLROWREC> NewestBill(int type) {
    std::vector<_SAS_BILLROWREC> all, newest;
    EXPECT_GE(clientnet::RequestBillList(Para(), 0, ListType(type), 0, &all).status, 0);
    std::string number;
    for (const _SAS_BILLROWREC& r : all)
      if (r.BusinessType == type) number = std::max(number, r.BillId.substr(0, 11));
    for (const _SAS_BILLROWREC& r : all)
      if (r.BillId.substr(0, 11) == number) newest.push_back(r);
    return newest;
  }

  // The rows a bill of the type is made of in the cases below. Only trade bills carry money;
  // the server keeps the others' as 0.00.
  std::vector<wire::BillMakeRow> PlanRows(int type) {
    const bool trade = EditorKindOf(type)->family == EditorFamily::kTrade;
    switch (type) {
      case wire::BT_ALLOCATION:
        return {BillLine(wire::ACT_OUT, books.area2, books.goods1, 2),
                BillLine(wire::ACT_IN, books.area1, books.goods1, 2)};
      case wire::BT_SALES: return {BillLine(wire::ACT_OUT, books.area2, books.goods1, 2, "30.00")};
      case wire::BT_CONSIGNIN_PURCHASE: return {BillLine(ACT_TURNED, books.area1, books.goods1, 1, "8.00")};
      case wire::BT_CONSIGNOUT_SALES: return {BillLine(ACT_TURNED, books.area1, books.goods2, 1, "12.00")};
      case wire::BT_CONSIGNOUT: return {BillLine(wire::ACT_IN, books.area1, books.goods2, 1)};
      default: return {BillLine(wire::ACT_IN, books.area1, books.goods1, 3, trade ? "24.00" : "0.00")};
    }
  }
  BillPlan PlanOf(int type, int handler, const std::string& descript) {
    return {.type = type,
            .relation = HasParty(type) ? books.relation : 0,
            .handler = handler,
            .paymentMode = EditorKindOf(type)->family == EditorFamily::kTrade ? wire::PAY_BANK_TRANSFER : 0,
            .descript = descript,
            .rows = PlanRows(type)};
  }
  // A row as the pending list names it, from what a bill was made of.
  _SAS_BILLROWREC Expected(int type, const wire::BillMakeRow& line, const BillPlan& plan) {
    _SAS_BILLROWREC r;
    r.BusinessType = type;
    r.ActionType = line.ActionType;
    r.SubId = line.SubId;
    r.InvtId = line.InvtId;
    r.Amount = line.Amount;
    r.SumofMoney = line.SumofMoney;
    r.ReverseId = line.ReverseId;
    r.BsRlId = plan.relation;
    r.OpId = plan.handler;
    r.PaymentMode = plan.paymentMode;
    r.Descript = plan.descript;
    return r;
  }

  // Opens the editor of the head's type with the rows and runs `act` in it, which closes it
  // (`closedWith` the editor's result).
  void RunEditor(const _SAS_BILLROWREC& head, const std::vector<_SAS_BILLROWREC>& rows,
                 const std::function<void(EditorAt&)>& act, int closedWith = ui::IDOK) {
    driver.OnNext<CBillEditorDlg>(act);
    EXPECT_EQ(RunBillEditor(nullptr, head, rows), closedWith);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
    driver.Messages().Clear();
  }

  std::vector<_SAS_BILLROWREC> SaveNew(int type);
  std::vector<_SAS_BILLROWREC> SaveTakenBack(int type);
  std::vector<_SAS_BILLROWREC> SaveRedInk(int type);
};

// A new bill through the row editors: the consignment and trade editors get their party, whose
// member in charge (经办甲) becomes the person in charge; the others get him preset.
std::vector<_SAS_BILLROWREC> EditorsOnKestruneTest::SaveNew(int type) {
  const BillEditorKind& kind = *EditorKindOf(type);
  BillPlan plan = PlanOf(type, books.handler, "新单" + std::to_string(type));
  _SAS_BILLROWREC head;
  head.BusinessType = type;
  RunEditor(head, {}, [&](EditorAt& d) {
    if (kind.HasParty())
      PresetParty(d, books.relation, "华东商贸");
    else
      PresetPerson(d, books.handler, "经办甲");
    d.SetText(IDC_BILL_SUMMARY, QString::fromStdString(plan.descript));
    if (kind.family == EditorFamily::kTrade) d.Choose(IDC_BILL_PAYMENT, plan.paymentMode);
    const wire::BillMakeRow& line = plan.rows.front();
    ChooseArea(d, line.SubId == books.area1 ? "一号库" : "二号库");
    if (kind.family == EditorFamily::kAllocation) ChooseArea(d, "一号库", IDC_BILL_IN_AREA);
    LookUpGoods(driver, d, line.InvtId == books.goods1 ? kScrewPath : kNutPath);
    if (kind.family == EditorFamily::kStock) d.Choose(IDC_BILL_ACTION, line.ActionType - 1);
    SetQuantity(d, line.Amount);
    if (kind.family == EditorFamily::kTrade) d.SetText(IDC_BILL_MONEY, QString::fromStdString(line.SumofMoney));
    d.Click(IDC_BILL_ADD);
    d.Click(IDC_BILL_SAVE);
  });
  std::vector<_SAS_BILLROWREC> expected;
  for (const wire::BillMakeRow& line : plan.rows) expected.push_back(Expected(type, line, plan));
  return expected;
}

// A pending bill made by request, listed, deleted and opened with its rows as the pending
// pages do; its own person in charge (制单乙) wins over the party's.
std::vector<_SAS_BILLROWREC> EditorsOnKestruneTest::SaveTakenBack(int type) {
  const BillPlan plan = PlanOf(type, books.clerk, "旧单" + std::to_string(type));
  const std::vector<std::string> ids = server.make().MakeBill(plan);
  const std::vector<_SAS_BILLROWREC> rows = NewestBill(type);
  EXPECT_EQ(rows.size(), ids.size());
  std::vector<std::string> rowIds;
  for (const _SAS_BILLROWREC& r : rows) rowIds.push_back(r.BillId);
  EXPECT_EQ(clientnet::RequestBillDelete(Para(), &rowIds).status, 0);
  if (rows.empty()) return {};
  RunEditor(rows.front(), rows, [&](EditorAt& d) {
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), static_cast<int>(rows.size()));
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "制单乙");
    d.Click(IDC_BILL_SAVE);
  });
  std::vector<_SAS_BILLROWREC> expected;
  for (const wire::BillMakeRow& line : plan.rows) expected.push_back(Expected(type, line, plan));
  return expected;
}

// A bill made and verified into stock, reversed by a read-only editor of negated rows that
// name the verified rows; a trade editor's payment mode, price and money are disabled too.
std::vector<_SAS_BILLROWREC> EditorsOnKestruneTest::SaveRedInk(int type) {
  const BillPlan verified = PlanOf(type, books.handler, "原单");
  const std::vector<std::string> ids = server.make().MakeAndVerifyBill(verified, books.keeper);
  EXPECT_EQ(ids.size(), verified.rows.size());
  if (ids.size() != verified.rows.size()) return {};
  BillPlan red = verified;
  red.descript = "冲" + ids[0].substr(0, 12) + "号单";
  for (std::size_t i = 0; i < red.rows.size(); ++i) {
    red.rows[i].Amount = -red.rows[i].Amount;
    red.rows[i].SumofMoney = clientnet::MoneyText(-clientnet::MoneyOfField(red.rows[i].SumofMoney));
    red.rows[i].ReverseId = ids[i];
  }
  std::vector<_SAS_BILLROWREC> rows;
  for (const wire::BillMakeRow& line : red.rows) {
    _SAS_BILLROWREC r = Expected(type, line, red);
    r.OpName = "经办甲";
    r.OpStyle = wire::STYLE_MEMBER;
    r.BsRlName = r.BsRlId ? "华东商贸" : "";
    rows.push_back(r);
  }
  RunEditor(
      rows.front(), rows,
      [&](EditorAt& d) {
        EXPECT_TRUE(d->IsReadOnly());
        EXPECT_FALSE(d.IsEnabled(IDC_BILL_ADD));
        if (EditorKindOf(type)->family == EditorFamily::kTrade) {  // the reversed money is shown, not changed
          for (int id : {IDC_BILL_PAYMENT, IDC_BILL_PRICE, IDC_BILL_MONEY}) {
            EXPECT_FALSE(d.IsEnabled(id)) << id;
          }
        }
        d.Click(IDC_BILL_SAVE);
      },
      IDREDINKSAVED);
  return rows;
}

TEST_F(EditorsOnKestruneTest, EveryEditorSavesTheBillThatThePendingListThenReturns) {
  std::vector<EditorCase> cases;
  for (int type = 1; type <= 9; ++type)
    for (Opened o : {Opened::kNew, Opened::kTakenBack, Opened::kRedInk}) cases.push_back({type, o});
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << EditorKindOf(c.type)->className << ", " << NameOf(c.opened));
    const std::vector<_SAS_BILLROWREC> expected = c.opened == Opened::kNew         ? SaveNew(c.type)
                                                  : c.opened == Opened::kTakenBack ? SaveTakenBack(c.type)
                                                                                   : SaveRedInk(c.type);
    const std::vector<_SAS_BILLROWREC> saved = NewestBill(c.type);
    ASSERT_EQ(saved.size(), expected.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
      SCOPED_TRACE(i);
      const _SAS_BILLROWREC& s = saved[i];
      const _SAS_BILLROWREC& e = expected[i];
      EXPECT_EQ(s.BillId.substr(11), "00" + std::to_string(i + 1));
      EXPECT_EQ(s.BusinessType, c.type);
      EXPECT_EQ(s.ActionType, e.ActionType);
      EXPECT_EQ(s.SubId, e.SubId);
      EXPECT_EQ(s.InvtId, e.InvtId);
      EXPECT_EQ(s.Amount, e.Amount);
      EXPECT_EQ(s.SumofMoney, e.SumofMoney);
      EXPECT_EQ(s.BsRlId, e.BsRlId);
      EXPECT_EQ(s.OpId, e.OpId);
      EXPECT_EQ(s.Descript, e.Descript);
      EXPECT_EQ(s.PaymentMode, e.PaymentMode);
      EXPECT_EQ(s.ReverseId, e.ReverseId);
      EXPECT_EQ(s.MakerId, Para().MemberId);
      EXPECT_EQ(s.MakerName, "admin");
    }
  }
}

}  // namespace
}  // namespace velk::bills
