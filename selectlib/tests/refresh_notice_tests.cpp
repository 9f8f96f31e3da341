// A selection dialog refreshed by the server's notices while its popup is open: another
// connection creates a record, the notice reaches a client window through the real
// notification thread, the window's handler calls RefreshTreeItem, and the popup shows the
// new record. Outside DoSelect, RefreshTreeItem sends nothing.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "clientnet/ui/echoscope_thread.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "tree_server.h"
#include "wire/codes.h"
#include "wire/notices.h"

namespace velk::selectlib {
namespace {

using testing::PopupAt;
using testing::Press;
using ui::testing::WaitUntil;

// A client's main window: on the notices of the trees it refreshes the open selection
// dialog, as the client programs do.
class ClientWindow : public QWidget {
 public:
  std::function<void()> refresh;  // the open dialog's RefreshTreeItem
  std::vector<int> codes;

 protected:
  void customEvent(QEvent* e) override {
    const ui::NoticeSet* notices = ui::NoticesOf(e);
    if (notices == nullptr) return QWidget::customEvent(e);
    codes.insert(codes.end(), notices->Codes().begin(), notices->Codes().end());
    if (refresh && notices->HasAny({wire::NOTICE_MEMBERS, wire::NOTICE_BSRL, wire::NOTICE_INVT})) refresh();
  }
};

class RefreshNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    echoscope = std::make_unique<clientui::CEchoscopeThread>("127.0.0.1", trees.server.notifyPort(), 10000);
    ASSERT_TRUE(echoscope->CreateThread());
    ASSERT_TRUE(WaitUntil([&] { return trees.server.notify().Clients().size() == 1; }));
  }
  void TearDown() override { echoscope->Stop(); }

  // Inside the open popup, with the tree expanded and an entry selected: another connection
  // creates a record; waits until the popup shows it, checks the tree kept its open branches
  // and the pick, and chooses the new record at `path`.
  void CreateWhileOpen(const std::function<void()>& create, const QStringList& path) {
    testing::OnNextPopup(driver, [create, path](PopupAt& popup) {
      popup.Tree()->expandAll();
      EXPECT_TRUE(popup.SelectPath(path.mid(0, 1)));
      create();
      const std::string text = path.back().toStdString();
      const bool shown = WaitUntil([&] { return popup.Dump().find(text) != std::string::npos; });
      EXPECT_TRUE(shown) << popup.Dump();
      EXPECT_FALSE(popup.IsCollapsed());
      EXPECT_TRUE(popup.HasSelection());
      if (!shown || !popup.SelectPath(path)) return popup.Act(Press::Cancel);
      popup.Act(Press::Ok);
    });
  }

  QApplication* app = ui::testing::App();  // before the window
  testing::TreeServer trees;
  std::unique_ptr<clientui::CEchoscopeThread> echoscope;
  ClientWindow window;
  testing::DialogDriver driver;
};

// The member, relation and goods dialogs each pick up the record another client made while
// the user looked at the tree, and hand back that record when it is chosen.
TEST_F(RefreshNoticeTest, ARecordMadeWhileThePopupIsOpenShowsAndCanBeChosen) {
  CSelectMembRecDialog members(&window, "选择成员", trees.para, "CUR", SEL_ITEMS);
  window.refresh = [&] { members.RefreshTreeItem(); };
  CreateWhileOpen([&] { trees.CreateDefaultMember(); }, {"企业成员目录", "新成员(1)"});
  _SAS_MEMBERREC m;
  ASSERT_EQ(members.DoSelect(m), 1);
  EXPECT_EQ(m.Name, "新成员(1)");
  EXPECT_EQ(m.Style, wire::STYLE_MEMBER);
  EXPECT_GT(m.Id, 0);

  CSelectBsRlRecDialog relations(&window, "选择业务关系", trees.para, "CUR", SEL_ITEMS);
  window.refresh = [&] { relations.RefreshTreeItem(); };
  CreateWhileOpen([&] { trees.CreateDefaultRelation(); }, {"分类目录", "业务关系(1)"});
  _SAS_BSRELATIONDETAIL r;
  ASSERT_EQ(relations.DoSelect(r), 1);
  EXPECT_EQ(r.Name, "业务关系(1)");
  EXPECT_GT(r.Id, trees.ids.bing);

  CSelectInvtRecDialog goods(&window, "选择商品", trees.para, "CUR", SEL_ITEMS);
  window.refresh = [&] { goods.RefreshTreeItem(); };
  CreateWhileOpen([&] { trees.make.AddGoods("冰箱", "BCD-200", "台", trees.ids.applianceDir); },
                  {"商品分类目录", "电器", "冰箱[BCD-200][台]"});
  _SAS_INVENTORYREC g;
  ASSERT_EQ(goods.DoSelect(g), 1);
  EXPECT_EQ(g.Name, "冰箱");
  EXPECT_EQ(g.Model, "BCD-200");
  EXPECT_EQ(g.ParentId, trees.ids.applianceDir);

  CSelectMbBrRecDialog either(&window, "选择", trees.para, "CUR", SEL_ITEMS);
  window.refresh = [&] { either.RefreshTreeItem(); };
  CreateWhileOpen([&] { trees.make.AddMember("华南分公司", wire::STYLE_UNIT); }, {"企业成员目录", "华南分公司"});
  std::uint8_t type = 0, style = 0;
  int id = 0;
  std::string name;
  ASSERT_EQ(either.DoSelect(type, id, name, style), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(name, "华南分公司");
  EXPECT_EQ(style, wire::STYLE_UNIT);

  EXPECT_NE(std::find(window.codes.begin(), window.codes.end(), wire::NOTICE_INVT), window.codes.end());
}

// A client's notice handler runs whether or not a popup is open: outside DoSelect, before
// it and after it, RefreshTreeItem must not touch the server.
TEST_F(RefreshNoticeTest, RefreshTreeItemOutsideDoSelectSendsNothing) {
  CSelectInvtRecDialog goods(&window, "选择商品", trees.para, "CUR", SEL_ITEMS);
  CSelectMbBrRecDialog either(&window, "选择", trees.para, "CUR", SEL_ITEMS);
  const std::size_t before = trees.server.MonitorLines().size();
  goods.RefreshTreeItem();
  either.RefreshTreeItem();
  EXPECT_EQ(trees.server.MonitorLines().size(), before);

  testing::ChooseInNextPopup(driver, {"商品分类目录", "螺丝[M6][盒]"});
  _SAS_INVENTORYREC g;
  ASSERT_EQ(goods.DoSelect(g), 1);
  const std::size_t after = trees.server.MonitorLines().size();
  EXPECT_EQ(after, before + 1);  // the one fetch of DoSelect
  goods.RefreshTreeItem();
  ui::testing::ProcessEventsFor(50);
  EXPECT_EQ(trees.server.MonitorLines().size(), after);
}

}  // namespace
}  // namespace velk::selectlib
