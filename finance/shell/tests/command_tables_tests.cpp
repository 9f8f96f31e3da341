// The finance client's two command tables: what each command of the make-voucher menu opens
// and what a Cancel of it does, the start modes of the registers, the frame's menu, and the
// registration rules that later modules rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "finance/shell/command_registry.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/next_fin_day.h"
#include "finance/shell/voucher_commands.h"

namespace velk::finance {
namespace {

// A command missing from the menu can never be run; one listed twice means two actions with
// one objectName, and a test (or a person) finds the wrong one.
TEST(VoucherCommandsTest, EveryCommandIsInTheMenuOnceAndInTableOrder) {
  std::vector<int> tableIds;
  for (const VoucherCommand& c : VoucherCommands()) tableIds.push_back(c.id);
  EXPECT_EQ(CommandIdsOf(VoucherMenu()), tableIds);
  EXPECT_EQ(std::set<int>(tableIds.begin(), tableIds.end()).size(), tableIds.size());
  for (const ToolButton& b : VoucherToolBar()) {
    if (b.id != 0) {
      EXPECT_NE(FindVoucherCommand(b.id), nullptr) << b.id;
    }
  }
}

// A register's button opens the make-voucher dialog in a start mode; a mode word that maps to
// the wrong command opens the wrong voucher, and a loose match (case, prefix) opens one where
// the caller meant none.
TEST(VoucherCommandsTest, EachStartModeRunsItsCommandAndNothingElseMatches) {
  const std::pair<const char*, int> modes[] = {
      {"FIXEDASSETBUY", 32857},    {"FIXEDASSETPROFIT", 32837}, {"FIXEDASSETPRECIATE", 32836},
      {"FIXEDASSETHANDLE", 32838}, {"FIXEDASSETLOSS", 32839},   {"FIXEDASSETALLOC", 32860},
      {"FIXEDASSETRENEW", 32861},  {"DEFERREDBUY", 32858},      {"DEFERREDPROFIT", 32840},
      {"DEFERREDAMORTIZE", 32841}, {"DEFERREDHANDLE", 32842},   {"DEFERREDLOSS", 32843},
  };
  for (auto [mode, id] : modes) {
    const VoucherCommand* c = VoucherCommandOfStartMode(mode);
    ASSERT_NE(c, nullptr) << mode;
    EXPECT_EQ(c->id, id) << mode;
  }
  for (const char* none : {"", "fixedassetbuy", "FIXEDASSET", "FIXEDASSETBUY ", "DEFERREDLOSS2"})
    EXPECT_EQ(VoucherCommandOfStartMode(none), nullptr) << none;
}

// Cancelling the fund transfer must close the make-voucher dialog in every mode; cancelling
// an asset or deferred-item dialog only when a register opened it for that one dialog; any
// other Cancel keeps the voucher being made.
TEST(VoucherCommandsTest, ACancelEndsTheMakeVoucherDialogOnlyWhereTheRuleSays) {
  struct Case {
    int id;
    bool startModeSet;
    bool ends;
  };
  const Case cases[] = {
      {ID_FUND_TRANSFER, false, true},     {ID_FUND_TRANSFER, true, true}, {ID_FIXED_ASSET_LOSS, true, true},
      {ID_FIXED_ASSET_LOSS, false, false}, {ID_DEFERRED_BUY, true, true},  {ID_DEFERRED_BUY, false, false},
      {ID_GOODS_PURCHASE, true, false},    {ID_LOAN, false, false},        {ID_QUERY_VOUCHER, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EndsAfterCancel(*FindVoucherCommand(c.id), c.startModeSet), c.ends) << c.id << " " << c.startModeSet;
  for (const VoucherCommand& c : VoucherCommands())
    EXPECT_EQ(c.startMode != nullptr, c.afterCancel == AfterCancel::EndsInStartMode) << c.id;
}

// The frame's menu: 32859 can never be registered (it stays greyed), the frame's own
// commands cannot be taken over by a module, and an id outside a menu is refused so that a
// typing slip shows at registration and not as a command that never opens.
TEST(CommandRegistryTest, OnlyTheMenusRegistrableCommandsTakeADialog) {
  const auto frameDialog = [](QWidget*) { return std::unique_ptr<ui::CDialog>(); };
  const auto voucherDialog = [](QWidget*, VoucherLines*) { return std::unique_ptr<ui::CDialog>(); };
  for (int id : {ID_QUERY_ACC_BOOK, ID_BALANCE_SHEET, ID_FIXED_ASSET_MANAGE, ID_DEFERRED_ITEM_MANAGE, ID_INVT_STAT}) {
    EXPECT_TRUE(RegisterFrameDialog(id, frameDialog)) << id;
    EXPECT_NE(FindFrameDialog(id), nullptr) << id;
    RegisterFrameDialog(id, {});  // an empty factory takes it out again
    EXPECT_EQ(FindFrameDialog(id), nullptr) << id;
  }
  for (int id : {ID_EXPENSE_SHEET, ID_MAKE_VOUCHER, ID_NEXT_FIN_DAY, ID_MODIFY_PASSWORD, ID_APP_ABOUT,
                 ID_CASH_ACCOUNT_MANAGE, ID_FUND_TRANSFER, 12345})
    EXPECT_FALSE(RegisterFrameDialog(id, frameDialog)) << id;
  EXPECT_TRUE(RegisterVoucherDialog(ID_LOAN, voucherDialog));
  for (int id : {ID_QUERY_VOUCHER, ID_BALANCE_SHEET, 0}) EXPECT_FALSE(RegisterVoucherDialog(id, voucherDialog)) << id;
  EXPECT_NE(FindVoucherDialog(ID_LOAN), nullptr);
  EXPECT_EQ(FindVoucherDialog(ID_LOAN_REPAY), nullptr);
  {
    ScopedVoucherDialog replaced(ID_LOAN, {});
    EXPECT_EQ(FindVoucherDialog(ID_LOAN), nullptr);
  }
  EXPECT_NE(FindVoucherDialog(ID_LOAN), nullptr);  // what was registered before comes back
  RegisterVoucherDialog(ID_LOAN, {});
}

TEST(FrameCommandsTest, TheFrameMenuHasItsCommandsOnceEach) {
  const std::vector<int> ids = CommandIdsOf(FrameMenu());
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(ids.size(), 21u);
}

// The questions before the next financial day: asking on an ordinary day annoys, not asking
// before a month-end or year-end settles without warning, and the year-end must not be
// announced as a month-end.
TEST(NextFinDayTest, OnlyTheLastDayOfAMonthOrOfTheYearAsksFirst) {
  const std::pair<const char*, DayStep> cases[] = {
      {"2024-02-28", DayStep::SameMonth}, {"2024-02-29", DayStep::MonthEnd}, {"2023-02-28", DayStep::MonthEnd},
      {"2024-12-31", DayStep::YearEnd},   {"2024-01-31", DayStep::MonthEnd}, {"2024-11-30", DayStep::MonthEnd},
      {"2024-12-30", DayStep::SameMonth}, {"2024-1-31", DayStep::MonthEnd},  {"", DayStep::SameMonth},
  };
  for (auto [date, step] : cases) EXPECT_EQ(NextDayStep(date), step) << date;
}

}  // namespace
}  // namespace velk::finance
