// The ledger dialogs beyond their checks, on real dialogs against a real server: a row taken
// back (deleted on the server, its values in the editor, stored again by "添加"), the keys
// that end a dialog and those that do not, a refused add, the goods and fixed-asset
// computations, the owner's-equity dialogs replacing their one balance, and a dialog whose
// lists meet a silent server or a refusal.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientnet/money_text.h"
#include "clientnet/net_transact.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/figure_field.h"
#include "dialog_steps.h"
#include "opening/equity_opening_dlg.h"
#include "opening/goods_ledger_dlg.h"
#include "opening/holding_opening_dlg.h"
#include "opening/ledger_dialogs.h"
#include "opening/ledger_rows.h"
#include "opening/money_ledger_dlg.h"
#include "opening/opening_ids.h"
#include "opening/row_take_back.h"
#include "opening_books.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "server/services/handler_helpers.h"
#include "server/services/opening_balances.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::opening {
namespace {

using namespace wire;
using selectlib::testing::ChooseInNextPopup;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::OpeningEntry;

// The focus leaves the field, as a click elsewhere takes it. The field gives up the focus
// too: when the dialog is the active window, a later focus on another field would otherwise
// leave this one a second time, after the test has changed what the first leave computed.
void Leave(const ui::testing::Controls& d, int id) {
  QLineEdit* edit = d.Get<QLineEdit>(id);
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(edit, &out);
  edit->clearFocus();
}

class LedgerDialogsTest : public ::testing::Test {
 protected:
  // Runs the dialog with one step on it, seen as its family's class.
  template <class Family, class Step>
  int Run(ui::CDialog& dlg, Step step) {
    driver.OnNext<Family>(step);
    const int code = dlg.DoModal();
    EXPECT_TRUE(driver.AllDone());
    return code;
  }
  std::vector<clientnet::_OPENING_ROW> Rows(int ledger) { return s.Rows(ledger); }

  QApplication* app = ui::testing::App();
  testing::OpeningServer s;
  DialogDriver driver;
};

// A kind C row taken back is gone from the server at once; its member (without the list's
// "[企业成员]" prefix) and amount wait in the editor, and "添加" stores it again under the
// member, not under a relation of the same id.
TEST_F(LedgerDialogsTest, AMemberRowTakenBackIsStoredAgainByAdd) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_OTHER_RECEIVABLE, 0, s.ids.handler, 0, 0, "35.00"}));
  ASSERT_TRUE(s.make.AddOpening({LEDGER_OTHER_RECEIVABLE, 0, 0, s.ids.supplier, 0, "7.00"}));
  COtherReceivableDlg dlg(nullptr);
  Run<CMoneyLedgerDlg>(dlg, [&](DialogAt<CMoneyLedgerDlg>& d) {
    ASSERT_EQ(d.RowCount(IDC_ROW_LIST), 2);  // by member name: the relation's row has none
    EXPECT_EQ(d.CellText(IDC_ROW_LIST, 0, 0), "[业务关系]北方工厂");
    EXPECT_EQ(d.CellText(IDC_ROW_LIST, 1, 0), "[企业成员]经办甲");
    d.DoubleClickRow(IDC_ROW_LIST, 1);
    EXPECT_EQ(Rows(LEDGER_OTHER_RECEIVABLE).size(), 1u);
    EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 1);
    EXPECT_EQ(d.CellText(IDC_CHOSEN_LIST, 0, 0), "经办甲");
    EXPECT_EQ(d.Text(IDC_AMOUNT), "35.00");
    d.Click(IDC_ADD);
    EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 2);
    EXPECT_EQ(d.RowCount(IDC_CHOSEN_LIST), 0);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
  const auto rows = Rows(LEDGER_OTHER_RECEIVABLE);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].MemberId, s.ids.handler);
  EXPECT_EQ(rows[1].BsRelationId, 0);
  EXPECT_EQ(rows[1].SumofMoney, 35);
}

// Enter in an entry field must not end the dialog: a row taken back and not yet added
// again would be lost. Escape ends it; a double-click below the rows deletes nothing.
TEST_F(LedgerDialogsTest, EnterKeepsTheDialogAndEmptySpaceTakesNothingBack) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_CASH, s.ids.cash, 0, 0, 0, "10.00"}));
  CCashSubAccDlg dlg(nullptr);
  const int code = Run<CMoneyLedgerDlg>(dlg, [&](DialogAt<CMoneyLedgerDlg>& d) {
    d.SelectRow(IDC_ROW_LIST, 0);
    auto* list = d.Get<QAbstractItemView>(IDC_ROW_LIST);
    const QPoint below(10, list->viewport()->height() - 3);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(below), list->viewport()->mapToGlobal(QPointF(below)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dbl);
    EXPECT_EQ(Rows(LEDGER_CASH).size(), 1u);
    d.DoubleClickRow(IDC_ROW_LIST, 0);
    EXPECT_EQ(d.Text(IDC_SUBACC_COMBO), "现金柜");
    d.Get<QLineEdit>(IDC_AMOUNT)->setFocus();
    d.PressEnter(IDC_AMOUNT);
    ui::testing::ProcessEventsFor(20);
    EXPECT_TRUE(d.dialog().isVisible());
    d.Click(IDC_ADD);
    d.PressEscape(IDC_AMOUNT);
  });
  EXPECT_EQ(code, ui::IDCANCEL);
  EXPECT_EQ(Rows(LEDGER_CASH).size(), 1u);
}

