// The trade editors against the real server core (in-process, standard books, clock pinned):
// price and money computed from each other, the total in cents, the party's member in charge
// as person in charge, the bill saved and logged.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <functional>

#include "bills/editors/trade_bill_dlg.h"
#include "clientnet/money_text.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "editor_fixture.h"
#include "platform/ui/cell_colors.h"
#include "platform/ui/notice_event.h"
#include "server/testing/established_server.h"
#include "wire/codes.h"
#include "wire/notices.h"

namespace velk::bills {
namespace {

using namespace testing;

class TradeEditorTest : public EditorOnServerTest {
 protected:
  std::string LogOfTheDay() const { return ClientFile("log/2024/2024-03-04.txt"); }
  // A purchase from 北方工厂 handled by 经办甲, as far as the party and the person go.
  void PresetSupplierAndHandler(const ui::testing::Controls& d) {
    PresetParty(d, books.supplier, "北方工厂");
    PresetPerson(d, books.handler, "经办甲");
  }
  // A new purchase bill's editor, worked by `steps` until they close it; what it ended with.
  int RunPurchase(const std::function<void(DialogAt<CPurchaseReceiptBillDlg>&)>& steps) {
    _SAS_BILLROWREC head;
    head.BusinessType = wire::BT_PURCHASE;
    CPurchaseReceiptBillDlg dlg(nullptr, head, nullptr);
    driver.OnNext<CPurchaseReceiptBillDlg>(steps);
    return dlg.DoModal();
  }
  // A purchase from 北方工厂 handled by 经办甲 in 一号库, its rows put in by `addRows`, saved
  // and closed; the purchases pending then, once the editor has said not a word.
  std::vector<_SAS_BILLROWREC> SavedPurchase(const std::function<void(DialogAt<CPurchaseReceiptBillDlg>&)>& addRows) {
    RunPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
      PresetSupplierAndHandler(d);
      ChooseArea(d, "一号库");
      addRows(d);
      d.Click(IDC_BILL_SAVE);
      d.Click(IDC_BILL_EXIT);
    });
    EXPECT_TRUE(driver.AllDone());
    EXPECT_TRUE(driver.Messages().Texts().isEmpty()) << driver.Messages().Texts().join("|").toStdString();
    return PendingBills(wire::BT_PURCHASE);
  }
};

// 4 x 3.5 when the price is left; money 10 for 3 gives the price 3.33 when the money is left;
// the list shows the money as typed and money / quantity as unit price; the total is summed
// in cents.
TEST_F(TradeEditorTest, PriceAndMoneyFollowEachOtherAndTheTotalSumsTheRows) {
  const int ended = RunPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    ChooseArea(d, "一号库");
    LookUpGoods(driver, d, kScrewPath);
    SetQuantity(d, 4);
    Focus(d, IDC_BILL_PRICE);
    d.SetText(IDC_BILL_PRICE, "3.5");
    Focus(d, IDC_BILL_MONEY);
    EXPECT_EQ(d.Text(IDC_BILL_PRICE), "3.50");
    EXPECT_EQ(d.Text(IDC_BILL_MONEY), "14.00");
    d.Click(IDC_BILL_ADD);

    LookUpGoods(driver, d, kNutPath);
    SetQuantity(d, 3);
    Focus(d, IDC_BILL_MONEY);
    d.SetText(IDC_BILL_MONEY, "10");
    Focus(d, IDC_BILL_REMARK);
    EXPECT_EQ(d.Text(IDC_BILL_MONEY), "10.00");
    EXPECT_EQ(d.Text(IDC_BILL_PRICE), "3.33");
    d.Click(IDC_BILL_ADD);

    ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 6), "14.00");
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 1, 5), "3.33");
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 1, 6), "10.00");
    EXPECT_EQ(d.Text(IDC_BILL_TOTAL), "24.00");
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(ended, ui::IDOK);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(kExitQuestion)});
}

