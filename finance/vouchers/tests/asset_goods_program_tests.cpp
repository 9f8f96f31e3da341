// The asset, deferred-item and goods vouchers made in quorvel as a user makes them — the
// program's real start-up in-process, the make-voucher dialog opened from the frame's menu
// (or by a register's button in its start mode), a sub-dialog filled, the voucher posted
// with "记帐" — and the server's figures afterwards: holdings (50161, 50162), stock per
// storage area on 1405 and the partner's consigned goods on 1261 (50583), and the bills the
// vouchers booked gone from the pending list (32181).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "asset_goods_test_support.h"
#include "clientnet/account_requests.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/money_text.h"
#include "clientnet/stock_requests.h"
#include "finance/shell/fixed_asset_dlg.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/quorvel_startup.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/quorvel_run.h"
#include "finance/vouchers/deferred_amortize_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_alloc_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_buy_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_handle_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_loss_voucher_dlg.h"
#include "finance/vouchers/fixed_asset_preciate_voucher_dlg.h"
#include "finance/vouchers/goods_alloc_voucher_dlg.h"
#include "finance/vouchers/goods_consign_voucher_dlg.h"
#include "finance/vouchers/goods_profit_loss_voucher_dlg.h"
#include "finance/vouchers/voucher_dialogs.h"
#include "selectlib/select_id_ctrl.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/books_builder.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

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
using testing::QuorvelRun;
using testing::TriggerCommand;
using ui::testing::Controls;
using ui::testing::DialogAt;
using velk::testing::BillLine;

constexpr int kIn = wire::ACT_IN, kOut = wire::ACT_OUT;
constexpr int kMember = selectlib::IDTYPE_MEMBER, kRelation = selectlib::IDTYPE_BSRELATION;

class AssetGoodsProgramTest : public ::testing::Test {
 protected:
  AssetGoodsProgramTest() {
    RegisterShellDialogs();
    RegisterVoucherDialogs();
  }

  const velk::testing::StandardBooks& b() const { return books.ids(); }