// A second row for a key is refused by the server: its text is shown and the inputs stay
// for a correction.
TEST_F(LedgerDialogsTest, ARefusedAddShowsTheServersTextAndKeepsTheInputs) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_RECEIVABLE, 0, 0, s.ids.relation, 0, "1.00"}));
  CReceivableDlg dlg(nullptr);
  Run<CMoneyLedgerDlg>(dlg, [&](DialogAt<CMoneyLedgerDlg>& d) {
    ChooseInNextPopup(driver, {"分类目录", "华东客户", "华东商贸"});
    d.Click(IDC_SELECT_KEY);
    d.SetText(IDC_AMOUNT, "2");
    d.Click(IDC_ADD);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"相同科目的建账数据已经存在！"});
    EXPECT_EQ(d.CellText(IDC_CHOSEN_LIST, 0, 0), "华东商贸");
    EXPECT_EQ(d.Text(IDC_AMOUNT), "2");
    // An amount wider than its field is refused before it leaves, never cut.
    driver.Messages().Clear();
    d.SetText(IDC_AMOUNT, "999999999999");
    d.Click(IDC_ADD);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"金额超出允许的范围！"});
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(Rows(LEDGER_RECEIVABLE).size(), 1u);
}

// A storage area is chosen back by its id: by the beginning of its name, the row of "一号"
// would come back into "一号库", listed before it.
TEST_F(LedgerDialogsTest, AGoodsRowComesBackIntoItsOwnStorageAreaAndRelation) {
  const int area = s.make.AddStorageArea("一号");
  ASSERT_TRUE(s.make.AddOpening({LEDGER_CONSIGNED_OUT, area, 0, s.ids.relation, s.ids.goods1, "12.50", 5}));
  ASSERT_TRUE(s.make.AddOpening({LEDGER_CONSIGNED_OUT, s.ids.area2, 0, s.ids.supplier, s.ids.goods2, "30.00", 2}));
  CConsignOutGoodsDlg dlg(nullptr);
  Run<CGoodsLedgerDlg>(dlg, [&](DialogAt<CGoodsLedgerDlg>& d) {
    ASSERT_EQ(d.RowCount(IDC_ROW_LIST), 2);  // by storage area in GBK order: "二号库" before "一号"
    EXPECT_EQ(d.CellText(IDC_ROW_LIST, 1, 6), "2.50");
    d.Choose(IDC_SUBACC_COMBO, "二号库");
    ChooseInNextPopup(driver, {"分类目录", "北方工厂"});
    d.Click(IDC_SELECT_KEY);
    d.DoubleClickRow(IDC_ROW_LIST, 1);
    EXPECT_EQ(Rows(LEDGER_CONSIGNED_OUT).size(), 1u);
    EXPECT_EQ(d.Text(IDC_SUBACC_COMBO), "一号");
    EXPECT_EQ(d.RowCount(IDC_CHOSEN_LIST), 1);
    EXPECT_EQ(d.CellText(IDC_CHOSEN_LIST, 0, 0), "华东商贸");
    EXPECT_EQ(d.Text(IDC_GOODS_NAME), "螺丝钉");
    EXPECT_EQ(d.Text(IDC_GOODS_MODEL), "M4");
    EXPECT_EQ(d.Text(IDC_GOODS_UNIT), "盒");
    EXPECT_EQ(d.Text(IDC_QUANTITY), "5");
    EXPECT_EQ(d.Text(IDC_UNIT_COST), "2.50");
    EXPECT_EQ(d.Text(IDC_AMOUNT), "12.50");
    d.SaveScreenshot("ostrel_goods_dialog");
    d.Click(IDC_ADD);
    EXPECT_EQ(d.Text(IDC_GOODS_NAME), "");
    EXPECT_EQ(d.Text(IDC_SUBACC_COMBO), "一号");  // the storage area stays
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
  const auto rows = Rows(LEDGER_CONSIGNED_OUT);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].SubId, area);
  EXPECT_EQ(rows[1].BsRelationId, s.ids.relation);
  EXPECT_EQ(rows[1].SumofMoney, 12.5);
}

// Leaving a field computes the other: the amount from unit cost x quantity, the unit cost
// from amount / quantity, which a quantity of 0 leaves alone; what is typed keeps only what
// the field may hold. Goods held for others have no money: leaving their quantity rewrites it.
TEST_F(LedgerDialogsTest, GoodsFieldsComputeWhenLeft) {
  CStockGoodsDlg stock(nullptr);
  Run<CGoodsLedgerDlg>(stock, [&](DialogAt<CGoodsLedgerDlg>& d) {
    d.Type(IDC_QUANTITY, "5x");
    EXPECT_EQ(d.Text(IDC_QUANTITY), "5");
    Leave(d, IDC_QUANTITY);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "0.00");  // unit cost empty x 5
    d.SetText(IDC_AMOUNT, {});
    d.Type(IDC_AMOUNT, "12.5.0a");
    EXPECT_EQ(d.Text(IDC_AMOUNT), "12.50");
    d.SetText(IDC_AMOUNT, "12.5");
    Leave(d, IDC_AMOUNT);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "12.50");
    EXPECT_EQ(d.Text(IDC_UNIT_COST), "2.50");
    d.SetText(IDC_UNIT_COST, "3");
    Leave(d, IDC_UNIT_COST);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "15.00");
    d.SetText(IDC_QUANTITY, "0");
    d.SetText(IDC_AMOUNT, "8");
    Leave(d, IDC_AMOUNT);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "8.00");
    EXPECT_EQ(d.Text(IDC_UNIT_COST), "3");
    d.Click(ui::IDCANCEL);
  });
  CConsignInGoodsDlg held(nullptr);
  Run<CGoodsLedgerDlg>(held, [&](DialogAt<CGoodsLedgerDlg>& d) {
    EXPECT_FALSE(d.Has(IDC_AMOUNT));
    d.SetText(IDC_QUANTITY, "007");
    Leave(d, IDC_QUANTITY);
    EXPECT_EQ(d.Text(IDC_QUANTITY), "7");
    d.Click(ui::IDCANCEL);
  });
}