// Typed figures must mean what was typed. A click into a quantity showing "0" and "20" made
// 200, into a price showing "0.00" and "850" made 8500.00 (a bill of 200 x 850.00 was saved
// so): a figure field now selects its text when it gets the focus. The fields dropped what
// they could not take without a sound ("1.5" became 15, a price "1e5" 15.00): a refused key
// now rings the bell. Each row below is typed into the editor as it stands after the row
// before was added (quantity "0", price and money "0.00"), then saved with the bill.
TEST_F(TradeEditorTest, TypedFiguresMeanWhatWasTyped) {
  struct Case {
    const char* what;
    int firstField;  // typed into first, then the other (the quantity, or price or money)
    const char* firstKeys;
    int secondField;
    const char* secondKeys;
    int beeps;
    int savedQuantity;
    const char* savedMoney;
  };
  const Case cases[] = {
      {"a click into 0 and 0.00", IDC_BILL_QUANTITY, "20", IDC_BILL_PRICE, "850", 0, 20, "17000.00"},
      {"a point in a quantity", IDC_BILL_QUANTITY, "1.5", IDC_BILL_PRICE, "2", 1, 15, "30.00"},
      {"an exponent in a price", IDC_BILL_QUANTITY, "2", IDC_BILL_PRICE, "1e5", 1, 2, "30.00"},
      {"a thousands comma in money", IDC_BILL_QUANTITY, "4", IDC_BILL_MONEY, "1,000", 1, 4, "1000.00"},
      {"letters after money", IDC_BILL_QUANTITY, "3", IDC_BILL_MONEY, "12abc", 3, 3, "12.00"},
      {"a third decimal", IDC_BILL_QUANTITY, "1", IDC_BILL_MONEY, "9.999", 1, 1, "9.99"},
  };
  clientui::BeepCounter bell;
  const std::vector<_SAS_BILLROWREC> rows = SavedPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    LookUpGoods(driver, d, kNutPath);
    SetQuantity(d, 1);
    d.SetText(IDC_BILL_MONEY, "1.00");
    d.Click(IDC_BILL_ADD);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(d.Text(IDC_BILL_QUANTITY), "0");
      EXPECT_EQ(d.Text(IDC_BILL_PRICE), "0.00");
      EXPECT_EQ(d.Text(IDC_BILL_MONEY), "0.00");
      bell.Clear();
      LookUpGoods(driver, d, kScrewPath);
      d.ClickAndType(c.firstField, c.firstKeys);
      d.ClickAndType(c.secondField, c.secondKeys);
      d.ClickAndType(IDC_BILL_REMARK, {});  // the focus leaves the figures
      EXPECT_EQ(bell.Count(), c.beeps);
      d.Click(IDC_BILL_ADD);
    }
  });
  ASSERT_EQ(rows.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(rows[i + 1].Amount, cases[i].savedQuantity);
    EXPECT_EQ(rows[i + 1].SumofMoney, cases[i].savedMoney);
  }
}

// A click into 单价 and out again, nothing changed, set the money of 9999 pieces worth
// 1,234,567.89 to 9999 x 123.47 = 1,234,576.53, and of 3 worth 10.00 to 9.99, and "添加明细"
// stored that without a word: the price shown is the money's quotient rounded to the cent,
// and leaving it computed the money back from it. The focus passing through the price and
// the money changes neither; the row and the saved bill keep the money typed.
TEST_F(TradeEditorTest, APriceOrMoneyTheFocusOnlyPassedThroughChangesNothing) {
  const struct {
    const char* quantity;
    const char* money;
    const char* price;
  } cases[] = {{"9999", "1234567.89", "123.47"}, {"3", "10", "3.33"}};
  const std::vector<_SAS_BILLROWREC> rows = SavedPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.money);
      LookUpGoods(driver, d, kScrewPath);
      d.ClickAndType(IDC_BILL_QUANTITY, c.quantity);
      d.ClickAndType(IDC_BILL_MONEY, c.money);
      d.ClickAndType(IDC_BILL_PRICE, {});  // the price computed from the money, then passed through
      d.ClickAndType(IDC_BILL_MONEY, {});
      d.ClickAndType(IDC_BILL_PRICE, {});
      d.ClickAndType(IDC_BILL_REMARK, {});
      EXPECT_EQ(d.Text(IDC_BILL_PRICE), c.price);
      EXPECT_EQ(d.Text(IDC_BILL_MONEY), clientnet::MoneyText(*clientnet::ReadMoney(c.money)).c_str());
      if (&c == &cases[0]) d.SaveScreenshot("trade_editor_price_passed_through");
      d.Click(IDC_BILL_ADD);
    }
    ASSERT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 6), "1234567.89");
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 1, 6), "10.00");
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].SumofMoney, "1234567.89");
  EXPECT_EQ(rows[1].SumofMoney, "10.00");
}