  // Runs the sub-dialog of each command in turn from one make-voucher dialog opened by the
  // frame's menu, posting each voucher; the sub-dialogs' steps are queued after this one.
  void PostFromMenu(QuorvelRun& quorvel, const std::vector<int>& commands) {
    quorvel.driver().OnNext<CMakeVoucherDlg>([&, commands](DialogAt<CMakeVoucherDlg>& d) {
      for (int command : commands) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(TriggerCommand(d.root(), command));
        ASSERT_FALSE(d->Lines().empty());
        d.Click(IDC_POST_VOUCHER);
        EXPECT_EQ(quorvel.Messages().Texts().back(), kPostedText);
        EXPECT_TRUE(d->Lines().empty());
      }
      d.PressEscape();
    });
  }
  void RunFrameCommand(QuorvelRun& quorvel, int command) {
    EXPECT_EQ(quorvel.Run([command](CMainFrame& frame) { frame.RunCommand(command); }), 0);
    EXPECT_TRUE(quorvel.driver().AllDone()) << quorvel.driver().Pending().join(", ").toStdString();
    books.SignIn();
  }

  // A sub-dialog step: fill, then Generate.
  template <class Dlg>
  void Fill(QuorvelRun& quorvel, std::function<void(DialogAt<Dlg>&)> fill) {
    quorvel.driver().OnNext<Dlg>([fill](DialogAt<Dlg>& d) {
      fill(d);
      d.Click(1110);
      EXPECT_FALSE(d->isVisible()) << "Generate refused";
    });
  }
  // The bill-selection step: the whole bill of the first listed line.
  void TakeFirstBill(QuorvelRun& quorvel) {
    quorvel.driver().OnNext<CSelectBillDlg>([](DialogAt<CSelectBillDlg>& d) { d.DoubleClickRow(IDC_BILL_LIST, 0); });
  }

  // Every holding of the ledger as "owner item quantity value".
  std::vector<std::string> Holdings(int ledger) {
    std::vector<std::string> out;
    if (ledger == wire::LEDGER_FIXED_ASSET) {
      std::vector<clientnet::_FIXEDASSETREC> assets;
      EXPECT_GE(clientnet::RequestAssetList(books.session().para, "CUR", 1, 0, 0, &assets).status, 0);
      for (const auto& a : assets)
        out.push_back(a.MemberName + " " + a.AccountName + " " + std::to_string(a.Amount) + " " +
                      clientnet::MoneyText(a.SumofMoney));
    } else {
      std::vector<clientnet::_DEFERREDITEMREC> items;
      EXPECT_GE(clientnet::RequestDeferredList(books.session().para, "CUR", 1, 0, 0, &items).status, 0);
      for (const auto& i : items)
        out.push_back(i.MemberName + " " + i.AccountName + " " + clientnet::MoneyText(i.SumofMoney));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The closing quantity and money of one key on the financial date (50583).
  std::string Balance(int ledger, int sub, int relation, int goods) {
    clientnet::_FINSHEETLINE line;
    line.CountDate = books.session().finDate;
    line.LedgerId = ledger;
    line.SubId = sub;
    line.BsRelationId = relation;
    line.InventoryId = goods;
    EXPECT_GE(clientnet::RequestFinSheetLatest(books.session().para, "CUR", &line).status, 0);
    return std::to_string(line.CloseAmount) + " " + clientnet::MoneyText(line.CloseSum);
  }

  int PendingLines(int billType) {
    std::vector<clientnet::_SAS_STOCKBILLREC> lines;
    EXPECT_GE(clientnet::RequestStockBillDetail(books.session().para, "CUR", billType, &lines).status, 0);
    return static_cast<int>(lines.size());
  }

  std::vector<std::string> Bill(int type, std::vector<wire::BillMakeRow> rows, int relation = 0) {
    return books.make().MakeAndVerifyBill(
        {.type = type, .relation = relation, .handler = b().handler, .rows = std::move(rows)}, b().keeper);
  }

  QApplication* app = ui::testing::App();
  testing::FinanceBooks books;
};

// Purchase, allocation, disposal and depreciation of the truck and the amortisation of the
// rent, each posted from the make-voucher dialog's menu, move the holdings as their lines
// say: 2 trucks bought by 制单乙 for 3000.00, one of them given to 保管丙 at 1500.00 and
// written down by 100.00 there, 经办甲's truck sold whole (its holding leaves the list),
// 100.00 of the rent written off.
TEST_F(AssetGoodsProgramTest, AssetAndDeferredVouchersPostedFromTheMenuMoveTheHoldings) {
  QuorvelRun quorvel(books);
  const auto& ids = b();
  PostFromMenu(quorvel, {ID_FIXED_ASSET_BUY, ID_FIXED_ASSET_ALLOC, ID_FIXED_ASSET_HANDLE, ID_FIXED_ASSET_PRECIATE,
                         ID_DEFERRED_AMORTIZE});
  Fill<CFixedAssetBuyVoucherDlg>(quorvel, [&](auto& d) {
    agtest::Preset(d, IDC_OWNER, kMember, ids.clerk, 32, "制单乙");
    d.Choose(IDC_ASSET_ITEM, "货车");
    agtest::Preset(d, IDC_COUNTERPARTY, kRelation, ids.supplier, 32, "北方工厂");
    d.SetText(IDC_CURRENT_QUANTITY, "2");
    d.Type(IDC_CURRENT_VALUE, "1500");
    agtest::LeaveField(d.template Get<QWidget>(IDC_CURRENT_VALUE));
    d.Choose(IDC_METHOD, 1);
    d.Choose(IDC_SETTLE_ACCOUNT, "基本户");
  });
  Fill<CFixedAssetAllocVoucherDlg>(quorvel, [&](auto& d) {
    agtest::Preset(d, IDC_OWNER, kMember, ids.clerk, 32, "制单乙");
    d.Choose(IDC_ASSET_ITEM, "货车");
    d.SetText(holding::IDC_ALLOC_QUANTITY, "1");
    agtest::Preset(d, IDC_RECEIVER, kMember, ids.keeper, 33, "保管丙");
  });
  Fill<CFixedAssetHandleVoucherDlg>(quorvel, [&](auto& d) {
    agtest::Preset(d, IDC_OWNER, kMember, ids.handler, 33, "经办甲");
    d.Choose(IDC_ASSET_ITEM, "货车");
    d.SetText(holding::IDC_HANDLE_QUANTITY, "1");
    d.SetText(IDC_AMOUNT, "4000");
    agtest::Preset(d, IDC_COUNTERPARTY, kRelation, ids.relation, 32, "华东商贸");
    d.Choose(IDC_METHOD, 0);
    d.Choose(IDC_SETTLE_ACCOUNT, "现金柜");
  });
  Fill<CFixedAssetPreciateVoucherDlg>(quorvel, [&](auto& d) {
    agtest::Preset(d, IDC_OWNER, kMember, ids.keeper, 33, "保管丙");
    d.Choose(IDC_ASSET_ITEM, "货车");
    d.SetText(IDC_AMOUNT, "100");
  });
  Fill<CDeferredAmortizeVoucherDlg>(quorvel, [&](auto& d) {
    agtest::Preset(d, IDC_OWNER, kMember, ids.handler, 33, "经办甲");
    d.Choose(IDC_DEFERRED_ITEM, "预付房租");
    d.SetText(IDC_AMOUNT, "100");
  });
  RunFrameCommand(quorvel, ID_MAKE_VOUCHER);

  EXPECT_EQ(Holdings(wire::LEDGER_FIXED_ASSET),
            (std::vector<std::string>{"保管丙 货车 1 1400.00", "制单乙 货车 1 1500.00"}));
  EXPECT_EQ(Holdings(wire::LEDGER_DEFERRED), (std::vector<std::string>{"经办甲 预付房租 1100.00"}));
  EXPECT_EQ(Balance(wire::LEDGER_BANK, ids.bank, 0, 0), "0 47000.00");
  EXPECT_EQ(Balance(wire::LEDGER_CASH, ids.cash, 0, 0), "0 14000.00");
}

// The fixed-asset register's "减少或损失" button opens the make-voucher dialog in its start
// mode, which opens the loss dialog at once; the posted loss takes 经办甲's truck out, and
// the register shows the holding gone when the make-voucher dialog closes.
TEST_F(AssetGoodsProgramTest, ARegisterButtonOpensItsVoucherDialogInItsStartMode) {
  QuorvelRun quorvel(books);
  const auto& ids = b();
  quorvel.driver().OnNext<CFixedAssetDlg>([&](DialogAt<CFixedAssetDlg>& d) {
    d.template Get<QComboBox>(IDC_OWNER_PICKER)->showPopup();
    EXPECT_EQ(d.RowCount(IDC_FIXED_ASSET_LIST), 1);
    d.Click(8);  // "减少或损失"
    EXPECT_EQ(d.RowCount(IDC_FIXED_ASSET_LIST), 0);
    d.Click(ui::IDCANCEL);
  });
  selectlib::testing::ChooseInNextPopup(quorvel.driver(), {"企业成员目录", "销售部", "经办甲"});
  Fill<CFixedAssetLossVoucherDlg>(quorvel, [&](auto& d) {
    agtest::Preset(d, IDC_OWNER, kMember, ids.handler, 33, "经办甲");
    d.Choose(IDC_ASSET_ITEM, "货车");
    d.SetText(holding::IDC_LOSS_QUANTITY, "1");
  });
  quorvel.driver().OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    ASSERT_EQ(d->Lines().size(), 2u);
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(quorvel.Messages().Texts().back(), kPostedText);
    d.PressEscape();
  });
  RunFrameCommand(quorvel, ID_FIXED_ASSET_MANAGE);
  EXPECT_TRUE(Holdings(wire::LEDGER_FIXED_ASSET).empty());
  EXPECT_EQ(Balance(wire::LEDGER_NONOP_EXPENSE, 0, 0, 0), "0 3600.00");
}

