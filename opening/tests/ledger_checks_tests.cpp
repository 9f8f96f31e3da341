// The add checks of the ledger dialogs, family by family, on real dialogs against a real
// server: pressing "添加" with inputs missing shows the dialog's messages in its own order,
// one per press, and nothing reaches the server until the last check passes; then the row
// is stored with the key and numbers entered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_steps.h"
#include "opening/ledger_dialogs.h"
#include "opening/opening_ids.h"
#include "opening_books.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::opening {
namespace {

using namespace wire;
using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// One input a check asks for, and how a user gives it.
struct Input {
  const char* refusal;  // the message while it is missing
  testing::Give give;
};

struct FamilyCase {
  int ledger;
  std::vector<Input> inputs;  // in the order the dialog checks them
  // The stored row: the five ids and the four numbers.
  std::function<std::vector<std::string>(const testing::OpeningRecords&)> stored;
};

Input Choose(const char* refusal, const char* item) { return {refusal, testing::ChooseItem(item)}; }
Input Pick(const char* refusal, QStringList path, int button) { return {refusal, testing::PickWith(button, path)}; }
Input PickMember(const char* refusal, QStringList path) { return {refusal, testing::PickMember(path)}; }
// Typed, after a value that the check refuses all the same.
Input Type(const char* refusal, int id, const char* refused, const char* value) {
  return {refusal, [=](DialogDriver& driver, const Controls& d) {
            testing::TypeInto(id, refused)(driver, d);
            d.Click(IDC_ADD);
            testing::TypeInto(id, value)(driver, d);
          }};
}

using testing::kGoods1Path;
using testing::kHandlerPath;
using testing::kRelationPath;

std::string Ids(int ledger, int sub, int member, int relation, int goods) {
  return std::to_string(ledger) + " " + std::to_string(sub) + " " + std::to_string(member) + " " +
         std::to_string(relation) + " " + std::to_string(goods);
}

std::vector<FamilyCase> Cases() {
  const char* noKeyA = "请选择需要添加的明细科目名称！";
  const char* noKey = "请选择需要添加的明细科目！";
  const char* zero = "初始余额不能为零！";
  const auto amount = [&](const char* value) { return Type(zero, IDC_AMOUNT, "0.00", value); };
  const auto relation = [&](const char* refusal) { return Pick(refusal, kRelationPath, IDC_SELECT_KEY); };
  using R = testing::OpeningRecords;
  return {
      {LEDGER_CASH,
       {Choose(noKeyA, "现金柜"), amount("100.5")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1001, r.cash, 0, 0, 0), "100.50 0 0 0.00"};
       }},
      {LEDGER_BANK,
       {Choose(noKeyA, "基本户"), amount("-20")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1002, r.bank, 0, 0, 0), "-20.00 0 0 0.00"};
       }},
      {LEDGER_RECEIVABLE,
       {relation(noKey), amount("3000")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1122, 0, 0, r.relation, 0), "3000.00 0 0 0.00"};
       }},
      {LEDGER_PREPAYMENT,
       {relation(noKey), amount("1")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1123, 0, 0, r.relation, 0), "1.00 0 0 0.00"};
       }},
      {LEDGER_OTHER_RECEIVABLE,
       {Pick(noKey, kHandlerPath, IDC_SELECT_KEY), amount("35")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1221, 0, r.handler, 0, 0), "35.00 0 0 0.00"};
       }},
      {LEDGER_LOAN,
       {relation(noKey), amount("2")},
       [](const R& r) {
         return std::vector<std::string>{Ids(2001, 0, 0, r.relation, 0), "2.00 0 0 0.00"};
       }},
      {LEDGER_PAYABLE,
       {relation(noKey), amount("3")},
       [](const R& r) {
         return std::vector<std::string>{Ids(2202, 0, 0, r.relation, 0), "3.00 0 0 0.00"};
       }},
      {LEDGER_ADVANCE_RECEIPT,
       {relation(noKey), amount("4")},
       [](const R& r) {
         return std::vector<std::string>{Ids(2203, 0, 0, r.relation, 0), "4.00 0 0 0.00"};
       }},
      {LEDGER_OTHER_PAYABLE,
       {Pick(noKey, {"业务关系分类目录", "北方工厂"}, IDC_SELECT_KEY), amount("5")},
       [](const R& r) {
         return std::vector<std::string>{Ids(2241, 0, 0, r.supplier, 0), "5.00 0 0 0.00"};
       }},
      // The three goods dialogs check in three different orders.
      {LEDGER_CONSIGNED_OUT,
       {Choose("请选择委托库区！", "一号库"), Pick("请选择需要添加的商品！", kGoods1Path, IDC_SELECT_GOODS),
        Type("初始委托数量不能为零！", IDC_QUANTITY, "0", "5"), Type(zero, IDC_AMOUNT, "0", "12.5"),
        relation("请选择受托单位！")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1261, r.area1, 0, r.relation, r.goods1), "12.50 5 0 0.00"};
       }},
      {LEDGER_CONSIGNED_IN,
       {Pick("请选择需要添加的商品！", kGoods1Path, IDC_SELECT_GOODS),
        Type("初始库存数量不能为零！", IDC_QUANTITY, "0", "3"), relation("请选择委托单位！"),
        Choose("请选择托管库区！", "二号库")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1271, r.area2, 0, r.relation, r.goods1), "0.00 3 0 0.00"};
       }},
      {LEDGER_STOCK,
       {Pick("请选择需要添加的商品！", kGoods1Path, IDC_SELECT_GOODS), Choose("请选择所在库区！", "一号库"),
        Type("初始库存数量不能为零！", IDC_QUANTITY, "0", "-10"), Type(zero, IDC_AMOUNT, "0.00", "-100")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1405, r.area1, 0, 0, r.goods1), "-100.00 -10 0 0.00"};
       }},
      {LEDGER_FIXED_ASSET,
       {Choose("请选择需要添加的固定资产项目！", "货车"), PickMember("请选择该项资产的管理负责成员！", kHandlerPath),
        Type("数量不能为零！", IDC_QUANTITY, "0", "3"), Type("当前价值不能小于等于零！", IDC_AMOUNT, "-5", "100")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1601, r.truck, r.handler, 0, 0), "100.00 3 0 33.33"};
       }},
      {LEDGER_DEFERRED,
       {Choose("请选择需要添加的待摊项目！", "预付房租"), PickMember("请选择该项待摊项目的管理归属！", kHandlerPath),
        Type("当前价值不能为零！", IDC_AMOUNT, "0", "-1200")},
       [](const R& r) {
         return std::vector<std::string>{Ids(1472, r.rent, r.handler, 0, 0), "-1200.00 0 0 0.00"};
       }},
  };
}

