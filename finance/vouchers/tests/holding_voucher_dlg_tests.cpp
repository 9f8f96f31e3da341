// The twelve fixed-asset and deferred-item voucher dialogs against the real server, on the
// standard books (the truck, 1 piece worth 3600.00, and the rent, 1200.00, both kept by
// 经办甲): each dialog is walked from empty to a voucher, Generate pressed after every step,
// so its messages show in its own check order with the caller's lines untouched, and the
// voucher it finally makes is compared line by line.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

#include "asset_goods_test_support.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/holding_voucher_dlg.h"
#include "finance/vouchers/holding_voucher_kinds.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "selectlib/select_id_ctrl.h"
#include "selectlib/testing/popup_driver.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using agtest::OpenVoucher;
using agtest::Row;
using holding::IDC_AMOUNT;
using holding::IDC_ASSET_ITEM;
using holding::IDC_COUNTERPARTY;
using holding::IDC_CURRENT_QUANTITY;
using holding::IDC_CURRENT_VALUE;
using holding::IDC_DEFERRED_ITEM;
using holding::IDC_METHOD;
using holding::IDC_OWNER;
using holding::IDC_RECEIVER;
using holding::IDC_SETTLE_ACCOUNT;
using holding::IDC_SETTLE_LEDGER;
using ui::testing::App;
using ui::testing::DialogDriver;

constexpr int kDebit = wire::ACTION_DEBIT;
constexpr int kCredit = wire::ACTION_CREDIT;

class HoldingVoucherDlgTest : public ::testing::Test {
 protected:
  HoldingVoucherDlgTest() : installed(books.session(), "Quorvel") { RegisterVoucherDialogs(); }

  const velk::testing::StandardBooks& b() const { return books.ids(); }

  // The records the dialogs are given, as their pickers report them.
  void Owner(OpenVoucher& v, int member, int style, const char* name, int picker = IDC_OWNER) {
    agtest::Preset(v, picker, selectlib::IDTYPE_MEMBER, member, style, name);
  }
  void Handler(OpenVoucher& v, int picker = IDC_OWNER) { Owner(v, b().handler, 33, "经办甲", picker); }
  void Clerk(OpenVoucher& v) { Owner(v, b().clerk, 32, "制单乙"); }
  void Keeper(OpenVoucher& v, int picker = IDC_OWNER) { Owner(v, b().keeper, 33, "保管丙", picker); }
  void Counterparty(OpenVoucher& v, int relation, const char* name) {
    agtest::Preset(v, IDC_COUNTERPARTY, selectlib::IDTYPE_BSRELATION, relation, 32, name);
  }
  void Supplier(OpenVoucher& v) { Counterparty(v, b().supplier, "北方工厂"); }
  void Customer(OpenVoucher& v) { Counterparty(v, b().relation, "华东商贸"); }

  // Line rows of the dialogs' tables.
  Row Truck(int tab, int line, int member, int style, const char* name, int side, int qty, const char* money) {
    return {.tab = tab,
            .line = line,
            .ledger = 1601,
            .ledgerName = "固定资产",
            .sub = b().truck,
            .subName = "货车",
            .member = member,
            .memberStyle = style,
            .memberName = name,
            .side = side,
            .quantity = qty,
            .money = money,
            .flag = wire::VFLAG_ASSET};
  }
  Row Rent(int tab, int line, int member, int style, const char* name, int side, const char* money) {
    return {.tab = tab,
            .line = line,
            .ledger = 1472,
            .ledgerName = "待摊项目",
            .sub = b().rent,
            .subName = "预付房租",
            .member = member,
            .memberStyle = style,
            .memberName = name,
            .side = side,
            .money = money,
            .flag = wire::VFLAG_DEFERRED};
  }
  static Row Plain(int tab, int line, int ledger, const char* ledgerName, int side, const char* money) {
    return {.tab = tab, .line = line, .ledger = ledger, .ledgerName = ledgerName, .side = side, .money = money};
  }
  static Row WithRelation(Row row, int relation, const char* name) {
    row.relation = relation;
    row.relationName = name;
    return row;
  }
  static Row WithSub(Row row, int sub, const char* name) {
    row.sub = sub;
    row.subName = name;
    return row;
  }