// 123456 pieces at 1,234,567,890.00 show the money 152414813427840.00, wider than a bill
// carries; "添加明细" read it back as 0.00 and added the row at 0.00 without a word. The money
// stays on screen whole and "添加明细" refuses it with the range message, adding nothing.
TEST_F(TradeEditorTest, AMoneyTooWideForTheBillIsRefusedNotAddedAsZero) {
  RunPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    ChooseArea(d, "一号库");
    LookUpGoods(driver, d, kScrewPath);
    d.ClickAndType(IDC_BILL_QUANTITY, "123456");
    d.ClickAndType(IDC_BILL_PRICE, "1234567890");
    d.ClickAndType(IDC_BILL_REMARK, {});
    EXPECT_EQ(d.Text(IDC_BILL_MONEY), "152414813427840.00");
    d.Click(IDC_BILL_ADD);
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
    EXPECT_EQ(d.Text(IDC_BILL_MONEY), "152414813427840.00");
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::kMoneyOutOfRangeText)});
}

// The party's member in charge becomes the person in charge, replacing an earlier choice; a
// party with nobody in charge leaves the choice; a bill taken back keeps its own person in
// charge although its party names another.
TEST_F(TradeEditorTest, ThePartysMemberInChargeFillsThePersonButABillTakenBackKeepsItsOwn) {
  _SAS_BILLROWREC head;
  head.BusinessType = wire::BT_SALES;
  CSalesDeliveryBillDlg fresh(nullptr, head, nullptr);
  driver.OnNext<CSalesDeliveryBillDlg>([&](DialogAt<CSalesDeliveryBillDlg>& d) {
    PresetPerson(d, books.clerk, "制单乙", 32);
    PresetParty(d, books.relation, "华东商贸");  // in charge: 经办甲
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "经办甲");
    PresetPerson(d, books.clerk, "制单乙", 32);
    PresetParty(d, books.supplier, "北方工厂");  // nobody in charge
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "制单乙");
    d.Click(IDC_BILL_EXIT);
  });
  fresh.DoModal();

  _SAS_BILLROWREC pending = head;
  pending.BsRlId = books.relation;
  pending.BsRlName = "华东商贸";
  pending.OpId = books.clerk;
  pending.OpStyle = wire::STYLE_MEMBER_FEMALE;
  pending.OpName = "制单乙";
  pending.PaymentMode = wire::PAY_PREPAYMENT;
  pending.Descript = "月底结";
  CSalesDeliveryBillDlg reopened(nullptr, pending, nullptr);
  driver.OnNext<CSalesDeliveryBillDlg>([&](DialogAt<CSalesDeliveryBillDlg>& d) {
    EXPECT_EQ(d.Text(IDC_BILL_PARTY), "华东商贸");
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "制单乙");
    EXPECT_EQ(d.Text(IDC_BILL_PAYMENT), "预付帐款结算");
    EXPECT_EQ(d.Text(IDC_BILL_SUMMARY), "月底结");
    d.Click(IDC_BILL_EXIT);
  });
  reopened.DoModal();
  EXPECT_TRUE(driver.AllDone());
}