// A profit-and-loss bill and a transfer, booked from the menu: the stock of each storage
// area on 1405 moves by the lines' quantities and costs, and the booked bills leave the
// pending list.
TEST_F(AssetGoodsProgramTest, GoodsVouchersMoveTheStockOfEachAreaAndBookTheirBills) {
  Bill(wire::BT_PROFITLOSS, {BillLine(kIn, b().area1, b().goods1, 3), BillLine(kOut, b().area2, b().goods1, 4)});
  Bill(wire::BT_ALLOCATION, {BillLine(kOut, b().area1, b().goods1, 5), BillLine(kIn, b().area2, b().goods1, 5)});
  ASSERT_EQ(PendingLines(wire::BT_PROFITLOSS), 2);
  ASSERT_EQ(PendingLines(wire::BT_ALLOCATION), 2);
  QuorvelRun quorvel(books);
  // Steps in the order the dialogs open: the make-voucher dialog, then each voucher dialog
  // and the bill selection its import opens.
  PostFromMenu(quorvel, {ID_GOODS_PROFIT_LOSS, ID_GOODS_ALLOC});
  Fill<CGoodsProfitLossVoucherDlg>(quorvel, [](auto& d) { d.Click(goods::IDC_IMPORT_BILL); });
  TakeFirstBill(quorvel);
  Fill<CGoodsAllocVoucherDlg>(quorvel, [](auto& d) { d.Click(goods::IDC_IMPORT_BILL); });
  TakeFirstBill(quorvel);
  RunFrameCommand(quorvel, ID_MAKE_VOUCHER);

  // 一号库 10 at 100.00, +3 at 10.00, then 5 out at 10.00; 二号库 30 at 200.00, -4 taking
  // their share 26.67 (not 4 x 6.67), then 5 in at 10.00.
  EXPECT_EQ(Balance(wire::LEDGER_STOCK, b().area1, 0, b().goods1), "8 80.00");
  EXPECT_EQ(Balance(wire::LEDGER_STOCK, b().area2, 0, b().goods1), "31 223.33");
  EXPECT_EQ(Balance(wire::LEDGER_NONOP_INCOME, 0, 0, 0), "0 -30.00");
  EXPECT_EQ(PendingLines(wire::BT_PROFITLOSS), 0);
  EXPECT_EQ(PendingLines(wire::BT_ALLOCATION), 0);
}