// Quantity 3 and amount 10.00 show a unit cost of 3.33. A click into 单价 and out again, or
// into the quantity, nothing typed, computed the amount back from the figures shown, and the
// add stored 3 for 9.99. A field the focus only passed through changes no figure, in the goods
// dialogs and the fixed-asset dialog alike.
TEST_F(LedgerDialogsTest, AFieldTheFocusOnlyPassedThroughChangesNoFigure) {
  const auto threeForTen = [&](const ui::testing::Controls& d) {
    d.ClickAndType(IDC_QUANTITY, "3");
    d.ClickAndType(IDC_AMOUNT, {});
    testing::TypeInto(IDC_AMOUNT, "10")(driver, d);
    d.ClickAndType(IDC_UNIT_COST, {});
    EXPECT_EQ(d.Text(IDC_UNIT_COST), "3.33");
    for (const int field : {IDC_QUANTITY, IDC_AMOUNT, IDC_UNIT_COST, IDC_QUANTITY}) {
      d.ClickAndType(field, {});  // the field before is left as it was
      EXPECT_EQ(d.Text(IDC_AMOUNT).toStdString(), "10.00") << "into " << field;
      EXPECT_EQ(d.Text(IDC_UNIT_COST).toStdString(), "3.33") << "into " << field;
    }
    d.Click(IDC_ADD);
    d.Click(ui::IDCANCEL);
  };
  CStockGoodsDlg stock(nullptr);
  Run<CGoodsLedgerDlg>(stock, [&](DialogAt<CGoodsLedgerDlg>& d) {
    d.Choose(IDC_SUBACC_COMBO, "一号库");
    ChooseInNextPopup(driver, testing::kGoods1Path);
    d.Click(IDC_SELECT_GOODS);
    threeForTen(d);
  });
  CFixedAssetOpeningDlg asset(nullptr);
  Run<CHoldingOpeningDlg>(asset, [&](DialogAt<CHoldingOpeningDlg>& d) {
    testing::ChooseItem("货车")(driver, d);
    testing::PickMember(testing::kHandlerPath)(driver, d);
    threeForTen(d);
  });
  EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
  const auto goods = Rows(LEDGER_STOCK);
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].Amount, 3);
  EXPECT_EQ(goods[0].SumofMoney, 10);
  const auto assets = Rows(LEDGER_FIXED_ASSET);
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].Amount, 3);
  EXPECT_EQ(assets[0].SumofMoney, 10);
  EXPECT_EQ(assets[0].SalvageValue, 3.33);
}

// A paste (or a keystroke inside the text) that the field's filter could not keep whole was
// cut down to what it could: "1e5" pasted as a unit cost showed 15, "12.345" as an amount
// 12.34, a 9 typed after the point of 1.23 made 1.92, each a figure nobody typed. Such an
// edit is now refused whole, with the bell, the field as it was; what the filter keeps whole
// goes in, and the field's length limit still holds.
TEST_F(LedgerDialogsTest, AnEditTheFilterCannotKeepWholeLeavesTheFieldAsItWas) {
  clientui::BeepCounter bell;
  struct Case {
    int field;
    const char* before;
    int cursor;  // where the edit goes in; -1: over the whole text, as a paste over a selection
    const char* inserted;
    const char* shown;
    int beeps;
  };
  const Case cases[] = {
      {IDC_UNIT_COST, "", -1, "1e5", "", 1},         {IDC_AMOUNT, "7.50", -1, "12.345", "7.50", 1},
      {IDC_AMOUNT, "", -1, "1,000", "", 1},          {IDC_QUANTITY, "3", -1, "1.5", "3", 1},
      {IDC_UNIT_COST, "1.23", 2, "9", "1.23", 1},    {IDC_QUANTITY, "12", 1, "-", "12", 1},
      {IDC_AMOUNT, "", -1, "12345678901234", "", 1},  // past the 13 characters a row's money holds
      {IDC_UNIT_COST, "", -1, "-2.5", "-2.5", 0},    {IDC_AMOUNT, "1.2", 3, "5", "1.25", 0},
  };
  CStockGoodsDlg stock(nullptr);
  Run<CGoodsLedgerDlg>(stock, [&](DialogAt<CGoodsLedgerDlg>& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.inserted);
      auto* edit = d.Get<QLineEdit>(c.field);
      edit->setFocus();  // first: leaving a field computes the amount
      edit->setText(c.before);
      if (c.cursor < 0) {
        edit->selectAll();
      } else {
        edit->setCursorPosition(c.cursor);
      }
      bell.Clear();
      QApplication::clipboard()->setText(c.inserted);
      edit->paste();
      EXPECT_EQ(d.Text(c.field), c.shown);
      EXPECT_EQ(bell.Count(), c.beeps);
    }
    d.Click(ui::IDCANCEL);
  });
}

