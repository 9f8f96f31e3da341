// The fixed-asset and deferred-item registers against the real server, on holdings made by
// the opening balances and by posted vouchers: an owner chosen in the picker's popup, cells
// edited and saved with Enter as a user does, the refusals that send nothing, the server's
// refusals that show nothing, and a voucher button that runs the make-voucher dialog in its
// start mode.
#include "finance/shell/holding_register_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/deferred_item_dlg.h"
#include "finance/shell/fixed_asset_dlg.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/main_frame.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/quorvel_startup.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/finance_books.h"
#include "finance/testing/quorvel_run.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "server/services/id_trees_registers.h"
#include "server/services/members.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using clientui::CListCtrlEx;
using ui::testing::App;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::selectlib::testing::ChooseInNextPopup;

// Clicks a cell of the list with the left button, as a user does.
void ClickCell(ui::testing::Controls& d, int listId, int row, int column) {
  auto* list = d.Get<CListCtrlEx>(listId);
  const QPointF at = QRectF(list->visualRect(list->model()->index(row, column))).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &e);
  }
}

// Opens the owner picker's drop-down (its popup tree); the popup step queued before chooses.
void OpenPicker(ui::testing::Controls& d) { d.Get<QComboBox>(IDC_OWNER_PICKER)->showPopup(); }

QStringList Rows(ui::testing::Controls& d, int listId) {
  QStringList rows;
  auto* list = d.Get<CListCtrlEx>(listId);
  for (int r = 0; r < list->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->GetItemText(r, c);
    rows << cells.join("|");
  }
  return rows;
}

// While set, the stand-ins before the real 50112 and 50113 refuse the update with a text of
// their own and store nothing; the one before 10143 refuses the member list.
std::atomic<bool> g_refuseUpdates{false};
std::atomic<bool> g_refuseMemberList{false};

template <server::Handler Real, std::atomic<bool>& kRefusing>
int Refusable(server::RequestContext& ctx) {
  if (!kRefusing) return Real(ctx);
  ctx.reply.SetReplyMessage("测试：拒绝请求");
  return -7;
}

void AddRefusableUpdates(server::HandlerTable& t) {
  t.Add(wire::REQ_ASSET_UPDATE, Refusable<server::HandleAssetUpdate, g_refuseUpdates>);
  t.Add(wire::REQ_DEFERRED_UPDATE, Refusable<server::HandleDeferredUpdate, g_refuseUpdates>);
  t.Add(wire::REQ_MEMBER_LIST, Refusable<server::HandleMemberList, g_refuseMemberList>);
}

// A voucher sub-dialog that the test drives in place of the real one.
class StandInVoucherDlg : public ui::CDialog {
 public:
  StandInVoucherDlg(QWidget* parent, VoucherLines*) : ui::CDialog(parent) {}
};

class HoldingRegisterDlgTest : public ::testing::Test {
 protected:
  HoldingRegisterDlgTest() : scoped(books.session(), "Quorvel") { App(); }
  ~HoldingRegisterDlgTest() override {
    g_refuseUpdates = false;
    g_refuseMemberList = false;
  }

  const velk::testing::StandardBooks& b() const { return books.ids(); }

  // Posts a purchase of the holding on that ledger (1601 with the asset flag, 1472 with the
  // deferred-item flag) for the owner, paid from the bank.
  void PostPurchase(int ledger, int sub, int owner, int amount, double money) {
    const int flag = ledger == wire::LEDGER_FIXED_ASSET ? wire::VFLAG_ASSET : wire::VFLAG_DEFERRED;
    auto line = [&](int l, int s, int member, int action, int qty, int f) {
      wire::VoucherLineFields v;
      v.MakerId = b().admin;
      v.ServiceDate = books.session().finDate;
      v.Descript = "购置";
      v.LedgerId = l;
      v.SubId = s;
      v.MemberId = member;
      v.ActionType = action;
      v.Amount = qty;
      v.SumofMoney = money;
      v.Flag = f;
      return v;
    };
    ASSERT_FALSE(books.make()
                     .PostVoucher({line(ledger, sub, owner, wire::ACT_IN, amount, flag),
                                   line(wire::LEDGER_BANK, b().bank, 0, wire::ACT_OUT, 0, 0)})
                     .empty());
  }