  QApplication* app = App();  // before the driver, whose polling needs it
  testing::FinanceBooks books;
  clientui::testing::InstalledProgram installed;
  DialogDriver driver;
};

// One step of a walk: what the user does, then Generate; the message it must show, or ""
// for the last step, after which the dialog has ended with IDOK.
struct Step {
  std::function<void(OpenVoucher&)> fill;
  QString refusal;
};

struct Walk {
  int command;
  std::vector<Step> steps;
  std::string summary;
  std::vector<Row> lines;
};

// Pins the checks of every dialog, in their order and with their messages, and the voucher
// each makes: a check out of order, a message mistyped, a line on the wrong side or ledger,
// a missing flag or a lost member or relation shows here.
TEST_F(HoldingVoucherDlgTest, EveryDialogRefusesInItsOrderThenMakesItsVoucher) {
  auto item = [](int id) { return [id](OpenVoucher& v) { v.Choose(id, 0); }; };
  auto type = [](int id, const char* text) { return [id, text](OpenVoucher& v) { v.SetText(id, text); }; };
  const int handler = b().handler, clerk = b().clerk, keeper = b().keeper;
  const int supplier = b().supplier, customer = b().relation;

  const std::vector<Walk> walks = {
      {ID_FIXED_ASSET_BUY,
       {{{}, "请选择固定资产归属使用企业部门或成员！"},
        {[&](OpenVoucher& v) { Clerk(v); }, "请选择购置的资产项目！"},
        {item(IDC_ASSET_ITEM), "请选择购置来源！"},
        {[&](OpenVoucher& v) { Supplier(v); }, "购置数量不能为零！"},
        {type(IDC_CURRENT_QUANTITY, "4"), "购置金额不能为零！"},
        {[](OpenVoucher& v) {
           v.Type(IDC_CURRENT_VALUE, "12.5");
           agtest::LeaveField(v.Get<QWidget>(IDC_CURRENT_VALUE));
           EXPECT_EQ(v.Text(IDC_AMOUNT), "50.00");
           EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "12.50");
         },
         "请选择核算或支付帐户！"},
        {[](OpenVoucher& v) {
           v.Choose(IDC_METHOD, 1);
           EXPECT_EQ(v.Text(IDC_SETTLE_LEDGER), "银行存款");
           v.Choose(IDC_SETTLE_ACCOUNT, "基本户");
         },
         ""}},
       "固定资产购置",
       {WithRelation(Truck(1, 1, clerk, 32, "制单乙", kDebit, 4, "50.00"), supplier, "北方工厂"),
        WithRelation(WithSub(Plain(1, 2, 1002, "银行存款", kCredit, "50.00"), b().bank, "基本户"), supplier,
                     "北方工厂")}},
      {ID_FIXED_ASSET_ALLOC,
       {{{}, "请选择调拨的资产项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_ASSET_ITEM, 0);
           EXPECT_EQ(v.Text(IDC_CURRENT_QUANTITY), "1");
           EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "3600.00");
         },
         "调拨数量必须大于零！"},
        // More than the holding is refused only once the receiver is chosen.
        {type(holding::IDC_ALLOC_QUANTITY, "2"), "请选择调拨接收方！"},
        {[&](OpenVoucher& v) { Keeper(v, IDC_RECEIVER); }, "调拨数量不能大于当前数量！"},
        {type(holding::IDC_ALLOC_QUANTITY, "1"), ""}},
       "固定资产调拨",
       {Truck(1, 1, handler, 33, "经办甲", kCredit, 1, "3600.00"),
        Truck(1, 2, keeper, 33, "保管丙", kDebit, 1, "3600.00")}},
      {ID_FIXED_ASSET_HANDLE,
       {{{}, "请选择处置转让的资产项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_ASSET_ITEM, 0);
         },
         "处置数量必须大于零！"},
        {type(holding::IDC_HANDLE_QUANTITY, "2"), "处置数量不能大于当前数量！"},
        {[](OpenVoucher& v) {
           v.SetText(holding::IDC_HANDLE_QUANTITY, "1");
           v.SetText(IDC_AMOUNT, "5000.00");
         },
         "请选择接收单位！"},
        {[&](OpenVoucher& v) { Customer(v); }, "请选择收款或核算帐户！"},
        {[](OpenVoucher& v) {
           v.Choose(IDC_METHOD, 0);
           EXPECT_EQ(v.Text(IDC_SETTLE_LEDGER), "现金");
           v.Choose(IDC_SETTLE_ACCOUNT, "现金柜");
         },
         ""}},
       "固定资产处置与转让",
       {WithRelation(Plain(1, 1, 6301, "营业外收入", kCredit, "5000.00"), customer, "华东商贸"),
        WithRelation(WithSub(Plain(1, 2, 1001, "现金", kDebit, "5000.00"), b().cash, "现金柜"), customer, "华东商贸"),
        Truck(2, 1, handler, 33, "经办甲", kCredit, 1, "3600.00"), Plain(2, 2, 6711, "营业外支出", kDebit, "3600.00")}},
      {ID_FIXED_ASSET_RENEW,
       {{{}, "请选择改造更新的资产项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_ASSET_ITEM, 0);
         },
         "请选择支付对象！"},
        {[&](OpenVoucher& v) { Supplier(v); }, "更新改造支出金额不能为零！"},
        {type(IDC_AMOUNT, "800"), "请选择核算或支付帐户！"},
        // Booked as an other payable: 1136 holds the payee alone, already chosen.
        {[](OpenVoucher& v) {
           v.Choose(IDC_METHOD, 2);
           EXPECT_EQ(v.Text(IDC_SETTLE_LEDGER), "其他应付款");
           EXPECT_EQ(v.Text(IDC_SETTLE_ACCOUNT), "北方工厂");
         },
         ""}},
       "固定资产改造更新",
       {WithRelation(Truck(1, 1, handler, 33, "经办甲", kDebit, 0, "800.00"), supplier, "北方工厂"),
        WithRelation(Plain(1, 2, 2241, "其他应付款", kCredit, "800.00"), supplier, "北方工厂")}},
      {ID_FIXED_ASSET_LOSS,
       {{{}, "请选择减少或损失的资产项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_ASSET_ITEM, 0);
         },
         "减少或损失数量必须大于零！"},
        {type(holding::IDC_LOSS_QUANTITY, "2"), "减少或损失数量不能大于当前数量！"},
        {type(holding::IDC_LOSS_QUANTITY, "1"), ""}},
       "固定资产减少或损失",
       {Truck(1, 1, handler, 33, "经办甲", kCredit, 1, "3600.00"), Plain(1, 2, 6711, "营业外支出", kDebit, "3600.00")}},
      {ID_FIXED_ASSET_PRECIATE,
       {{{}, "请选择需要折旧的资产项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_ASSET_ITEM, 0);
         },
         "折旧金额不能为零！"},
        {type(IDC_AMOUNT, "3600.01"), "折旧额不能大于当前固定资产价值！"},
        {type(IDC_AMOUNT, "90"), ""}},
       "固定资产折旧",
       {Truck(1, 1, handler, 33, "经办甲", kCredit, 0, "90.00"),
        {.tab = 1,
         .line = 2,
         .ledger = 6601,
         .ledgerName = "经营管理费用",
         .sub = 20000001,
         .subName = "固定资产折旧",
         .member = handler,
         .memberStyle = 33,
         .memberName = "经办甲",
         .side = kDebit,
         .money = "90.00"}}},
      {ID_FIXED_ASSET_PROFIT,
       {{{}, "请选择增加或盘盈资产的归属！"},
        {[&](OpenVoucher& v) { Keeper(v); }, "请选择增加或盘盈的资产项目！"},
        {item(IDC_ASSET_ITEM), "增加或盘盈数量不能为零！"},
        {type(IDC_CURRENT_QUANTITY, "4"), "核定金额不能为零！"},
        {[](OpenVoucher& v) {
           v.Type(IDC_AMOUNT, "3000");
           agtest::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
           EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "750.00");
         },
         ""}},
       "固定资产增加或盘盈",
       {Truck(1, 1, keeper, 33, "保管丙", kDebit, 4, "3000.00"), Plain(1, 2, 6301, "营业外收入", kCredit, "3000.00")}},
      {ID_DEFERRED_BUY,
       {{{}, "请选择待摊项目的管理归属！"},
        {[&](OpenVoucher& v) { Clerk(v); }, "请选择产生的待摊项目！"},
        {item(IDC_DEFERRED_ITEM), "请选择支付对象！"},
        {[&](OpenVoucher& v) { Supplier(v); }, "发生金额不能为零！"},
        {type(IDC_AMOUNT, "600"), "请选择核算或支付帐户！"},
        {[](OpenVoucher& v) {
           v.Choose(IDC_METHOD, 0);
           v.Choose(IDC_SETTLE_ACCOUNT, 0);
         },
         ""}},
       "产生待摊项目",
       {WithRelation(Rent(1, 1, clerk, 32, "制单乙", kDebit, "600.00"), supplier, "北方工厂"),
        WithRelation(WithSub(Plain(1, 2, 1001, "现金", kCredit, "600.00"), b().cash, "现金柜"), supplier, "北方工厂")}},
      {ID_DEFERRED_PROFIT,
       {{{}, "请选择盘盈的待摊项目！"},
        {item(IDC_DEFERRED_ITEM), "请选择增加或盘盈待摊项目的归属！"},
        {[&](OpenVoucher& v) { Keeper(v); }, "核定价值必须大于零！"},
        {type(IDC_AMOUNT, "-5"), "核定价值必须大于零！"},
        {type(IDC_AMOUNT, "250"), ""}},
       "待摊项目增加与盘盈",
       {Rent(1, 1, keeper, 33, "保管丙", kDebit, "250.00"), Plain(1, 2, 6301, "营业外收入", kCredit, "250.00")}},
      {ID_DEFERRED_AMORTIZE,
       {{{}, "请选择需要摊销的待摊项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_DEFERRED_ITEM, 0);
           EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "1200.00");
         },
         "摊销金额不能为零！"},
        // One cent above the item's value is refused; the whole value passes.
        {type(IDC_AMOUNT, "1200.01"), "摊销额不能大于当前待摊项目价值！"},
        {type(IDC_AMOUNT, "1200.00"), ""}},
       "待摊项目手工摊销",
       {Rent(1, 1, handler, 33, "经办甲", kCredit, "1200.00"),
        {.tab = 1,
         .line = 2,
         .ledger = 6601,
         .ledgerName = "经营管理费用",
         .sub = 20000002,
         .subName = "待摊摊销",
         .member = handler,
         .memberStyle = 33,
         .memberName = "经办甲",
         .side = kDebit,
         .money = "1200.00"}}},
      {ID_DEFERRED_HANDLE,
       {{{}, "请选择处置转让的待摊项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_DEFERRED_ITEM, 0);
         },
         "请选择接收单位！"},
        {[&](OpenVoucher& v) { Customer(v); }, "请选择收款或核算帐户！"},
        {[](OpenVoucher& v) {
           v.SetText(IDC_AMOUNT, "1500");
           v.Choose(IDC_METHOD, 2);
           EXPECT_EQ(v.Text(IDC_SETTLE_LEDGER), "其他应收款");
         },
         ""}},
       "待摊项目处置与转让",
       {WithRelation(Plain(1, 1, 6301, "营业外收入", kCredit, "1500.00"), customer, "华东商贸"),
        WithRelation(Plain(1, 2, 1221, "其他应收款", kDebit, "1500.00"), customer, "华东商贸"),
        Rent(2, 1, handler, 33, "经办甲", kCredit, "1200.00"), Plain(2, 2, 6711, "营业外支出", kDebit, "1200.00")}},
      {ID_DEFERRED_LOSS,
       {{{}, "请选择损失的待摊项目！"},
        {[&](OpenVoucher& v) {
           Handler(v);
           v.Choose(IDC_DEFERRED_ITEM, 0);
         },
         "损失价值必须大于零！"},
        {type(IDC_AMOUNT, "1200.01"), "损失价值不能大于当前价值！"},
        {type(IDC_AMOUNT, "1200"), ""}},
       "待摊项目损失",
       {Rent(1, 1, handler, 33, "经办甲", kCredit, "1200.00"), Plain(1, 2, 6711, "营业外支出", kDebit, "1200.00")}},
  };

  for (const Walk& walk : walks) {
    SCOPED_TRACE(FindVoucherCommand(walk.command)->dialogClass);
    OpenVoucher v(driver, walk.command);
    for (const Step& step : walk.steps) {
      if (step.fill) step.fill(v);
      EXPECT_EQ(v.Generate(), step.refusal);
      if (!step.refusal.isEmpty()) {
        ASSERT_TRUE(v.Open());
        EXPECT_EQ(agtest::RowsOf(v.lines()), agtest::RowsOf(agtest::EarlierVoucher()));
      }
    }
    EXPECT_FALSE(v.Open());
    EXPECT_EQ(v.Result(), ui::IDOK);
    EXPECT_EQ(agtest::RowsOf(v.lines()), walk.lines);
    agtest::ExpectCommon(v.lines(), agtest::SessionCommon(books.session(), walk.summary));
  }
}

