// The property sheet and its pages: which page is made when, the order of the activation
// handlers, tab texts, notices and the ways a sheet's run ends.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/notice_event.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

using testing::App;
using testing::PressKey;
using testing::WaitUntil;

using Log = std::vector<std::string>;

// A page that writes what happens to it into the sheet's log, "init 1", "set 1", "kill 1",
// "notice 1 133", and makes one edit (id 1000 + its number) in OnInitDialog.
class LoggingPage : public CPropertyPage {
 public:
  LoggingPage(int number, Log& log) : CPropertyPage(QString("页%1").arg(number)), m_number(number), m_log(log) {}
  bool refuseKill = false;

 protected:
  bool OnInitDialog() override {
    Write("init");
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QLineEdit(this);
    SetCtrlId(edit, 1000 + m_number);
    layout->addWidget(edit);
    return true;
  }
  bool OnSetActive() override {
    Write("set");
    return CPropertyPage::OnSetActive();
  }
  bool OnKillActive() override {
    Write("kill");
    return !refuseKill;
  }
  void OnRefreshNotice(const NoticeSet& notices) override {
    for (int code : notices.Codes()) Write("notice", " " + std::to_string(code));
  }

 private:
  void Write(const char* what, const std::string& more = "") {
    m_log.push_back(std::string(what) + " " + std::to_string(m_number) + more);
  }
  int m_number;
  Log& m_log;
};

class SheetFixture : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  // A sheet of three pages that starts on `start`.
  void Make(int start) {
    sheet = std::make_unique<CPropertySheet>("表单", nullptr, start);
    for (int i = 0; i < 3; ++i) {
      pages.push_back(new LoggingPage(i, log));
      sheet->AddPage(pages.back());
    }
  }
  // The user's click on a tab.
  void ClickTab(int index) { sheet->GetTabControl()->tabBar()->setCurrentIndex(index); }

  Log log;
  std::unique_ptr<CPropertySheet> sheet;
  std::vector<LoggingPage*> pages;
};

// A page that queried the server before it was ever shown would send requests for every tab
// at start-up; only the start page may be made, and made before it is told it is active.
TEST_F(SheetFixture, OnlyTheStartPageIsMadeWhenTheSheetInitialises) {
  Make(2);
  EXPECT_EQ(sheet->GetActiveIndex(), -1);
  sheet->show();
  EXPECT_EQ(log, (Log{"init 2", "set 2"}));
  EXPECT_EQ(sheet->GetActiveIndex(), 2);
  EXPECT_EQ(sheet->GetTabControl()->currentIndex(), 2);
  EXPECT_FALSE(pages[0]->IsInitialized());
  EXPECT_EQ(pages[0]->GetDlgItem<QLineEdit>(1000), nullptr);
  EXPECT_NE(pages[2]->GetDlgItem<QLineEdit>(1002), nullptr);
  EXPECT_EQ(pages[2]->GetParentSheet(), sheet.get());
}

// A start page that names no page (a stale setting) must still open the sheet on a page.
TEST_F(SheetFixture, AStartPageThatNamesNoPageOpensTheFirst) {
  for (int start : {-1, 3, 9}) {
    SCOPED_TRACE(start);
    log.clear();
    pages.clear();
    Make(start);
    sheet->show();
    EXPECT_EQ(log, (Log{"init 0", "set 0"}));
  }
}

// A page's deactivation must come before the next page's activation (a page clears its
// refill flag there); a page is made once, at its first visit, whether the user clicks its
// tab or the program selects it, and its controls can be used as soon as it is active.
TEST_F(SheetFixture, ChangingPagesKillsTheOldPageBeforeTheNewOneIsMadeAndActivated) {
  Make(0);
  sheet->show();
  log.clear();
  ClickTab(1);
  EXPECT_EQ(log, (Log{"kill 0", "init 1", "set 1"}));
  EXPECT_TRUE(pages[1]->GetDlgItem<QLineEdit>(1001)->isVisible()) << "usable at once, before events run";
  log.clear();
  EXPECT_TRUE(sheet->SetActivePage(0));
  EXPECT_EQ(log, (Log{"kill 1", "set 0"}));
  log.clear();
  ClickTab(1);
  EXPECT_EQ(log, (Log{"kill 0", "set 1"}));
  EXPECT_EQ(sheet->GetActivePage(), pages[1]);
  EXPECT_FALSE(sheet->SetActivePage(7));
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
}