  int UpdatesSent() {
    int n = 0;
    for (const std::string& l : books.server().MonitorLines())
      n += l.find(std::to_string(wire::REQ_ASSET_UPDATE)) != std::string::npos ||
           l.find(std::to_string(wire::REQ_DEFERRED_UPDATE)) != std::string::npos;
    return n;
  }

  template <class D>
  void Run(const std::function<void(DialogAt<D>&)>& act, const std::function<void(DialogDriver&)>& nested = {}) {
    DialogDriver driver;
    driver.OnNext<D>([&](DialogAt<D>& d) {
      act(d);
      if (d->isVisible()) d.Click(ui::IDCANCEL);
    });
    if (nested) nested(driver);
    D dlg;
    dlg.DoModal();
    messages = driver.Messages().Texts();
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  }

  testing::FinanceBooks books{"2024-01-02", AddRefusableUpdates};  // the truck and the rent kept by 经办甲
  clientui::testing::InstalledProgram scoped;
  QStringList messages;
};

// The register shows what the chosen owner holds: nothing before a choice, one member's
// holdings, and for a group every member's below it, by member name.
TEST_F(HoldingRegisterDlgTest, AnOwnerChosenInThePickerListsItsHoldings) {
  PostPurchase(wire::LEDGER_FIXED_ASSET, b().truck, b().clerk, 2, 5000.00);
  Run<CFixedAssetDlg>(
      [&](DialogAt<CFixedAssetDlg>& d) {
        EXPECT_EQ(d.RowCount(IDC_FIXED_ASSET_LIST), 0);
        OpenPicker(d);
        EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST), QStringList{"货车|制单乙|2|2500.00|5000.00|0|2500.00"});
        EXPECT_EQ(d.Get<CListCtrlEx>(IDC_FIXED_ASSET_LIST)->GetItemData(0), b().truck);
        OpenPicker(d);
        EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST),
                  (QStringList{"货车|经办甲|1|3600.00|3600.00|36|360.00", "货车|制单乙|2|2500.00|5000.00|0|2500.00"}));
        ui::COLORREF c = 0;
        EXPECT_TRUE(d.Get<CListCtrlEx>(IDC_FIXED_ASSET_LIST)->GetCellBkColor(5, 1, c));
        EXPECT_EQ(c, ui::RGB(220, 240, 220));
        EXPECT_FALSE(d.Get<CListCtrlEx>(IDC_FIXED_ASSET_LIST)->GetCellBkColor(4, 1, c));
        d.SaveScreenshot("fixed_asset_dlg");
      },
      [](DialogDriver& driver) {
        ChooseInNextPopup(driver, {"企业成员目录", "销售部", "制单乙"});
        ChooseInNextPopup(driver, {"企业成员目录", "销售部"});
      });
}

// The scope picker over a server that refused its member tree opened a popup with the bare
// root "企业成员目录", the refusal said nowhere: the register as it runs in quorvel (its
// context installed) says the server's words once and opens no popup; nothing is chosen and
// the list is not read.
TEST_F(HoldingRegisterDlgTest, AScopeTreeTheServerRefusedIsSaidAndOpensNoPopup) {
  PostPurchase(wire::LEDGER_FIXED_ASSET, b().truck, b().clerk, 2, 5000.00);
  g_refuseMemberList = true;
  Run<CFixedAssetDlg>([&](DialogAt<CFixedAssetDlg>& d) {
    OpenPicker(d);
    EXPECT_EQ(d.Text(IDC_OWNER_PICKER), "");
    EXPECT_EQ(d.RowCount(IDC_FIXED_ASSET_LIST), 0);
  });
  EXPECT_EQ(messages, QStringList{"测试：拒绝请求"});
}