// The book value of a part leaving a holding of 3 worth 100.00: 1 gives 33.33, 2 gives
// 66.67 (rounded, not cut), the whole exactly 100.00 — in the disposal, the allocation and
// the loss alike.
TEST_F(HoldingVoucherDlgTest, APartOfAHoldingLeavesAtItsRoundedBookValue) {
  agtest::PostHoldingPurchase(books, wire::LEDGER_FIXED_ASSET, b().truck, b().clerk, 3, 100.00);
  struct Case {
    int command;
    int quantityId;
    const char* quantity;
    const char* money;
  };
  const std::vector<Case> cases = {{ID_FIXED_ASSET_HANDLE, holding::IDC_HANDLE_QUANTITY, "1", "33.33"},
                                   {ID_FIXED_ASSET_HANDLE, holding::IDC_HANDLE_QUANTITY, "2", "66.67"},
                                   {ID_FIXED_ASSET_ALLOC, holding::IDC_ALLOC_QUANTITY, "2", "66.67"},
                                   {ID_FIXED_ASSET_LOSS, holding::IDC_LOSS_QUANTITY, "1", "33.33"},
                                   {ID_FIXED_ASSET_LOSS, holding::IDC_LOSS_QUANTITY, "3", "100.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " quantity " + c.quantity);
    OpenVoucher v(driver, c.command);
    Owner(v, b().clerk, 32, "制单乙");
    v.Choose(IDC_ASSET_ITEM, "货车");
    v.SetText(c.quantityId, c.quantity);
    if (v.Has(IDC_RECEIVER)) Keeper(v, IDC_RECEIVER);
    if (v.Has(IDC_COUNTERPARTY)) {
      Customer(v);
      v.Choose(IDC_METHOD, 2);
    }
    EXPECT_EQ(v.Generate(), "");
    ASSERT_FALSE(v.lines().empty());
    for (const Row& row : agtest::RowsOf(v.lines())) {
      if (row.ledger == wire::LEDGER_FIXED_ASSET || row.ledger == wire::LEDGER_NONOP_EXPENSE) {
        EXPECT_EQ(row.money, c.money);
      }
    }
  }
}

// The owner picker of the disposal dialog, chosen in its popup as a user does: the combo
// fills with that owner's assets, none chosen, and choosing one shows its holding. A new
// owner empties the combo and the shown holding but keeps what was typed.
TEST_F(HoldingVoucherDlgTest, ANewOwnerRefillsTheAssetsAndKeepsWhatWasTyped) {
  agtest::PostHoldingPurchase(books, wire::LEDGER_FIXED_ASSET, b().truck, b().clerk, 3, 100.00);
  OpenVoucher v(driver, ID_FIXED_ASSET_HANDLE);
  selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "销售部", "经办甲"});
  v.Get<QComboBox>(IDC_OWNER)->showPopup();
  ASSERT_TRUE(driver.AllDone());
  auto* assets = v.Get<QComboBox>(IDC_ASSET_ITEM);
  EXPECT_EQ(assets->count(), 1);
  EXPECT_EQ(assets->currentIndex(), -1);
  v.Choose(IDC_ASSET_ITEM, 0);
  EXPECT_EQ(v.Text(IDC_CURRENT_QUANTITY), "1");
  EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "3600.00");
  v.SetText(holding::IDC_HANDLE_QUANTITY, "1");
  v.SetText(IDC_AMOUNT, "10.00");

  selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "销售部", "制单乙"});
  v.Get<QComboBox>(IDC_OWNER)->showPopup();
  ASSERT_TRUE(driver.AllDone());
  EXPECT_EQ(assets->count(), 1);
  EXPECT_EQ(assets->currentIndex(), -1);
  EXPECT_EQ(v.Text(IDC_CURRENT_QUANTITY), "");
  EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "");
  EXPECT_EQ(v.Text(holding::IDC_HANDLE_QUANTITY), "1");
  EXPECT_EQ(v.Text(IDC_AMOUNT), "10.00");
  EXPECT_EQ(v.Generate(), "请选择处置转让的资产项目！");
}

