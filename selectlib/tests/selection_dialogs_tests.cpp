// The four selection dialogs against a real server whose trees were made by the real
// requests: what each shows, what each hands back, the modes and cancel (a failed fetch:
// failed_reads_tests.cpp).
// Choices are made through the popup driver, the road a user takes.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <string>

#include "platform/ui/list_fit.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "tree_server.h"

namespace velk::selectlib {
namespace {

using testing::PopupAt;
using testing::Press;

const char kMemberTree[] =
    "企业成员目录\n"
    "  财务部\n"
    "    华东分公司\n"
    "  销售部\n"
    "    李四\n"
    "    张三\n"
    "  admin\n";

// The relation trees under the two root texts of the dialog that opens them.
std::string RelationTrees(const std::string& byCharge, const std::string& byCategory) {
  return byCharge +
         "\n"
         "  [分管]李四\n"
         "    丙工厂\n"
         "  [分管]张三\n"
         "    甲公司\n"
         "  乙商行\n" +
         byCategory +
         "\n"
         "  客户\n"
         "    丙工厂\n"
         "    甲公司\n"
         "  乙商行\n";
}

const char kGoodsTree[] =
    "商品分类目录\n"
    "  电器\n"
    "    电视机[TV-55][台]\n"
    "  螺丝[M6][盒]\n";

// The four values CSelectMbBrRecDialog hands back.
struct MbBrChoice {
  std::uint8_t idType = 99;
  int id = -99;
  std::string name = "未选";
  std::uint8_t style = 99;
};

class SelectionDialogsTest : public ::testing::Test {
 protected:
  // Runs `select` (a DoSelect) and returns the tree its popup showed first, as text; the
  // popup must open collapsed with nothing selected.
  std::string Shown(const std::function<void()>& select) {
    std::string dump;
    testing::OnNextPopup(driver, [&](PopupAt& popup) {
      dump = popup.Dump();
      EXPECT_TRUE(popup.IsCollapsed());
      EXPECT_FALSE(popup.HasSelection());
      popup.Act(Press::Cancel);
    });
    select();
    return dump;
  }
  void ChooseInNextPopup(const QStringList& path, Press press = Press::Ok) {
    testing::ChooseInNextPopup(driver, path, press);
  }

  int SelectMember(std::uint8_t mode, const QStringList& path, _SAS_MEMBERREC& rec, Press press = Press::Ok) {
    ChooseInNextPopup(path, press);
    return CSelectMembRecDialog(nullptr, "选择成员", para, "CUR", mode).DoSelect(rec);
  }
  int SelectRelation(std::uint8_t mode, const QStringList& path, _SAS_BSRELATIONDETAIL& rec, Press press = Press::Ok) {
    ChooseInNextPopup(path, press);
    return CSelectBsRlRecDialog(nullptr, "选择业务关系", para, "CUR", mode).DoSelect(rec);
  }
  int SelectGoods(std::uint8_t mode, const QStringList& path, _SAS_INVENTORYREC& rec, Press press = Press::Ok) {
    ChooseInNextPopup(path, press);
    return CSelectInvtRecDialog(nullptr, "选择商品", para, "CUR", mode).DoSelect(rec);
  }
  int SelectMbBr(std::uint8_t mode, const QStringList& path, MbBrChoice& c, Press press = Press::Ok) {
    ChooseInNextPopup(path, press);
    return CSelectMbBrRecDialog(nullptr, "选择成员或业务关系", para, "CUR", mode)
        .DoSelect(c.idType, c.id, c.name, c.style);
  }