// Enter in the cell editor saves that holding's months and salvage value (the other cell
// sent as it stands) and the reload shows what the server stored; negative months or salvage
// are refused with their messages, nothing sent and the old value shown; an update the
// server refuses shows no message, the reload the stored value; Enter elsewhere neither
// saves nor closes.
TEST_F(HoldingRegisterDlgTest, EnterSavesACellAndNegativesAreRefusedUnsent) {
  Run<CFixedAssetDlg>(
      [&](DialogAt<CFixedAssetDlg>& d) {
        OpenPicker(d);
        auto* editor = d.Get<QLineEdit>(IDC_CELL_EDITOR);
        auto enter = [&](int column, const QString& text) {
          ClickCell(d, IDC_FIXED_ASSET_LIST, 0, column);
          EXPECT_TRUE(editor->isVisible());
          editor->selectAll();
          d.Type(IDC_CELL_EDITOR, text);
          d.PressEnter(IDC_CELL_EDITOR);
          EXPECT_FALSE(editor->isVisible());
        };
        enter(5, "24");
        enter(6, "100");
        EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST), QStringList{"货车|经办甲|1|3600.00|3600.00|24|100.00"});
        EXPECT_EQ(UpdatesSent(), 2);
        enter(5, "-1");
        enter(6, "-5");
        EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST), QStringList{"货车|经办甲|1|3600.00|3600.00|24|100.00"});
        g_refuseUpdates = true;
        enter(5, "30");
        enter(6, "50");
        g_refuseUpdates = false;
        EXPECT_EQ(UpdatesSent(), 4);
        EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST), QStringList{"货车|经办甲|1|3600.00|3600.00|24|100.00"});
        ClickCell(d, IDC_FIXED_ASSET_LIST, 0, 5);
        d.Type(IDC_CELL_EDITOR, "7");
        ClickCell(d, IDC_FIXED_ASSET_LIST, 0, 1);  // a click elsewhere drops the typing
        EXPECT_FALSE(editor->isVisible());
        d.PressEnter(IDC_FIXED_ASSET_LIST);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST), QStringList{"货车|经办甲|1|3600.00|3600.00|24|100.00"});
        EXPECT_EQ(UpdatesSent(), 4);
      },
      [](DialogDriver& driver) {
        ChooseInNextPopup(driver, {"企业成员目录", "销售部", "经办甲"});
      });
  EXPECT_EQ(messages, (QStringList{"折旧周期不能小于零！", "折旧结束后的剩余残值不能小于零！"}));
}

// A salvage value typed as "12abc" or "1,000" was refused "折旧结束后的剩余残值不能小于零！", which
// sent the user looking for a minus sign: a text that is no amount is refused as such, one
// too large to read as out of range, nothing sent and the stored value shown.
TEST_F(HoldingRegisterDlgTest, ASalvageValueThatIsNoAmountIsRefusedAsSuchUnsent) {
  const std::pair<const char*, const char*> cases[] = {
      {"12abc", "金额格式不正确！"},
      {"1,000", "金额格式不正确！"},
      {"12345678901234", "金额超出允许的范围！"},
  };
  for (const auto& [typed, message] : cases) {
    SCOPED_TRACE(typed);
    Run<CFixedAssetDlg>(
        [&](DialogAt<CFixedAssetDlg>& d) {
          OpenPicker(d);
          ClickCell(d, IDC_FIXED_ASSET_LIST, 0, 6);
          d.Get<QLineEdit>(IDC_CELL_EDITOR)->selectAll();
          d.Type(IDC_CELL_EDITOR, typed);
          d.PressEnter(IDC_CELL_EDITOR);
          EXPECT_EQ(Rows(d, IDC_FIXED_ASSET_LIST), QStringList{"货车|经办甲|1|3600.00|3600.00|36|360.00"});
        },
        [](DialogDriver& driver) {
          ChooseInNextPopup(driver, {"企业成员目录", "销售部", "经办甲"});
        });
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(message)});
    EXPECT_EQ(UpdatesSent(), 0);
  }
}