// A new counterparty reloads the settlement accounts of the chosen method, so an account
// chosen before is gone and Generate asks for one again; the method "记入其他应收款" shows
// the new counterparty alone, chosen.
TEST_F(HoldingVoucherDlgTest, ANewCounterpartyDropsTheChosenSettlementAccount) {
  OpenVoucher v(driver, ID_FIXED_ASSET_HANDLE);
  Handler(v);
  v.Choose(IDC_ASSET_ITEM, 0);
  v.SetText(holding::IDC_HANDLE_QUANTITY, "1");
  Customer(v);
  v.Choose(IDC_METHOD, 0);
  auto* accounts = v.Get<QComboBox>(IDC_SETTLE_ACCOUNT);
  EXPECT_EQ(accounts->count(), 1);
  EXPECT_EQ(accounts->currentIndex(), -1);
  v.Choose(IDC_SETTLE_ACCOUNT, 0);
  Supplier(v);
  EXPECT_EQ(accounts->currentIndex(), -1);
  EXPECT_EQ(v.Generate(), "请选择收款或核算帐户！");
  v.Choose(IDC_METHOD, 2);
  EXPECT_EQ(accounts->count(), 1);
  EXPECT_EQ(v.Text(IDC_SETTLE_ACCOUNT), "北方工厂");
  Customer(v);
  EXPECT_EQ(v.Text(IDC_SETTLE_ACCOUNT), "华东商贸");
}