  QApplication* app = ui::testing::App();  // before the driver
  testing::TreeServer trees;
  const clientnet::_NETSERVICE_PARA& para = trees.para;
  const testing::TreeIds& ids = trees.ids;
  testing::DialogDriver driver;  // message boxes are recorded while it lives
};

// Each dialog shows the server's trees under its own root texts, level by level in the
// server's order (directories first, then by name): a relation under its member in charge
// and under its directory, one without a member in charge directly under the root.
TEST_F(SelectionDialogsTest, EachDialogShowsItsTreesInTheServersOrderCollapsed) {
  _SAS_MEMBERREC m;
  _SAS_BSRELATIONDETAIL r;
  _SAS_INVENTORYREC g;
  MbBrChoice c;
  EXPECT_EQ(Shown([&] { CSelectMembRecDialog(nullptr, "选择成员", para, "CUR", SEL_ITEMS).DoSelect(m); }), kMemberTree);
  EXPECT_EQ(Shown([&] { CSelectBsRlRecDialog(nullptr, "选择业务关系", para, "CUR", SEL_ITEMS).DoSelect(r); }),
            RelationTrees("分管目录", "分类目录"));
  EXPECT_EQ(Shown([&] { CSelectInvtRecDialog(nullptr, "选择商品", para, "CUR", SEL_ITEMS).DoSelect(g); }), kGoodsTree);
  EXPECT_EQ(Shown([&] {
              CSelectMbBrRecDialog(nullptr, "选择", para, "CUR", SEL_ITEMS).DoSelect(c.idType, c.id, c.name, c.style);
            }),
            kMemberTree + RelationTrees("业务关系分管目录", "业务关系分类目录"));
}

// Each dialog's popup at the size it opens with, on the smallest screen the programs are
// made for (the test application's 1366x768): within the screen, every column of its tree
// shown. The four dialogs in one table.
TEST_F(SelectionDialogsTest, EachDialogsPopupOpensWithinTheScreenShowingItsColumns) {
  _SAS_MEMBERREC m;
  _SAS_BSRELATIONDETAIL r;
  _SAS_INVENTORYREC g;
  MbBrChoice c;
  const std::function<void()> selections[] = {
      [&] { CSelectMembRecDialog(nullptr, "选择成员", para, "CUR", SEL_ITEMS).DoSelect(m); },
      [&] { CSelectBsRlRecDialog(nullptr, "选择业务关系", para, "CUR", SEL_ITEMS).DoSelect(r); },
      [&] { CSelectInvtRecDialog(nullptr, "选择商品", para, "CUR", SEL_ITEMS).DoSelect(g); },
      [&] { CSelectMbBrRecDialog(nullptr, "选择", para, "CUR", SEL_ITEMS).DoSelect(c.idType, c.id, c.name, c.style); },
  };
  QStringList unfit;
  for (const auto& select : selections) {
    testing::OnNextPopup(driver, [&](PopupAt& popup) {
      popup.Tree()->expandAll();
      unfit << ui::ListsThatDoNotFit(popup.root());
      popup.Act(Press::Cancel);
    });
    select();
  }
  EXPECT_TRUE(driver.AllDone());
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join('\n').toStdString();
}

// A client stores and sends what the dialog hands back: every field must arrive as the
// server sent it (the card id as text with its leading zeros), and a relation chosen under
// its member in charge must be the same record as chosen under its directory.
TEST_F(SelectionDialogsTest, EachDialogReturnsTheChosenRecordWithEveryField) {
  _SAS_MEMBERREC m;
  ASSERT_EQ(SelectMember(SEL_ITEMS, {"企业成员目录", "销售部", "张三"}, m), 1);
  EXPECT_EQ(m.Id, ids.zhang);
  EXPECT_EQ(m.Name, "张三");
  EXPECT_EQ(m.Style, 32);
  EXPECT_EQ(m.ParentId, ids.salesDir);

  _SAS_BSRELATIONDETAIL byCharge, byCategory;
  ASSERT_EQ(SelectRelation(SEL_ITEMS, {"分管目录", "[分管]张三", "甲公司"}, byCharge), 1);
  ASSERT_EQ(SelectRelation(SEL_ITEMS, {"分类目录", "客户", "甲公司"}, byCategory, Press::DoubleClick), 1);
  for (const _SAS_BSRELATIONDETAIL& r : {byCharge, byCategory}) {
    const _SAS_BSRELATIONDETAIL& sent = trees.jia;
    EXPECT_EQ(r.Id, sent.Id);
    EXPECT_EQ(r.Name, sent.Name);
    EXPECT_EQ(r.Style, sent.Style);
    EXPECT_EQ(r.ParentId, sent.ParentId);
    EXPECT_EQ(r.ChargeStyle, sent.ChargeStyle);
    EXPECT_EQ(r.ChargeId, sent.ChargeId);
    EXPECT_EQ(r.ChargeName, sent.ChargeName);
    EXPECT_EQ(r.CardId, "000123");
    EXPECT_EQ(r.Address, sent.Address);
    EXPECT_EQ(r.Postcode, sent.Postcode);
    EXPECT_EQ(r.Remark, sent.Remark);
  }
  _SAS_BSRELATIONDETAIL nobody;
  ASSERT_EQ(SelectRelation(SEL_ITEMS, {"分管目录", "乙商行"}, nobody), 1);
  EXPECT_EQ(nobody.Id, ids.yi);
  EXPECT_EQ(nobody.ChargeId, 0);
  EXPECT_EQ(nobody.ChargeName, "");
  EXPECT_EQ(nobody.ChargeStyle, 0);

  _SAS_INVENTORYREC g;
  ASSERT_EQ(SelectGoods(SEL_ITEMS, {"商品分类目录", "电器", "电视机[TV-55][台]"}, g), 1);
  const _SAS_INVENTORYREC& sent = trees.tv;
  EXPECT_EQ(g.Id, sent.Id);
  EXPECT_EQ(g.Name, sent.Name);
  EXPECT_EQ(g.Style, sent.Style);
  EXPECT_EQ(g.ParentId, sent.ParentId);
  EXPECT_EQ(g.Model, sent.Model);
  EXPECT_EQ(g.Unit, sent.Unit);
  EXPECT_EQ(g.BarCode, sent.BarCode);
  EXPECT_EQ(g.Maker, sent.Maker);
  EXPECT_EQ(g.Descript, sent.Descript);

  MbBrChoice member, relation;
  ASSERT_EQ(SelectMbBr(SEL_ITEMS, {"企业成员目录", "财务部", "华东分公司"}, member), 1);
  EXPECT_EQ(member.idType, 1);
  EXPECT_EQ(member.id, ids.unit);
  EXPECT_EQ(member.name, "华东分公司");
  EXPECT_EQ(member.style, 34);
  ASSERT_EQ(SelectMbBr(SEL_ITEMS, {"业务关系分管目录", "[分管]李四", "丙工厂"}, relation), 1);
  EXPECT_EQ(relation.idType, 2);
  EXPECT_EQ(relation.id, ids.bing);
  EXPECT_EQ(relation.name, "丙工厂");
  EXPECT_EQ(relation.style, 32);
}

// Where a whole tree or a group may be chosen, the dialogs must say so in the record: id 0
// with the tree's "所有..." name, or the group as the member's id, its text and Style 2.
TEST_F(SelectionDialogsTest, ModesAdmittingDirectoriesReturnWholeTreesAndGroups) {
  _SAS_MEMBERREC m;
  ASSERT_EQ(SelectMember(SEL_ANY, {"企业成员目录"}, m), 1);
  EXPECT_EQ(m.Id, 0);
  EXPECT_EQ(m.Name, "所有企业成员");
  EXPECT_EQ(m.Style, 1);
  ASSERT_EQ(SelectMember(SEL_DIRECTORIES, {"企业成员目录", "销售部"}, m), 1);
  EXPECT_EQ(m.Id, ids.salesDir);
  EXPECT_EQ(m.Name, "销售部");

  struct RelationCase {
    QStringList path;
    int id;
    const char* name;
    int style;
  } relationCases[] = {
      {{"分管目录"}, 0, "所有业务关系", 2},
      {{"分类目录"}, 0, "所有业务关系", 1},
      {{"分管目录", "[分管]张三"}, ids.zhang, "[分管]张三", 2},
      {{"分类目录", "客户"}, ids.customerDir, "客户", 1},
  };
  for (const auto& c : relationCases) {
    _SAS_BSRELATIONDETAIL r;
    ASSERT_EQ(SelectRelation(SEL_ANY, c.path, r), 1) << c.name;
    EXPECT_EQ(r.Id, c.id) << c.name;
    EXPECT_EQ(r.Name, c.name);
    EXPECT_EQ(r.Style, c.style) << c.name;
  }

  _SAS_INVENTORYREC g;
  ASSERT_EQ(SelectGoods(SEL_DIRECTORIES, {"商品分类目录"}, g), 1);
  EXPECT_EQ(g.Id, 0);
  EXPECT_EQ(g.Name, "所有商品");
  EXPECT_EQ(g.Style, 1);
  EXPECT_EQ(g.ParentId, -1);

  MbBrChoice members, relations;
  ASSERT_EQ(SelectMbBr(SEL_ANY, {"企业成员目录"}, members), 1);
  EXPECT_EQ(members.idType, 1);
  EXPECT_EQ(members.id, 0);
  EXPECT_EQ(members.name, "所有企业成员");
  ASSERT_EQ(SelectMbBr(SEL_ANY, {"业务关系分类目录"}, relations), 1);
  EXPECT_EQ(relations.idType, 2);
  EXPECT_EQ(relations.id, 0);
  EXPECT_EQ(relations.name, "所有业务关系");
}

// With the clients' mode, a root or a group is no answer: OK and a double-click leave the
// popup open, and the user goes on to a record.
TEST_F(SelectionDialogsTest, TheItemsModeKeepsThePopupOpenOnARootOrAGroup) {
  std::vector<bool> stayedOpen;
  testing::OnNextPopup(driver, [&](PopupAt& popup) {
    const std::pair<QStringList, Press> refused[] = {
        {{"分管目录"}, Press::Ok}, {{"分管目录", "[分管]李四"}, Press::DoubleClick}, {{"分类目录", "客户"}, Press::Ok}};
    for (const auto& [path, press] : refused) {
      ASSERT_TRUE(popup.SelectPath(path));
      popup.Act(press);
      stayedOpen.push_back(popup.IsOpen());
    }
    ASSERT_TRUE(popup.SelectPath({"分管目录", "[分管]李四", "丙工厂"}));
    popup.Act(Press::Ok);
  });
  _SAS_BSRELATIONDETAIL r;
  ASSERT_EQ(CSelectBsRlRecDialog(nullptr, "选择业务关系", para, "CUR", SEL_ITEMS).DoSelect(r), 1);
  EXPECT_EQ(stayedOpen, std::vector<bool>({true, true, true}));
  EXPECT_EQ(r.Id, ids.bing);
}

// Cancel must leave the caller's record exactly as it was: dialogs fill in records the
// client already holds.
TEST_F(SelectionDialogsTest, CancelReturnsFalseAndLeavesTheCallersRecordAlone) {
  _SAS_MEMBERREC m{7, "原成员", 33, 3};
  testing::CancelNextPopup(driver);
  EXPECT_EQ(CSelectMembRecDialog(nullptr, "选择成员", para, "CUR", SEL_ITEMS).DoSelect(m), 0);
  EXPECT_EQ(m.Id, 7);
  EXPECT_EQ(m.Name, "原成员");

  _SAS_BSRELATIONDETAIL r;
  r.Id = 8, r.Remark = "原备注";
  testing::CancelNextPopup(driver);
  EXPECT_EQ(CSelectBsRlRecDialog(nullptr, "选择业务关系", para, "CUR", SEL_ITEMS).DoSelect(r), 0);
  EXPECT_EQ(r.Id, 8);
  EXPECT_EQ(r.Remark, "原备注");

  _SAS_INVENTORYREC g;
  g.Id = 9, g.Model = "原型号";
  testing::CancelNextPopup(driver);
  EXPECT_EQ(CSelectInvtRecDialog(nullptr, "选择商品", para, "CUR", SEL_ITEMS).DoSelect(g), 0);
  EXPECT_EQ(g.Id, 9);
  EXPECT_EQ(g.Model, "原型号");

  MbBrChoice c;
  testing::CancelNextPopup(driver);
  EXPECT_EQ(CSelectMbBrRecDialog(nullptr, "选择", para, "CUR", SEL_ITEMS).DoSelect(c.idType, c.id, c.name, c.style), 0);
  EXPECT_EQ(c.idType, 99);
  EXPECT_EQ(c.id, -99);
  EXPECT_EQ(c.name, "未选");
  EXPECT_EQ(c.style, 99);
}

// Before the mend a second DoSelect on one object appended a second record array to the
// first and paired by position, so it handed back a record of the first fetch. Each call
// now pairs its own entries and records.
TEST_F(SelectionDialogsTest, ASecondDoSelectOnTheSameObjectReturnsWhatWasChosen) {
  CSelectInvtRecDialog dlg(nullptr, "选择商品", para, "CUR", SEL_ITEMS);
  _SAS_INVENTORYREC g;
  ChooseInNextPopup({"商品分类目录", "电器", "电视机[TV-55][台]"});
  ASSERT_EQ(dlg.DoSelect(g), 1);
  EXPECT_EQ(g.Id, ids.tv);
  ChooseInNextPopup({"商品分类目录", "螺丝[M6][盒]"});
  ASSERT_EQ(dlg.DoSelect(g), 1);
  EXPECT_EQ(g.Id, ids.screw);
  EXPECT_EQ(g.Model, "M6");
}

// A client window that goes away while a popup it opened is up (its program closing, say)
// takes the popup with it: DoSelect and the picker's drop-down must come back as a cancel,
// and the dialog object must not keep a pointer to the popup that is gone.
TEST_F(SelectionDialogsTest, APopupWhoseParentWindowIsDestroyedEndsAsACancel) {
  auto* window = new QWidget;
  CSelectInvtRecDialog dlg(window, "选择商品", para, "CUR", SEL_ITEMS);
  testing::OnNextPopup(driver, [&](PopupAt&) { delete window; });
  _SAS_INVENTORYREC g;
  g.Id = 9;
  EXPECT_EQ(dlg.DoSelect(g), 0);
  EXPECT_EQ(g.Id, 9);
  const std::size_t before = trees.server.MonitorLines().size();
  dlg.RefreshTreeItem();
  EXPECT_EQ(trees.server.MonitorLines().size(), before);

  auto* form = new QWidget;
  auto* picker = new CSelectIdCtrl(form);
  picker->SetCtrlPara(IDTYPE_GOODS, "选择商品", para, "CUR", SEL_ITEMS);
  testing::OnNextPopup(driver, [&](PopupAt&) { delete form; });
  picker->showPopup();
  EXPECT_TRUE(driver.AllDone());
}

// The pictures of the goods popup, the relation popup and the member-or-relation popup,
// expanded, for a person to look at: the Chinese texts and every icon must render.
TEST_F(SelectionDialogsTest, ScreenshotsOfTheGoodsAndRelationPopups) {
  auto shoot = [&](const QString& name) {
    testing::OnNextPopup(driver, [name](PopupAt& popup) {
      popup.Tree()->expandAll();
      popup.SaveScreenshot(name);
      popup.Act(Press::Cancel);
    });
  };
  shoot("lindqor_goods_popup");
  _SAS_INVENTORYREC g;
  CSelectInvtRecDialog(nullptr, "选择商品", para, "CUR", SEL_ITEMS).DoSelect(g);
  shoot("lindqor_relation_popup");
  _SAS_BSRELATIONDETAIL r;
  CSelectBsRlRecDialog(nullptr, "选择业务关系", para, "CUR", SEL_ITEMS).DoSelect(r);
  shoot("lindqor_member_relation_popup");
  MbBrChoice c;
  CSelectMbBrRecDialog(nullptr, "选择成员或业务关系", para, "CUR", SEL_ITEMS).DoSelect(c.idType, c.id, c.name, c.style);
}

}  // namespace
}  // namespace velk::selectlib