std::vector<std::string> Stored(const clientnet::_OPENING_ROW& r) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%.2f %d %d %.2f", r.SumofMoney, r.Amount, r.AmtPeriod, r.SalvageValue);
  return {Ids(r.LedgerId, r.SubId, r.MemberId, r.BsRelationId, r.InventoryId), numbers};
}

class LedgerChecksTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  testing::OpeningServer s;
  DialogDriver driver;
};

// Every ledger dialog with inputs: the messages come one per press of "添加" in the
// dialog's order (each input given only after its message), no 50201 leaves before the
// last check passes, and the server then holds exactly the row entered.
TEST_F(LedgerChecksTest, EachDialogChecksInItsOrderAndSendsOnlyWhenAllPass) {
  for (const FamilyCase& c : Cases()) {
    SCOPED_TRACE(c.ledger);
    driver.Messages().Clear();
    const int sentBefore = s.Received(REQ_OPENING_ADD);
    std::unique_ptr<ui::CDialog> dlg = MakeLedgerDialog(c.ledger, nullptr);
    ASSERT_TRUE(dlg);
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& d) {
      QStringList expected;
      for (const Input& input : c.inputs) {
        d.Click(IDC_ADD);
        expected << QString::fromUtf8(input.refusal);
        input.give(driver, d);
      }
      // A refused value given on the way shows its message once more.
      QStringList shown = driver.Messages().Texts();
      shown.removeDuplicates();
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(s.Received(REQ_OPENING_ADD), sentBefore);
      const int before = driver.Messages().Count();
      d.Click(IDC_ADD);
      EXPECT_EQ(driver.Messages().Count(), before) << driver.Messages().Texts().join("|").toStdString();
      EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 1);
      d.Click(ui::IDCANCEL);
    });
    dlg->DoModal();
    EXPECT_TRUE(driver.AllDone());
    const std::vector<clientnet::_OPENING_ROW> rows = s.Rows(c.ledger);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Stored(rows[0]), c.stored(s.ids));
  }
}

}  // namespace
}  // namespace velk::opening