// The purchase keeps quantity, unit price and amount together only where it can: an amount
// typed with quantity 0 leaves the unit price as it was; a negative amount passes and is
// booked as typed.
TEST_F(HoldingVoucherDlgTest, ThePurchaseLeavesTheUnitPriceAloneWithoutAQuantity) {
  OpenVoucher v(driver, ID_FIXED_ASSET_BUY);
  v.SetText(IDC_CURRENT_VALUE, "7.00");
  v.Type(IDC_AMOUNT, "100");
  agtest::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
  EXPECT_EQ(v.Text(IDC_AMOUNT), "100.00");
  EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "7.00");

  Clerk(v);
  v.Choose(IDC_ASSET_ITEM, 0);
  Supplier(v);
  v.SetText(IDC_CURRENT_QUANTITY, "1");
  v.SetText(IDC_AMOUNT, "-100.00");
  v.Choose(IDC_METHOD, 2);
  EXPECT_EQ(v.Generate(), "");
  ASSERT_EQ(v.lines().size(), 2u);
  EXPECT_EQ(agtest::RowsOf(v.lines())[0].money, "-100.00");
  EXPECT_EQ(agtest::RowsOf(v.lines())[1].money, "-100.00");
}

// The purchase's unit price shows the amount's quotient rounded to the cent (10.00 for 3:
// 3.33); the focus passing through it set the amount to 3 x 3.33 = 9.99, and the asset was
// booked at 9.99 without a word. A field left unchanged changes nothing; a unit price typed
// still sets the amount.
TEST_F(HoldingVoucherDlgTest, AUnitPriceTheFocusOnlyPassedThroughLeavesTheAmountAsTyped) {
  OpenVoucher v(driver, ID_FIXED_ASSET_BUY);
  Clerk(v);
  v.Choose(IDC_ASSET_ITEM, 0);
  Supplier(v);
  v.Type(IDC_CURRENT_QUANTITY, "3");
  v.Type(IDC_AMOUNT, "10");
  agtest::LeaveField(v.Get<QWidget>(IDC_AMOUNT));
  EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "3.33");
  for (int field : {IDC_CURRENT_VALUE, IDC_AMOUNT, IDC_CURRENT_VALUE}) agtest::LeaveField(v.Get<QWidget>(field));
  EXPECT_EQ(v.Text(IDC_AMOUNT), "10.00");
  EXPECT_EQ(v.Text(IDC_CURRENT_VALUE), "3.33");
  v.Choose(IDC_METHOD, 2);
  EXPECT_EQ(v.Generate(), "");
  ASSERT_EQ(v.lines().size(), 2u);
  EXPECT_EQ(agtest::RowsOf(v.lines())[0].money, "10.00");
}