// A saved trade bill carries its party, person in charge, payment mode and summary in every
// row, its rows' money as typed, and the signed-in user as maker; the log has a line per
// row. The editor is then empty for the next bill but keeps its payment mode and area.
TEST_F(TradeEditorTest, ASavedBillCarriesItsHeadInEveryRowAndTheEditorEmptiesForTheNext) {
  const int ended = RunPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    PresetSupplierAndHandler(d);
    d.Choose(IDC_BILL_PAYMENT, wire::PAY_ON_ACCOUNT);
    d.SetText(IDC_BILL_SUMMARY, "三月进货");
    ChooseArea(d, "二号库");
    LookUpGoods(driver, d, kSwitchPath);
    SetQuantity(d, 10);
    d.SetText(IDC_BILL_MONEY, "45.5");
    d.SetText(IDC_BILL_REMARK, "样品");
    d.Click(IDC_BILL_ADD);
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 6), "45.50");
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 5), "4.55");
    EXPECT_EQ(d.Text(IDC_BILL_MONEY), "0.00");  // the row editors cleared
    d.Click(IDC_BILL_SAVE);
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
    EXPECT_EQ(d.Text(IDC_BILL_PARTY), "");
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "");
    EXPECT_EQ(d.Text(IDC_BILL_SUMMARY), "");
    EXPECT_EQ(d.Text(IDC_BILL_TOTAL), "");
    EXPECT_EQ(d.Text(IDC_BILL_PAYMENT), "记帐");
    EXPECT_EQ(d.Text(IDC_BILL_AREA), "二号库");
    d.Click(IDC_BILL_SAVE);  // the next bill asks for its party first
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(ended, ui::IDOK);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8("请选择采购来源！")});
  const std::vector<_SAS_BILLROWREC> rows = PendingBills(wire::BT_PURCHASE);
  ASSERT_EQ(rows.size(), 1u);
  const _SAS_BILLROWREC& r = rows[0];
  EXPECT_EQ(r.BillId, "24030400001001");
  EXPECT_EQ(r.BusinessType, 1);
  EXPECT_EQ(r.ActionType, 1);
  EXPECT_EQ(r.BsRlId, books.supplier);
  EXPECT_EQ(r.OpId, books.handler);
  EXPECT_EQ(r.MakerId, client.session.para.MemberId);
  EXPECT_EQ(r.MakerName, "admin");
  EXPECT_EQ(r.PaymentMode, wire::PAY_ON_ACCOUNT);
  EXPECT_EQ(r.Descript, "三月进货");
  EXPECT_EQ(r.SubId, books.area2);
  EXPECT_EQ(r.InvtId, books.goods3);
  EXPECT_EQ(r.Amount, 10);
  EXPECT_EQ(r.SumofMoney, "45.50");
  EXPECT_EQ(r.Remark, "样品");
  EXPECT_EQ(LogOfTheDay(), "[09:00:00] TS[A-11]:二号库 开关 86型 个 10 45.50 北方工厂 经办甲\n");
}

