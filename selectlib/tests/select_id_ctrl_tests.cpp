// The id picker against a real server: its getters empty and set, the change notification
// (once per new choice, never on emptying or cancel), what a drop-down choice sets for each
// id type, the image a choice shows, and the focus after the drop-down closes.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <map>
#include <string>

#include "platform/ui/control_id.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "tree_server.h"

namespace velk::selectlib {
namespace {

using testing::Press;

// A client dialog as later issues build them: a picker (id 1075) and an edit after it.
class PickerDialog : public QDialog {
 public:
  PickerDialog() {
    auto* layout = new QVBoxLayout(this);
    picker = new CSelectIdCtrl;
    ui::SetCtrlId(picker, 1075);
    next = new QLineEdit;
    layout->addWidget(picker);
    layout->addWidget(next);
    connect(picker, &CSelectIdCtrl::ItemInserted, this, [this] { ++notified; });
  }
  CSelectIdCtrl* picker;
  QLineEdit* next;
  int notified = 0;
};

class SelectIdCtrlTest : public ::testing::Test {
 protected:
  // The choice a picker shows, as "type/id/style/name".
  static std::string Shown(const CSelectIdCtrl& c) {
    return std::to_string(c.GetIdType()) + "/" + std::to_string(c.GetId()) + "/" + std::to_string(c.GetIdStyle()) +
           "/" + c.GetIdName();
  }

  QApplication* app = ui::testing::App();  // before the driver
  testing::TreeServer trees;
  const testing::TreeIds& ids = trees.ids;
  testing::DialogDriver driver;
};

// A dialog reads the getters to know whether anything was chosen: an empty picker must say
// nothing (0, -1, 0, ""), and neither making it empty nor setting it up may look like a
// choice to the dialog's notification handler.
TEST_F(SelectIdCtrlTest, AnEmptyPickerGivesNoChoiceAndSettingItUpNotifiesNothing) {
  PickerDialog dlg;
  CSelectIdCtrl& c = *dlg.picker;
  EXPECT_EQ(c.HasSelectedId(), 0);
  EXPECT_EQ(Shown(c), "0/-1/0/");
  c.SetCurSelectedId(IDTYPE_GOODS, ids.tv, 32, "电视机[TV-55][台]");
  EXPECT_EQ(dlg.notified, 1);
  c.SetCtrlPara(IDTYPE_GOODS, "选择商品", trees.para, "CUR", SEL_ITEMS);
  EXPECT_EQ(c.HasSelectedId(), 0);
  EXPECT_EQ(Shown(c), "0/-1/0/");
  c.SetCurSelectedId(IDTYPE_GOODS, -1, 32, "清空");
  EXPECT_EQ(Shown(c), "0/-1/0/");
  EXPECT_EQ(dlg.notified, 1);
}

// A preset notifies exactly as a user's choice does (dialogs reload what depends on it),
// and shows the image of its type and Style: one picture per row of the table, none for a
// pair outside it.
// A client dialog's code (and its tests) find the picker by its class: without the class's
// type information exported from the library, dynamic_cast and findChild<CSelectIdCtrl*> gave
// nothing outside it.
TEST_F(SelectIdCtrlTest, AClientFindsThePickerByItsClassAcrossTheLibrary) {
  PickerDialog dialog;
  QWidget* asWidget = dialog.picker;
  EXPECT_EQ(dynamic_cast<CSelectIdCtrl*>(asWidget), dialog.picker);
  EXPECT_EQ(ui::FindCtrl<CSelectIdCtrl>(&dialog, 1075), dialog.picker);
}

TEST_F(SelectIdCtrlTest, APresetNotifiesOnceAndShowsTheImageOfItsTypeAndStyle) {
  struct Case {
    int type;
    int style;
    const char* icon;  // which picture; "" for none
  } cases[] = {{1, 1, "1002"}, {1, 32, "1003"}, {1, 33, "1004"}, {1, 34, "1005"}, {2, 1, "1006"},
               {2, 2, "1006"}, {2, 32, "1007"}, {4, 1, "1009"},  {4, 32, "1008"}, {1, 2, ""},
               {2, 33, ""},    {4, 33, ""},     {3, 32, ""}};
  std::map<std::string, QImage> pictures;
  for (const Case& c : cases) {
    PickerDialog dlg;
    dlg.picker->SetCurSelectedId(static_cast<std::uint8_t>(c.type), 5, c.style, "名称");
    EXPECT_EQ(dlg.notified, 1);
    EXPECT_EQ(dlg.picker->HasSelectedId(), 1);
    EXPECT_EQ(Shown(*dlg.picker), std::to_string(c.type) + "/5/" + std::to_string(c.style) + "/名称");
    const QIcon icon = dlg.picker->itemIcon(0);
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.style));
    if (*c.icon == '\0') {
      EXPECT_TRUE(icon.isNull());
      continue;
    }
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(16, 16).toImage();
    auto [it, first] = pictures.emplace(c.icon, image);
    if (!first) {
      EXPECT_EQ(it->second, image);  // the same picture for the same icon
    }
  }
  EXPECT_EQ(pictures.size(), 8u);
  for (auto a = pictures.begin(); a != pictures.end(); ++a)
    for (auto b = std::next(a); b != pictures.end(); ++b) EXPECT_NE(a->second, b->second) << a->first << b->first;
}