// Leaving without Generate never touches the caller's lines: Cancel, Esc and Enter (which,
// as in every voucher dialog of this kind, ends the dialog with IDOK) alike.
TEST_F(HoldingVoucherDlgTest, CancelEscapeAndEnterLeaveTheCallersLines) {
  struct Case {
    const char* way;
    std::function<void(OpenVoucher&)> leave;
    int result;
  };
  const std::vector<Case> cases = {{"cancel", [](OpenVoucher& v) { v.Click(ui::IDCANCEL); }, ui::IDCANCEL},
                                   {"escape", [](OpenVoucher& v) { v.PressEscape(IDC_AMOUNT); }, ui::IDCANCEL},
                                   {"enter", [](OpenVoucher& v) { v.PressEnter(IDC_AMOUNT); }, ui::IDOK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    OpenVoucher v(driver, ID_DEFERRED_LOSS);
    Handler(v);
    v.Choose(IDC_DEFERRED_ITEM, 0);
    v.SetText(IDC_AMOUNT, "100");
    c.leave(v);
    EXPECT_FALSE(v.Open());
    EXPECT_EQ(v.Result(), c.result);
    EXPECT_EQ(agtest::RowsOf(v.lines()), agtest::RowsOf(agtest::EarlierVoucher()));
  }
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// Each of the twelve start modes opens its own dialog at once (the one registered under its
// command, with that command's caption), and a Cancel there closes the make-voucher dialog
// too, the caller's nothing changed.
TEST_F(HoldingVoucherDlgTest, EveryStartModeOpensItsDialogAndACancelEndsBoth) {
  int modes = 0;
  for (const VoucherCommand& command : VoucherCommands()) {
    if (command.startMode == nullptr) continue;
    SCOPED_TRACE(command.startMode);
    ++modes;
    driver.OnNext<CHoldingVoucherDlg>([&](ui::testing::DialogAt<CHoldingVoucherDlg>& d) {
      EXPECT_EQ(d->kind().commandId, command.id);
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8(command.caption));
      d.Click(ui::IDCANCEL);
    });
    CMakeVoucherDlg make(nullptr, nullptr, command.startMode);
    make.DoModal();
    EXPECT_TRUE(driver.AllDone());
    EXPECT_FALSE(make.isVisible());
  }
  EXPECT_EQ(modes, 12);
}

// The filled disposal dialog, as the user sees it before Generate.
TEST_F(HoldingVoucherDlgTest, AFilledDisposalDialogIsPictured) {
  OpenVoucher v(driver, ID_FIXED_ASSET_HANDLE);
  Handler(v);
  v.Choose(IDC_ASSET_ITEM, 0);
  v.SetText(holding::IDC_HANDLE_QUANTITY, "1");
  v.SetText(IDC_AMOUNT, "5000.00");
  Customer(v);
  v.Choose(IDC_METHOD, 1);
  v.Choose(IDC_SETTLE_ACCOUNT, 0);
  EXPECT_FALSE(v.SaveScreenshot("fixed_asset_handle_voucher_dlg").isEmpty());
  EXPECT_EQ(v.Text(IDC_SETTLE_ACCOUNT), "基本户");
}

}  // namespace
}  // namespace velk::finance