// Typed figures must mean what was typed. The filtered fields dropped what they could not
// take without a sound ("1.5" became a quantity of 15, a unit cost "1e5" 15) and let a third
// decimal in; the other fields stored the number a text began with ("1,000" as 1.00, an
// equity "1234.5abc" as 1234.50). A refused key now rings the bell and money keeps two
// decimals; a text that is not wholly an amount is refused as such: it was told "初始余额不能为
// 零！" or "金额超出允许的范围！", which sent the user looking for the wrong fault.
TEST_F(LedgerDialogsTest, TypedFiguresMeanWhatWasTyped) {
  clientui::BeepCounter bell;
  struct Case {
    int field;
    const char* keys;
    const char* shown;
    int beeps;
  };
  const Case cases[] = {
      {IDC_QUANTITY, "1.5", "15", 1},      {IDC_UNIT_COST, "1e5", "15", 1}, {IDC_AMOUNT, "1,000", "1000", 1},
      {IDC_UNIT_COST, "2.345", "2.34", 1}, {IDC_AMOUNT, "12abc", "12", 3},  {IDC_QUANTITY, "3", "3", 0},
      {IDC_UNIT_COST, "2.5", "2.5", 0},
  };
  CStockGoodsDlg stock(nullptr);
  Run<CGoodsLedgerDlg>(stock, [&](DialogAt<CGoodsLedgerDlg>& d) {
    d.Choose(IDC_SUBACC_COMBO, "一号库");
    ChooseInNextPopup(driver, testing::kGoods1Path);
    d.Click(IDC_SELECT_GOODS);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.keys);
      bell.Clear();
      d.ClickAndType(c.field, c.keys);
      EXPECT_EQ(d.Text(c.field), c.shown);
      EXPECT_EQ(bell.Count(), c.beeps);
    }
    d.ClickAndType(IDC_AMOUNT, {});  // leaving the unit cost computes the amount
    EXPECT_EQ(d.Text(IDC_AMOUNT), "7.50");
    d.Click(IDC_ADD);
    d.Click(ui::IDCANCEL);
  });
  const auto goods = Rows(LEDGER_STOCK);
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].Amount, 3);
  EXPECT_EQ(goods[0].SumofMoney, 7.5);

  CCashSubAccDlg cash(nullptr);
  Run<CMoneyLedgerDlg>(cash, [&](DialogAt<CMoneyLedgerDlg>& d) {
    d.Choose(IDC_SUBACC_COMBO, 0);
    d.ClickAndType(IDC_AMOUNT, "1,000");
    d.Click(IDC_ADD);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"金额格式不正确！"});
    driver.Messages().Clear();
    d.SetText(IDC_AMOUNT, "0");
    d.Click(IDC_ADD);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"初始余额不能为零！"});
    d.SetText(IDC_AMOUNT, "1000");
    d.Click(IDC_ADD);
    d.Click(ui::IDCANCEL);
  });
  const auto cashRows = Rows(LEDGER_CASH);
  ASSERT_EQ(cashRows.size(), 1u);
  EXPECT_EQ(cashRows[0].SumofMoney, 1000);

  driver.Messages().Clear();
  CPaidInCapitalDlg capital(nullptr);
  Run<CEquityOpeningDlg>(capital, [&](DialogAt<CEquityOpeningDlg>& d) {
    d.ClickAndType(IDC_AMOUNT, "20");  // into the "0.00" shown
    EXPECT_EQ(d.Text(IDC_AMOUNT), "20");
    d.Get<QLineEdit>(IDC_AMOUNT)->setText("0.00");
    d.Get<QLineEdit>(IDC_AMOUNT)->selectAll();  // as the dialog's first field opens, focused
    d.ClickAndType(IDC_AMOUNT, "20");
    EXPECT_EQ(d.Text(IDC_AMOUNT), "20");
    d.SetText(IDC_AMOUNT, "1234.5abc");
    d.PressEnter(IDC_AMOUNT);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"金额格式不正确！"});
    d.SetText(IDC_AMOUNT, "1234.5");
    d.PressEnter(IDC_AMOUNT);
  });
  const auto capitalRows = Rows(LEDGER_PAID_IN_CAPITAL);
  ASSERT_EQ(capitalRows.size(), 1u);
  EXPECT_EQ(capitalRows[0].SumofMoney, 1234.5);
}

// A fixed asset of quantity 3 and value 100 is listed at a unit value of 33.33; taken back,
// its member returns into the picker and its numbers into their fields.
TEST_F(LedgerDialogsTest, AFixedAssetRowComesBackWithItsMember) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_FIXED_ASSET, s.ids.truck, s.ids.handler, 0, 0, "100.00", 3, 0, "33.33"}));
  CFixedAssetOpeningDlg dlg(nullptr);
  Run<CHoldingOpeningDlg>(dlg, [&](DialogAt<CHoldingOpeningDlg>& d) {
    EXPECT_EQ(d.CellText(IDC_ROW_LIST, 0, 1), "经办甲");
    EXPECT_EQ(d.CellText(IDC_ROW_LIST, 0, 3), "33.33");
    EXPECT_EQ(d.CellText(IDC_ROW_LIST, 0, 4), "100.00");
    d.DoubleClickRow(IDC_ROW_LIST, 0);
    EXPECT_TRUE(Rows(LEDGER_FIXED_ASSET).empty());
    EXPECT_EQ(d.Text(IDC_SUBACC_COMBO), "货车");
    EXPECT_EQ(d.Text(IDC_MEMBER_PICKER), "经办甲");
    EXPECT_EQ(d.Text(IDC_QUANTITY), "3");
    EXPECT_EQ(d.Text(IDC_UNIT_COST), "33.33");
    EXPECT_EQ(d.Text(IDC_AMOUNT), "100.00");
    d.Click(IDC_ADD);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "");
    EXPECT_EQ(d.Text(IDC_MEMBER_PICKER), "经办甲");  // item and member stay chosen
    d.Click(ui::IDCANCEL);
  });
  const auto rows = Rows(LEDGER_FIXED_ASSET);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].MemberId, s.ids.handler);
  EXPECT_EQ(rows[0].SalvageValue, 33.33);
}

