// quorvel itself, its real start-up in-process against the server with the first
// quarter's books: each query command of the frame's menu opens its dialog.
#include <gtest/gtest.h>

#include <QComboBox>

#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/query_acc_book_dlg.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/query_dialogs.h"
#include "finance/queries/query_memb_finance_dlg.h"
#include "finance/queries/receivable_search_dlg.h"
#include "finance/queries/tests/query_books_client.h"
#include "finance/queries/tests/view_steps.h"
#include "finance/shell/frame_commands.h"
#include "finance/testing/quorvel_run.h"

namespace velk::finance::testing {
namespace {

using ui::testing::DialogAt;

using QueryCommandsTest = QueryBooksClientTest;

// The frame opens each dialog with itself as parent; each shows the books it was opened on
// (the financial date of the program's own login, its own session).
TEST_F(QueryCommandsTest, EachQueryCommandOpensItsDialogInTheProgram) {
  RegisterQueryDialogs();
  QuorvelRun quorvel(server);
  auto& driver = quorvel.driver();
  QWidget* frameSeen = nullptr;
  driver.OnNext<CQueryAccBookDlg>([&](DialogAt<CQueryAccBookDlg>& d) {
    frameSeen = d->parentWidget();
    EXPECT_EQ(d->windowTitle(), "查询财务帐簿");
    EXPECT_NE(TreeItemAt(d->tree(), {"应收帐款与票据", "业务关系分管目录", "王五", "长河商行"}), nullptr);
    d.Click(ui::IDCANCEL);
  });
  driver.OnNext<CCurAccountStatDlg>([](DialogAt<CCurAccountStatDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "当前往来帐目统计");
    d.Click(ui::IDCANCEL);
  });
  driver.OnNext<CQueryBsRlFinanceDlg>([](DialogAt<CQueryBsRlFinanceDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "往来单位相关财务数据综合查询");
    EXPECT_EQ(DateText(d, 1038), "2024-03-15");
    d.Click(ui::IDCANCEL);
  });
  driver.OnNext<CQueryMembFinanceDlg>([](DialogAt<CQueryMembFinanceDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "企业成员相关财务数据综合查询");
    EXPECT_EQ(DateText(d, 1036), "2024-03-01");
    d.Click(ui::IDCANCEL);
  });
  driver.OnNext<CReceivableSearchDlg>([](DialogAt<CReceivableSearchDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "应收帐款业务明细条件检索");
    d.Click(IDC_SEARCH);
    EXPECT_EQ(d.RowCount(1087), 3);
    d.Click(ui::IDCANCEL);
  });
  QWidget* frameWidget = nullptr;
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    frameWidget = &frame;
    for (int id :
         {ID_QUERY_ACC_BOOK, ID_CUR_ACCOUNT_STAT, ID_QUERY_BSRL_FINANCE, ID_QUERY_MEMB_FINANCE, ID_RECEIVABLE_SEARCH})
      TriggerCommand(&frame, id);
  }),
            0);
  EXPECT_EQ(frameSeen, frameWidget);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

}  // namespace
}  // namespace velk::finance::testing