// What a drop-down choice sets, per id type and mode: records as chosen, roots as their
// "所有..." name, a group as the member's id with Style 2, and a picker of type 3 reports 1
// or 2 by the tree, never 3. Each choice notifies once.
TEST_F(SelectIdCtrlTest, ADropDownChoiceSetsTheChoiceOfItsTreeAndNotifiesOnce) {
  struct Case {
    std::uint8_t idType;
    std::uint8_t mode;
    QStringList path;
    std::string shown;
  } cases[] = {
      {IDTYPE_GOODS,
       SEL_ITEMS,
       {"商品分类目录", "电器", "电视机[TV-55][台]"},
       "4/" + std::to_string(ids.tv) + "/32/电视机[TV-55][台]"},
      {IDTYPE_GOODS, SEL_ANY, {"商品分类目录"}, "4/0/1/所有商品"},
      {IDTYPE_MEMBER, SEL_ITEMS, {"企业成员目录", "销售部", "李四"}, "1/" + std::to_string(ids.li) + "/33/李四"},
      {IDTYPE_MEMBER, SEL_ANY, {"企业成员目录"}, "1/0/1/所有企业成员"},
      {IDTYPE_BSRELATION, SEL_ANY, {"分管目录"}, "2/0/1/所有业务关系"},
      {IDTYPE_BSRELATION, SEL_ANY, {"分类目录"}, "2/0/1/所有业务关系"},
      {IDTYPE_BSRELATION,
       SEL_DIRECTORIES,
       {"分管目录", "[分管]张三"},
       "2/" + std::to_string(ids.zhang) + "/2/[分管]张三"},
      {IDTYPE_BSRELATION, SEL_ITEMS, {"分类目录", "客户", "甲公司"}, "2/" + std::to_string(ids.jia) + "/32/甲公司"},
      {IDTYPE_MEMBER_OR_BSRELATION,
       SEL_ITEMS,
       {"企业成员目录", "财务部", "华东分公司"},
       "1/" + std::to_string(ids.unit) + "/34/华东分公司"},
      {IDTYPE_MEMBER_OR_BSRELATION,
       SEL_ITEMS,
       {"业务关系分管目录", "乙商行"},
       "2/" + std::to_string(ids.yi) + "/32/乙商行"},
      {IDTYPE_MEMBER_OR_BSRELATION, SEL_ANY, {"业务关系分类目录"}, "2/0/1/所有业务关系"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.join("/").toStdString());
    PickerDialog dlg;
    dlg.picker->SetCtrlPara(c.idType, "选择", trees.para, "CUR", c.mode);
    testing::ChooseInNextPopup(driver, c.path);
    dlg.picker->showPopup();
    EXPECT_EQ(Shown(*dlg.picker), c.shown);
    EXPECT_EQ(dlg.picker->currentText().toStdString(), dlg.picker->GetIdName());
    EXPECT_EQ(dlg.notified, 1);
  }
}

// Cancelling the drop-down is no new choice: the old one stays and nothing is notified.
TEST_F(SelectIdCtrlTest, CancellingTheDropDownKeepsTheOldChoiceSilently) {
  PickerDialog dlg;
  dlg.picker->SetCtrlPara(IDTYPE_MEMBER, "选择成员", trees.para, "CUR", SEL_ITEMS);
  dlg.picker->SetCurSelectedId(IDTYPE_MEMBER, ids.zhang, 32, "张三");
  ASSERT_EQ(dlg.notified, 1);
  testing::CancelNextPopup(driver);
  dlg.picker->showPopup();
  EXPECT_EQ(Shown(*dlg.picker), "1/" + std::to_string(ids.zhang) + "/32/张三");
  EXPECT_EQ(dlg.notified, 1);
}

// The user opens the drop-down with the mouse; after it closes they go on typing in the next
// field of the dialog, as after any choice in a combo box.
TEST_F(SelectIdCtrlTest, AClickOpensThePopupAndClosingItMovesTheFocusToTheNextControl) {
  PickerDialog dlg;
  dlg.picker->SetCtrlPara(IDTYPE_GOODS, "选择商品", trees.para, "CUR", SEL_ITEMS);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return dlg.isActiveWindow(); }));
  dlg.picker->setFocus();
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return dlg.picker->hasFocus(); }));
  testing::ChooseInNextPopup(driver, {"商品分类目录", "螺丝[M6][盒]"}, Press::DoubleClick);
  const QPointF centre = QRectF(dlg.picker->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, dlg.picker->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(dlg.picker, &press);  // returns once the popup has closed
  EXPECT_EQ(dlg.picker->GetId(), ids.screw);
  // The dialog's own focus widget, which has the focus whenever the dialog is active again.
  EXPECT_EQ(dlg.focusWidget(), dlg.next);
}

}  // namespace
}  // namespace velk::selectlib