// A fixed asset of 999999 pieces at a unit value of 99999999999.99 computes a value no field
// can hold; "添加" told "当前价值不能小于等于零！" of it, as if the value were zero. It is told
// the amount is out of range, and nothing is stored.
TEST_F(LedgerDialogsTest, AComputedValueTooLargeToReadIsRefusedAsOutOfRange) {
  CFixedAssetOpeningDlg dlg(nullptr);
  Run<CHoldingOpeningDlg>(dlg, [&](DialogAt<CHoldingOpeningDlg>& d) {
    testing::ChooseItem("货车")(driver, d);
    testing::PickMember(testing::kHandlerPath)(driver, d);
    testing::TypeInto(IDC_QUANTITY, "999999")(driver, d);
    testing::TypeInto(IDC_UNIT_COST, "99999999999.99")(driver, d);
    d.Get<QWidget>(IDC_AMOUNT)->setFocus();  // leaving the unit value computes the value
    Leave(d, IDC_UNIT_COST);
    driver.Messages().Clear();
    d.Click(IDC_ADD);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"金额超出允许的范围！"}) << d.Text(IDC_AMOUNT).toStdString();
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(Rows(LEDGER_FIXED_ASSET).empty());
}

// The stock goods dialog computes its cost amount the same way: 999999 pieces at a unit cost
// of 99999999999.99 were told "初始余额不能为零！", and the user looked for a zero that was not
// there; a click through the amount, nothing typed, read the figure too wide to show as 0 and
// wrote 0.00 over it. It is told the amount is out of range, and nothing is stored.
TEST_F(LedgerDialogsTest, AComputedGoodsAmountTooLargeToReadIsRefusedAsOutOfRange) {
  CStockGoodsDlg stock(nullptr);
  Run<CGoodsLedgerDlg>(stock, [&](DialogAt<CGoodsLedgerDlg>& d) {
    d.Choose(IDC_SUBACC_COMBO, "一号库");
    ChooseInNextPopup(driver, testing::kGoods1Path);
    d.Click(IDC_SELECT_GOODS);
    d.SetText(IDC_QUANTITY, "999999");
    d.SetText(IDC_UNIT_COST, "99999999999.99");
    Leave(d, IDC_UNIT_COST);  // leaving the unit cost computes the amount
    const QString computed = d.Text(IDC_AMOUNT);
    d.ClickAndType(IDC_AMOUNT, {});
    d.ClickAndType(IDC_QUANTITY, {});  // the amount left as it was
    EXPECT_EQ(d.Text(IDC_AMOUNT).toStdString(), computed.toStdString());
    driver.Messages().Clear();
    d.Click(IDC_ADD);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"金额超出允许的范围！"}) << d.Text(IDC_AMOUNT).toStdString();
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(Rows(LEDGER_STOCK).empty());
}

// The money fields took 12 characters: "-999999999.99" typed into the cash ledger's 初始余额 or
// the paid-in capital became -999999999.9 at its last key and was stored as -999,999,999.90.
// Every money field takes what a stored row's money holds, 13 characters, whole; a figure
// that reads but is wider written with its cents (13 digits) is refused with the money's
// out-of-range text, the capital's before its stored figure is deleted.
TEST_F(LedgerDialogsTest, AFigureAsWideAsARowHoldsIsTypedWholeAndAWiderOneRefused) {
  const char* widest = "-999999999.99";
  CStockGoodsDlg stock(nullptr);
  Run<CGoodsLedgerDlg>(stock, [&](DialogAt<CGoodsLedgerDlg>& d) {
    for (int field : {IDC_UNIT_COST, IDC_AMOUNT}) {
      d.ClickAndType(field, widest);
      EXPECT_EQ(d.Text(field), widest);
    }
    d.Click(ui::IDCANCEL);
  });
  CFixedAssetOpeningDlg asset(nullptr);
  Run<CHoldingOpeningDlg>(asset, [&](DialogAt<CHoldingOpeningDlg>& d) {
    for (int field : {IDC_UNIT_COST, IDC_AMOUNT}) {
      d.ClickAndType(field, "9999999999.99");
      EXPECT_EQ(d.Text(field), "9999999999.99");
    }
    d.Click(ui::IDCANCEL);
  });
  CCashSubAccDlg cash(nullptr);
  Run<CMoneyLedgerDlg>(cash, [&](DialogAt<CMoneyLedgerDlg>& d) {
    d.Choose(IDC_SUBACC_COMBO, 0);
    d.ClickAndType(IDC_AMOUNT, widest);
    EXPECT_EQ(d.Text(IDC_AMOUNT), widest);
    d.Click(IDC_ADD);
    d.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(Rows(LEDGER_CASH).size(), 1u);
  EXPECT_EQ(clientnet::MoneyText(Rows(LEDGER_CASH)[0].SumofMoney), widest);

  ASSERT_TRUE(s.make.AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "77600.00"}));
  CPaidInCapitalDlg capital(nullptr);
  Run<CEquityOpeningDlg>(capital, [&](DialogAt<CEquityOpeningDlg>& d) {
    d.ClickAndType(IDC_AMOUNT, "9999999999999");
    d.PressEnter(IDC_AMOUNT);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{clientnet::kMoneyOutOfRangeText});
    EXPECT_EQ(clientnet::MoneyText(Rows(LEDGER_PAID_IN_CAPITAL).at(0).SumofMoney), "77600.00");
    d.SetText(IDC_AMOUNT, {});
    d.ClickAndType(IDC_AMOUNT, widest);
    EXPECT_EQ(d.Text(IDC_AMOUNT), widest);
    d.PressEnter(IDC_AMOUNT);
  });
  ASSERT_EQ(Rows(LEDGER_PAID_IN_CAPITAL).size(), 1u);
  EXPECT_EQ(clientnet::MoneyText(Rows(LEDGER_PAID_IN_CAPITAL)[0].SumofMoney), widest);
}