// Goods consigned out to 华东商贸 and partly returned: the consignment moves 5 pieces and
// 50.00 from 一号库 to the partner on 1261, the return brings 2 back at the partner's
// average (10.00), and both bills leave the pending list.
TEST_F(AssetGoodsProgramTest, AConsignmentAndItsReturnMoveGoodsBetweenStockAndThePartner) {
  Bill(wire::BT_CONSIGNOUT, {BillLine(kOut, b().area1, b().goods1, 5)}, b().relation);
  {
    QuorvelRun quorvel(books);
    PostFromMenu(quorvel, {ID_GOODS_CONSIGN});
    Fill<CGoodsConsignVoucherDlg>(quorvel, [](auto& d) { d.Click(goods::IDC_IMPORT_BILL); });
    TakeFirstBill(quorvel);
    RunFrameCommand(quorvel, ID_MAKE_VOUCHER);
  }
  EXPECT_EQ(Balance(wire::LEDGER_CONSIGNED_OUT, 0, b().relation, b().goods1), "5 50.00");
  EXPECT_EQ(Balance(wire::LEDGER_STOCK, b().area1, 0, b().goods1), "5 50.00");

  Bill(wire::BT_CONSIGNOUT, {BillLine(kIn, b().area1, b().goods1, 2)}, b().relation);
  {
    QuorvelRun quorvel(books);
    PostFromMenu(quorvel, {ID_GOODS_CONSIGN});
    Fill<CGoodsConsignVoucherDlg>(quorvel, [](auto& d) {
      d.Click(goods::IDC_IMPORT_BILL);
      EXPECT_EQ(agtest::ListRows(d, goods::IDC_DETAIL_LIST), QStringList{"一号库|螺丝钉|M4|盒||2|10.00|20.00"});
    });
    TakeFirstBill(quorvel);
    RunFrameCommand(quorvel, ID_MAKE_VOUCHER);
  }
  EXPECT_EQ(Balance(wire::LEDGER_CONSIGNED_OUT, 0, b().relation, b().goods1), "3 30.00");
  EXPECT_EQ(Balance(wire::LEDGER_STOCK, b().area1, 0, b().goods1), "7 70.00");
  EXPECT_EQ(PendingLines(wire::BT_CONSIGNOUT), 0);
}

}  // namespace
}  // namespace velk::finance