// A pending bill taken back whose rows include a red-ink row: quantity and money of that row
// in red, its unit price positive, the total net; taking the row back puts money / quantity
// into the price.
TEST_F(TradeEditorTest, RowsOfABillTakenBackShowRedNegativesAndComeBackWithTheirPrice) {
  auto row = [&](int area, const char* areaName, int goods, const char* name, const char* model, int amount,
                 const char* money) {
    _SAS_BILLROWREC r;
    r.BusinessType = wire::BT_SALES;
    r.ActionType = wire::ACT_OUT;
    r.SubId = area;
    r.AccountName = areaName;
    r.InvtId = goods;
    r.InvtName = name;
    r.InvtModel = model;
    r.InvtUnit = "盒";
    r.Amount = amount;
    r.SumofMoney = money;
    r.BsRlId = books.relation;
    r.BsRlName = "华东商贸";
    r.OpId = books.handler;
    r.OpStyle = wire::STYLE_MEMBER;
    r.OpName = "经办甲";
    r.Descript = "华东三月";
    return r;
  };
  const std::vector<_SAS_BILLROWREC> rows = {row(books.area1, "一号库", books.goods1, "螺丝钉", "M4", 20, "160.00"),
                                             row(books.area1, "一号库", books.goods2, "螺母", "M4", -3, "-10.00"),
                                             row(books.area2, "二号库", books.goods1, "螺丝钉", "M4", 6, "48.00")};
  CSalesDeliveryBillDlg dlg(nullptr, rows.front(), &rows);
  driver.OnNext<CSalesDeliveryBillDlg>([&](DialogAt<CSalesDeliveryBillDlg>& d) {
    auto* list = d.Get<clientui::CListCtrlEx>(IDC_BILL_ROWS);
    ui::COLORREF color = 0;
    EXPECT_TRUE(list->GetCellTextColor(4, 1, color) && color == ui::RGB(255, 0, 0));
    EXPECT_TRUE(list->GetCellTextColor(6, 1, color) && color == ui::RGB(255, 0, 0));
    EXPECT_FALSE(list->GetCellTextColor(5, 1, color));
    EXPECT_FALSE(list->GetCellTextColor(4, 0, color));
    EXPECT_TRUE(list->GetCellBkColor(0, 0, color) && color == ui::RGB(250, 245, 210));
    EXPECT_TRUE(list->GetCellBkColor(7, 1, color) && color == ui::RGB(252, 255, 230));
    EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 1, 5), "3.33");
    EXPECT_EQ(d.Text(IDC_BILL_TOTAL), "198.00");
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "经办甲");
    d.SaveScreenshot("sales_delivery_bill_dlg");

    d.DoubleClickRow(IDC_BILL_ROWS, 2);
    EXPECT_EQ(d.Text(IDC_BILL_AREA), "二号库");
    EXPECT_EQ(d.Text(IDC_BILL_QUANTITY), "6");
    EXPECT_EQ(d.Text(IDC_BILL_PRICE), "8.00");
    EXPECT_EQ(d.Text(IDC_BILL_MONEY), "48.00");
    EXPECT_EQ(d->CurrentGoodsId(), books.goods1);
    EXPECT_EQ(d.Text(IDC_BILL_TOTAL), "150.00");
    d.Click(IDC_BILL_SAVE);  // the two rows left, as a new bill; the box is not ticked
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 0);
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  const std::vector<_SAS_BILLROWREC> saved = PendingBills(wire::BT_SALES);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].Amount, -3);
  EXPECT_EQ(saved[1].SumofMoney, "-10.00");
  EXPECT_EQ(saved[1].OpId, books.handler);
}

// A supplier made while the user picked the party was not offered: notice 120 reached no id
// picker. The open popup reloads on it, with the branches the user opened and the entry they
// picked, which "确定" then takes.
TEST_F(TradeEditorTest, ThePartyPickerReloadsOn120AndKeepsTheUsersPlaceAndPick) {
  RunPurchase([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& p) {
      ASSERT_TRUE(p.SelectPath({"分类目录", "华东客户", "华东商贸"}));
      ASSERT_NE(server.make().AddRelation("新来商号"), 0);
      ui::DeliverNotice(wire::NOTICE_BSRL);
      EXPECT_NE(p.Dump().find("新来商号"), std::string::npos) << p.Dump();
      EXPECT_FALSE(p.IsCollapsed());
      EXPECT_TRUE(p.HasSelection());
      p.Act(p.HasSelection() ? selectlib::testing::Press::Ok : selectlib::testing::Press::Cancel);
    });
    d.Get<selectlib::CSelectIdCtrl>(IDC_BILL_PARTY)->showPopup();
    EXPECT_EQ(d.Text(IDC_BILL_PARTY), "华东商贸");
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::bills