// The warehouse client re-runs the active page's query after a change of storage area by
// selecting the page that is already active.
TEST_F(SheetFixture, SelectingTheActivePageAgainRunsItsActivationAgain) {
  Make(1);
  sheet->show();
  log.clear();
  EXPECT_TRUE(sheet->SetActivePage(pages[1]));
  EXPECT_EQ(log, (Log{"kill 1", "set 1"}));
}

// A page that refuses to be left keeps the sheet on it, tab included.
TEST_F(SheetFixture, APageThatRefusesToBeLeftStaysActive) {
  Make(0);
  sheet->show();
  pages[0]->refuseKill = true;
  log.clear();
  ClickTab(2);
  EXPECT_EQ(log, (Log{"kill 0"}));
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  EXPECT_EQ(sheet->GetTabControl()->currentIndex(), 0);
  EXPECT_FALSE(sheet->SetActivePage(2));
  EXPECT_FALSE(pages[2]->IsInitialized());
}

// Choosing the page before the run (a remembered page) must not activate anything yet.
TEST_F(SheetFixture, SetActivePageBeforeTheRunChoosesTheStartPage) {
  Make(0);
  EXPECT_TRUE(sheet->SetActivePage(1));
  EXPECT_TRUE(log.empty());
  sheet->show();
  EXPECT_EQ(log, (Log{"init 1", "set 1"}));
}

// The warehouse client writes counts behind its captions; the page keeps its caption.
TEST_F(SheetFixture, TabTextsChangeWithoutTheCaption) {
  Make(0);
  EXPECT_EQ(sheet->GetTabText(1), "页1");
  sheet->SetTabText(1, "页1[3]");
  sheet->SetTabText(5, "none");  // no such tab: nothing
  EXPECT_EQ(sheet->GetTabText(1), "页1[3]");
  EXPECT_EQ(pages[1]->Caption(), "页1");
  EXPECT_EQ(sheet->GetPageCount(), 3);
  EXPECT_NE(sheet->GetTabControl(), nullptr);
  EXPECT_EQ(sheet->GetTabControl()->objectName(), QString::number(AFX_IDC_TAB_CONTROL));
}

// Notices reach every page, made or not, active or not; a page decides itself whether to
// refill.
TEST_F(SheetFixture, NoticesReachEveryPage) {
  Make(0);
  sheet->show();
  log.clear();
  DeliverNotice(133);
  EXPECT_TRUE(WaitUntil([&] { return log.size() == 3; }));
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log{"notice 0 133", "notice 1 133", "notice 2 133"}));
}

// A key that no control of a page takes must not end the program's main window; the close
// box does, with IDCANCEL.
TEST_F(SheetFixture, EnterAndEscapeKeepTheSheetOpenAndTheCloseBoxEndsIt) {
  Make(0);
  auto* menu = new QMenuBar;
  menu->addMenu("操作");
  sheet->SetMenu(menu);
  QTimer::singleShot(0, [&] {
    QWidget* edit = pages[0]->GetDlgItem<QLineEdit>(1000);
    PressKey(edit, Qt::Key_Return);
    PressKey(edit, Qt::Key_Escape);
    PressKey(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    sheet->close();
  });
  EXPECT_EQ(sheet->DoModal(), IDCANCEL);
  EXPECT_EQ(menu->parentWidget(), sheet.get());
}

}  // namespace
}  // namespace velk::ui