// The deferred-item register keeps months only, with its own message; the server's refusal
// shows nothing there either.
TEST_F(HoldingRegisterDlgTest, TheDeferredItemRegisterSavesMonthsWithItsOwnRefusal) {
  PostPurchase(wire::LEDGER_DEFERRED, b().rent, b().clerk, 0, 600.00);
  Run<CDeferredItemDlg>(
      [&](DialogAt<CDeferredItemDlg>& d) {
        OpenPicker(d);
        EXPECT_EQ(Rows(d, IDC_DEFERRED_ITEM_LIST),
                  (QStringList{"预付房租|经办甲|1200.00|12", "预付房租|制单乙|600.00|0"}));
        ClickCell(d, IDC_DEFERRED_ITEM_LIST, 1, 3);
        d.Type(IDC_CELL_EDITOR, "6");
        d.PressEnter(IDC_CELL_EDITOR);
        ClickCell(d, IDC_DEFERRED_ITEM_LIST, 0, 3);
        d.Get<QLineEdit>(IDC_CELL_EDITOR)->selectAll();
        d.Type(IDC_CELL_EDITOR, "-1");
        d.PressEnter(IDC_CELL_EDITOR);
        EXPECT_EQ(Rows(d, IDC_DEFERRED_ITEM_LIST),
                  (QStringList{"预付房租|经办甲|1200.00|12", "预付房租|制单乙|600.00|6"}));
        g_refuseUpdates = true;
        ClickCell(d, IDC_DEFERRED_ITEM_LIST, 1, 3);
        d.Get<QLineEdit>(IDC_CELL_EDITOR)->selectAll();
        d.Type(IDC_CELL_EDITOR, "9");
        d.PressEnter(IDC_CELL_EDITOR);
        g_refuseUpdates = false;
        EXPECT_EQ(UpdatesSent(), 2);
        EXPECT_EQ(Rows(d, IDC_DEFERRED_ITEM_LIST),
                  (QStringList{"预付房租|经办甲|1200.00|12", "预付房租|制单乙|600.00|6"}));
      },
      [](DialogDriver& driver) { ChooseInNextPopup(driver, {"企业成员目录"}); });
  EXPECT_EQ(messages, QStringList{"摊销周期不能小于零！"});
}

// A voucher button opens the make-voucher dialog on its sub-dialog at once; cancelling the
// sub-dialog closes the make-voucher dialog too, and the register reloads: a holding posted
// meanwhile shows.
TEST_F(HoldingRegisterDlgTest, AVoucherButtonRunsItsStartModeAndTheListReloads) {
  ScopedVoucherDialog standIn(ID_FIXED_ASSET_LOSS, [](QWidget* parent, VoucherLines* lines) {
    return std::make_unique<StandInVoucherDlg>(parent, lines);
  });
  bool underMakeVoucher = false;
  Run<CFixedAssetDlg>(
      [&](DialogAt<CFixedAssetDlg>& d) {
        OpenPicker(d);
        EXPECT_EQ(d.RowCount(IDC_FIXED_ASSET_LIST), 1);
        d.Click(8);  // "减少或损失"
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d.RowCount(IDC_FIXED_ASSET_LIST), 2);
      },
      [&](DialogDriver& driver) {
        ChooseInNextPopup(driver, {"企业成员目录"});
        driver.OnNext<StandInVoucherDlg>([&](DialogAt<StandInVoucherDlg>& v) {
          underMakeVoucher = dynamic_cast<CMakeVoucherDlg*>(v->parentWidget()) != nullptr;
          PostPurchase(wire::LEDGER_FIXED_ASSET, b().truck, b().clerk, 1, 800.00);
          v.PressEscape();
        });
      });
  EXPECT_TRUE(underMakeVoucher);
}

// quorvel's menu opens the registers: without a parent window, empty until an owner is
// chosen.
TEST(HoldingRegisterMenuTest, TheFramesMenuOpensBothRegisters) {
  App();
  RegisterShellDialogs();
  {
    testing::FinanceBooks books;
    testing::QuorvelRun quorvel(books);
    for (const auto& [command, caption, list] :
         {std::tuple{ID_FIXED_ASSET_MANAGE, "固定资产管理", IDC_FIXED_ASSET_LIST},
          std::tuple{ID_DEFERRED_ITEM_MANAGE, "待摊费用和低值易耗品管理", IDC_DEFERRED_ITEM_LIST}}) {
      quorvel.driver().OnNext<CHoldingRegisterDlg>([=](DialogAt<CHoldingRegisterDlg>& d) {
        EXPECT_EQ(d->windowTitle(), caption);
        EXPECT_EQ(d->parentWidget(), nullptr);
        EXPECT_EQ(d.RowCount(list), 0);
        d.Click(ui::IDCANCEL);
      });
    }
    EXPECT_EQ(quorvel.Run([](CMainFrame& frame) {
      EXPECT_TRUE(frame.CommandAction(ID_FIXED_ASSET_MANAGE)->isEnabled());
      frame.RunCommand(ID_FIXED_ASSET_MANAGE);
      frame.RunCommand(ID_DEFERRED_ITEM_MANAGE);
    }),
              0);
    EXPECT_TRUE(quorvel.driver().AllDone());
  }
  RegisterFrameDialog(ID_FIXED_ASSET_MANAGE, {});
  RegisterFrameDialog(ID_DEFERRED_ITEM_MANAGE, {});
}

}  // namespace
}  // namespace velk::finance