// ---- owner's equity ----

// The equity dialog replaces its ledger's one row: it opens with the stored amount (0.00
// without one), "确定" (or Enter) stores what is entered, also 0, and pressing it twice
// leaves one row.
TEST_F(LedgerDialogsTest, AnEquityDialogReplacesItsOneBalance) {
  const auto store = [&](const char* typed, const char* shown) {
    CPaidInCapitalDlg dlg(nullptr);
    return Run<CEquityOpeningDlg>(dlg, [&](DialogAt<CEquityOpeningDlg>& d) {
      EXPECT_EQ(d.Text(IDC_AMOUNT), shown);
      d.SetText(IDC_AMOUNT, typed);
      d.PressEnter(IDC_AMOUNT);
    });
  };
  EXPECT_EQ(store("1234.5", "0.00"), ui::IDOK);
  EXPECT_EQ(store("1234.5", "1234.50"), ui::IDOK);
  auto rows = Rows(LEDGER_PAID_IN_CAPITAL);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].SumofMoney, 1234.5);
  EXPECT_EQ(store("", "1234.50"), ui::IDOK);
  rows = Rows(LEDGER_PAID_IN_CAPITAL);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].SumofMoney, 0);
  EXPECT_TRUE(driver.Messages().Texts().isEmpty());
}

// Against a silent server a double-click on a ledger sent its two lists one after the other,
// 10 s each, and opened the dialog empty without a word, as a ledger without rows. Each
// family's dialog asks once (the sub-accounts, or the rows where it has none), says the
// failure once, and does not open: it ends with kLedgerNotShown.
TEST_F(LedgerDialogsTest, ALedgerDialogOnASilentServerSaysSoOnceAndDoesNotOpen) {
  velk::testing::HoldingProxy proxy(s.server.requestPort());
  s.session.para.RequestPort = proxy.port();
  s.session.para.TimeOut = 1;
  proxy.Freeze(true);
  for (int ledger : {LEDGER_CASH, LEDGER_RECEIVABLE, LEDGER_STOCK, LEDGER_CONSIGNED_IN, LEDGER_FIXED_ASSET,
                     LEDGER_PAID_IN_CAPITAL}) {
    SCOPED_TRACE(ledger);
    driver.Messages().Clear();
    const int before = proxy.Connections();
    const std::unique_ptr<ui::CDialog> dlg = MakeLedgerDialog(ledger, nullptr);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->DoModal(), kLedgerNotShown);
    EXPECT_EQ(proxy.Connections() - before, 1);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::MSG_NO_RESPONSE)});
  }
  proxy.Freeze(false);
}

// ---- answers that never came ----

// The requests of the dialogs through the answer holder, with a time-out of 1 s.
class LostAnswerTest : public LedgerDialogsTest {
 protected:
  LostAnswerTest() {
    s.session.para.RequestPort = proxy.port();
    s.session.para.TimeOut = 1;
  }
  void Forget(const OpeningEntry& e) {
    ASSERT_GE(clientnet::RequestOpeningDelete(s.session.para, e.ledger, e.sub, e.member, e.relation, e.goods).status,
              0);
  }
  velk::testing::HoldingProxy proxy{s.server.requestPort()};
};

// One row of each family, as the user met them: a double-click sent the take-back, and on any
// failure the dialog returned without a word. With the answer lost the row was gone from the
// server while the list still showed it and the editor stayed empty; a delete that never
// arrived, or a port that failed at once, said nothing either. Each way of failing is now
// said or found out (the ledger listed again), and a row gone from the server waits in the
// editor, from where "添加" stores it again, never twice. With the look lost too, the list
// that still showed the deleted row is emptied and marked unread, and "添加" reads it first.
TEST_F(LostAnswerTest, ARowTakenBackWithoutAnAnswerIsFoundOutOrSaid) {
  struct Ledger {
    OpeningEntry stored;
    const char* amount;  // what the editor shows of the row
  };
  const Ledger ledgers[] = {
      {{LEDGER_CASH, s.ids.cash, 0, 0, 0, "10000.00"}, "10000.00"},
      {{LEDGER_STOCK, s.ids.area1, 0, 0, s.ids.goods1, "1000.00", 100}, "1000.00"},
      {{LEDGER_FIXED_ASSET, s.ids.truck, s.ids.handler, 0, 0, "12000.00", 1, 0, "12000.00"}, "12000.00"},
  };
  struct Failure {
    const char* name;
    std::function<void(velk::testing::HoldingProxy&)> fail;
    QStringList said;
    bool taken;  // gone from the server, in the editor
    int listed;  // rows the dialog's list shows then
  };
  const QString unknown = QString::fromUtf8(kRowTakeBackUnknownText);
  const Failure failures[] = {
      {"answer lost", [](auto& p) { p.HoldAnswersOf({REQ_OPENING_DELETE}); }, {}, true, 0},
      {"request lost",
       [](auto& p) { p.DropRequestsOf({REQ_OPENING_DELETE}); },
       {QString::fromUtf8(kRowNotTakenBackText)},
       false,
       1},
      {"answer and the look lost",
       [](auto& p) {
         p.HoldAnswersOf({REQ_OPENING_DELETE, REQ_OPENING_LIST});
       },
       {unknown},
       true,
       0},
      // It was said as a time-out.
      {"the connection closed with no answer, the look too",
       [](auto& p) {
         p.CloseHeld(true);
         p.HoldAnswersOf({REQ_OPENING_DELETE, REQ_OPENING_LIST});
       },
       {QString::fromUtf8(kRowTakeBackUnknownText)
            .replace(QString::fromUtf8(clientnet::MSG_ANSWER_TIMEOUT),
                     QString::fromUtf8(clientnet::MSG_CONNECTION_CLOSED))},
       true,
       0},
  };
  for (const Ledger& ledger : ledgers) {
    for (const Failure& failure : failures) {
      SCOPED_TRACE(std::to_string(ledger.stored.ledger) + " " + failure.name);
      ASSERT_TRUE(s.make.AddOpening(ledger.stored));
      driver.Messages().Clear();
      const std::unique_ptr<ui::CDialog> dlg = MakeLedgerDialog(ledger.stored.ledger, nullptr);
      Run<ui::CDialog>(*dlg, [&](DialogAt<ui::CDialog>& d) {
        failure.fail(proxy);
        d.DoubleClickRow(IDC_ROW_LIST, 0);
        proxy.HoldAnswersOf({});
        proxy.DropRequestsOf({});
        proxy.CloseHeld(false);
        EXPECT_EQ(driver.Messages().Texts(), failure.said);
        EXPECT_EQ(Rows(ledger.stored.ledger).size(), failure.taken ? 0u : 1u);
        EXPECT_EQ(d.RowCount(IDC_ROW_LIST), failure.listed);
        EXPECT_EQ(d.Text(IDC_AMOUNT), failure.taken ? ledger.amount : "");
        if (failure.said.contains(unknown)) d.SaveScreenshot("ostrel_take_back_in_doubt");
        if (failure.taken) {
          d.Click(IDC_ADD);
          EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 1);
        }
        d.Click(ui::IDCANCEL);
      });
      EXPECT_EQ(driver.Messages().Texts(), failure.said);  // "添加" stored it without a word
      const auto rows = Rows(ledger.stored.ledger);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].SumofMoney, std::stod(ledger.stored.money));
      Forget(ledger.stored);
    }
  }
}

