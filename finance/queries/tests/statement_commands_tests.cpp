// quorvel itself, its real start-up in-process against the server with the first quarter's
// books: each statement and statistics command of the frame's menu opens its dialog on the
// program's own session, and a spreadsheet that cannot be written is reported under the
// program's title.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>

#include <fstream>
#include <string>

#include "finance/queries/balance_sheet_dlg.h"
#include "finance/queries/consign_stat_dlg.h"
#include "finance/queries/invt_sheet_dlg.h"
#include "finance/queries/invt_stat_dlg.h"
#include "finance/queries/profit_sheet_dlg.h"
#include "finance/queries/query_dialogs.h"
#include "finance/queries/salary_stat_dlg.h"
#include "finance/queries/tests/statement_books.h"
#include "finance/queries/tests/view_steps.h"
#include "finance/shell/frame_commands.h"
#include "finance/testing/quorvel_run.h"
#include "platform/sheet/testing/export_folder.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"

namespace velk::finance::testing {
namespace {

using ui::testing::DialogAt;

using StatementCommandsTest = StatementBooksTest;

// Queues a step that checks the dialog's caption and parent and closes it.
template <class D>
void ExpectOpened(ui::testing::DialogDriver& driver, const char* caption, QWidget** parent,
                  std::function<void(DialogAt<D>&)> more = {}) {
  driver.OnNext<D>([=](DialogAt<D>& d) {
    EXPECT_EQ(d->windowTitle(), caption);
    *parent = d->parentWidget();
    if (more) more(d);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(StatementCommandsTest, EachStatementCommandOpensItsDialogInTheProgram) {
  RegisterQueryDialogs();
  sheet::testing::ExportFolder folder;
  const std::string notAFolder = folder.path() + "/plain-file";
  std::ofstream(notAFolder) << "x";
  QuorvelRun quorvel(server);
  auto& driver = quorvel.driver();
  QWidget* parents[7] = {};
  ExpectOpened<CBalanceSheetDlg>(driver, "查询资产负债表", &parents[0], [](DialogAt<CBalanceSheetDlg>& d) {
    EXPECT_EQ(DateText(d, CBalanceSheetDlg::IDC_REPORT_DATE), "2024-03-15");
    EXPECT_EQ(d.CellText(CBalanceSheetDlg::IDC_ASSET_LIST, 9, 1), "64105.00");
  });
  ExpectOpened<CProfitSheetDlg>(driver, "利润表", &parents[1]);
  ExpectOpened<CSalaryStatDlg>(driver, "职工薪酬统计表", &parents[2], [](DialogAt<CSalaryStatDlg>& d) {
    EXPECT_EQ(d.RowCount(CSalaryStatDlg::IDC_SALARY_LIST), 2);
  });
  ExpectOpened<CConsignInStatDlg>(driver, "受托商品统计表", &parents[3]);
  ExpectOpened<CConsignOutStatDlg>(driver, "委托商品统计表", &parents[4]);
  ExpectOpened<CInvtStatDlg>(driver, "库存商品统计表", &parents[5],
                             [](DialogAt<CInvtStatDlg>& d) { EXPECT_EQ(DateText(d, 1038), "2024-03-20"); });
  // No folder can take the file: the spreadsheet "cannot be started", under quorvel's title.
  ExpectOpened<CInvtSheetDlg>(driver, "库存盘点表", &parents[6], [&](DialogAt<CInvtSheetDlg>& d) {
    d.Get<selectlib::CSelectIdCtrl>(CStockReportDlg::IDC_GOODS_PICKER)
        ->SetCurSelectedId(selectlib::IDTYPE_GOODS, velk::testing::kSwitch, 32, "开关");
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, 0);
    EXPECT_EQ(d.RowCount(CStockReportDlg::IDC_STOCK_LIST), 2);
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    d.Click(CStockReportDlg::IDC_EXPORT);
  });
  QWidget* frameWidget = nullptr;
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    frameWidget = &frame;
    for (int id : {ID_BALANCE_SHEET, ID_PROFIT_SHEET, ID_SALARY_STAT, ID_CONSIGN_IN_STAT, ID_CONSIGN_OUT_STAT,
                   ID_INVT_STAT, ID_INVT_SHEET})
      TriggerCommand(&frame, id);
  }),
            0);
  for (QWidget* parent : parents) EXPECT_EQ(parent, frameWidget);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  ASSERT_EQ(driver.Messages().Count(), 1) << driver.Messages().Texts().join("|").toStdString();
  const ui::MessageRecorder::Message m = driver.Messages().Messages()[0];
  EXPECT_EQ(m.text, ui::kNoSpreadsheetText);
  EXPECT_EQ(m.caption, "Quorvel");
  EXPECT_EQ(m.type & 0xFu, ui::MB_OK);
  // The title comes from the application name: a display name would be appended to the
  // title of every window on a desktop.
  EXPECT_EQ(QGuiApplication::applicationName(), "Quorvel");
}

}  // namespace
}  // namespace velk::finance::testing