// "清空" with a row taken back in doubt emptied the editor without a word, and "退出" then asked
// about a row whose figures were gone. It asks first, in its own words (No keeps the figures);
// a Yes drops the row knowingly, and "退出" asks nothing more of it.
TEST_F(LostAnswerTest, ClearingARowInDoubtAsksFirstAndAYesEndsTheDoubt) {
  const OpeningEntry asset = {LEDGER_FIXED_ASSET, s.ids.truck, s.ids.handler, 0, 0, "12000.00", 1, 0, "12000.00"};
  ASSERT_TRUE(s.make.AddOpening(asset));
  const std::unique_ptr<ui::CDialog> dlg = MakeLedgerDialog(LEDGER_FIXED_ASSET, nullptr);
  Run<ui::CDialog>(*dlg, [&](DialogAt<ui::CDialog>& d) {
    proxy.HoldAnswersOf({REQ_OPENING_DELETE, REQ_OPENING_LIST});
    d.DoubleClickRow(IDC_ROW_LIST, 0);
    proxy.HoldAnswersOf({});
    ASSERT_EQ(d.Text(IDC_AMOUNT), "12000.00");
    driver.Messages().Clear();
    driver.Messages().PushAnswer(ui::IDNO);
    proxy.Freeze(true);  // the look of "清空" gets no answer either
    d.Click(IDC_CLEAR);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "12000.00");
    driver.Messages().PushAnswer(ui::IDYES);
    d.Click(IDC_CLEAR);
    proxy.Freeze(false);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(driver.Messages().Texts(),
            (QStringList{QString::fromUtf8(kClearRowInDoubtQuestion), QString::fromUtf8(kClearRowInDoubtQuestion)}));
  EXPECT_TRUE(Rows(LEDGER_FIXED_ASSET).empty());  // the take-back was carried out
}

// A port that fails at once, and a refusal, left the row stored and said nothing: the
// double-click seemed to do nothing at all. The failure's text is shown.
TEST_F(LostAnswerTest, ATakeBackThatFailsSaysSoAndLeavesTheRow) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_BANK, s.ids.bank, 0, 0, 0, "300.00"}));
  CBankAccDlg dlg(nullptr);
  Run<CMoneyLedgerDlg>(dlg, [&](DialogAt<CMoneyLedgerDlg>& d) {
    proxy.CloseAtOnce(true);
    d.DoubleClickRow(IDC_ROW_LIST, 0);
    proxy.CloseAtOnce(false);
    EXPECT_EQ(driver.Messages().Count(), 1);
    EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 1);
    EXPECT_EQ(d.Text(IDC_AMOUNT), "");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(Rows(LEDGER_BANK).size(), 1u);
}

// The paid-in capital replaced with the add's answer lost: the dialog said "数据可能已经保存，
// 请先查看再决定是否重新保存" whether or not the server held any figure, and after "取消" the
// platform showed 0.00. It now asks the server and says what it holds; the typed figure stays
// in the dialog until it is stored, and the dialog ends only then.
TEST_F(LostAnswerTest, AnEquityFigureWhoseSaveWasNotAnsweredIsFoundOutAndKeptUntilStored) {
  const QString name = QStringLiteral("实收资本初始余额");
  struct Case {
    const char* name;
    std::function<void(velk::testing::HoldingProxy&)> fail;
    QString said;
    const char* stored;  // the server's figure then; nullptr: none
  };
  const Case cases[] = {
      {"add stored, answer lost", [](auto& p) { p.HoldAnswersOf({REQ_OPENING_ADD}); },
       QString::fromUtf8(kEquityStoredText).arg(name, "10000000.00"), "10000000.00"},
      {"add lost", [](auto& p) { p.DropRequestsOf({REQ_OPENING_ADD}); },
       QString::fromUtf8(kEquityNotStoredText).arg(name, QString::fromUtf8(kEquityNothingHeldText)), nullptr},
      {"delete done, answer lost", [](auto& p) { p.HoldAnswersOf({REQ_OPENING_DELETE}); },
       QString::fromUtf8(kEquityNotStoredText).arg(name, QString::fromUtf8(kEquityNothingHeldText)), nullptr},
      {"delete lost", [](auto& p) { p.DropRequestsOf({REQ_OPENING_DELETE}); },
       QString::fromUtf8(kEquityNotStoredText).arg(name, QString::fromUtf8(kEquityHeldText).arg("77600.00")),
       "77600.00"},
      {"add and the look lost",
       [](auto& p) {
         p.DropRequestsOf({REQ_OPENING_ADD, REQ_OPENING_LIST});
       },
       QString::fromUtf8(kEquityUnknownText)
           .arg(name, QString::fromUtf8(kEquityOldGoneText).arg("77600.00"),
                QString::fromUtf8(kEquityTypedMayBeStoredText).arg("10000000.00")),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget({LEDGER_PAID_IN_CAPITAL});
    ASSERT_TRUE(s.make.AddOpening({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "77600.00"}));
    driver.Messages().Clear();
    CPaidInCapitalDlg dlg(nullptr);
    const int code = Run<CEquityOpeningDlg>(dlg, [&](DialogAt<CEquityOpeningDlg>& d) {
      d.SetText(IDC_AMOUNT, "10000000");
      c.fail(proxy);
      d.Click(ui::IDOK);
      proxy.HoldAnswersOf({});
      proxy.DropRequestsOf({});
      EXPECT_EQ(driver.Messages().Texts(), QStringList{c.said});
      if (!d.dialog().isVisible()) return;
      EXPECT_EQ(d.Text(IDC_AMOUNT), "10000000");
      const auto held = Rows(LEDGER_PAID_IN_CAPITAL);
      EXPECT_EQ(held.empty() ? std::string() : clientnet::MoneyText(held[0].SumofMoney), c.stored ? c.stored : "");
      d.SaveScreenshot(QString("ostrel_capital_") + (c.stored ? "still_old" : "none_stored"));
      d.Click(ui::IDOK);  // stored now: the dialog ends
      EXPECT_FALSE(d.dialog().isVisible());
    });
    EXPECT_EQ(code, ui::IDOK);
    EXPECT_EQ(driver.Messages().Count(), 1);  // the second "确定" was answered
    const auto rows = Rows(LEDGER_PAID_IN_CAPITAL);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SumofMoney, 10000000);
  }
}

// The adds and lists of opening rows, refused on demand by handlers put before the real
// ones: the next `g_refusedAdds` adds, and every list while `g_refuseLists` is set.
std::atomic<int> g_refusedAdds{0};
std::atomic<bool> g_refuseLists{false};
int RefusableAdd(server::RequestContext& ctx) {
  if (g_refusedAdds.fetch_sub(1) > 0) return server::Refuse(ctx.reply, -5020199, "测试：拒绝添加");
  g_refusedAdds = 0;
  return server::HandleOpeningAdd(ctx);
}
int RefusableList(server::RequestContext& ctx) {
  if (g_refuseLists) return server::Refuse(ctx.reply, -5024199, "测试：拒绝列表");
  return server::HandleOpeningList(ctx);
}

class RefusingServerTest : public ::testing::Test {
 protected:
  ~RefusingServerTest() override {
    g_refusedAdds = 0;
    g_refuseLists = false;
  }
  QApplication* app = ui::testing::App();
  testing::OpeningServer s{[](server::HandlerTable& t) {
    t.Add(REQ_OPENING_ADD, &RefusableAdd);
    t.Add(REQ_OPENING_LIST, &RefusableList);
  }};
  DialogDriver driver;
};

// The add after the delete refused: the balance the dialog opened with is put back (the
// ledger would otherwise be left without one), the refusal is shown, the dialog stays.
TEST_F(RefusingServerTest, AnEquityAddRefusedLeavesTheStoredBalance) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_CURRENT_PROFIT, 0, 0, 0, 0, "500.00"}));
  CCurrentProfitDlg dlg(nullptr);
  driver.OnNext<CEquityOpeningDlg>([&](DialogAt<CEquityOpeningDlg>& d) {
    EXPECT_EQ(d.Text(IDC_AMOUNT), "500.00");
    d.SetText(IDC_AMOUNT, "600");
    g_refusedAdds = 1;
    d.Click(ui::IDOK);
    EXPECT_TRUE(d.dialog().isVisible());
    EXPECT_EQ(driver.Messages().Texts(), QStringList{"测试：拒绝添加"});
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  const auto rows = s.Rows(LEDGER_CURRENT_PROFIT);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].SumofMoney, 500);
}

// A ledger whose rows cannot be listed is not offered for replacing: the failure is shown
// and the dialog closes without sending anything else.
TEST_F(RefusingServerTest, AnEquityDialogWhoseListFailsClosesAfterSayingSo) {
  ASSERT_TRUE(s.make.AddOpening({LEDGER_PROFIT_DIST, 0, 0, 0, 0, "70.00"}));
  g_refuseLists = true;
  const int deletesBefore = s.Received(REQ_OPENING_DELETE);
  CProfitDistributionDlg dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), kLedgerNotShown);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{"测试：拒绝列表"});
  EXPECT_EQ(s.Received(REQ_OPENING_DELETE), deletesBefore);
  g_refuseLists = false;
  EXPECT_EQ(s.Rows(LEDGER_PROFIT_DIST).size(), 1u);
}

}  // namespace
}  // namespace velk::opening
