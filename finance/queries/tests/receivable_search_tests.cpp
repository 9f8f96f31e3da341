// The receivable search against the real server: the open items above an amount across
// partners, a second search replacing the first, and a failed search showing its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/queries/receivable_search_dlg.h"
#include "finance/queries/tests/query_books_client.h"
#include "finance/queries/tests/view_steps.h"
#include "platform/ui/testing/dialog_driver.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using clientui::CListCtrlEx;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using Search = DialogAt<CReceivableSearchDlg>;

class ReceivableSearchTest : public FailingQueryBooksTest {
 protected:
  void SetUp() override {
    FailingQueryBooksTest::SetUp();
    PostMoreSales();
  }
};

TEST_F(ReceivableSearchTest, ListsTheOpenItemsTheServerSelects) {
  DialogDriver driver;
  RunDialog<CReceivableSearchDlg>(driver, [&](Search& d) {
    EXPECT_EQ(Headings(d.Get<CListCtrlEx>(1087)),
              "单位名称|款项类别|发生日期|业务负责|未结金额|商品|未结数量|销售单价");
    EXPECT_EQ(d.RowCount(1087), 0);
    d.Click(IDC_SEARCH);  // no days (0) and no amount: every open item
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(1087)),
              (std::vector<std::string>{
                  "长河商行|建帐转入|2024-01-01||3000.00|||", "长河商行|资金借出|2024-03-02|王五|200.00|||",
                  "长河商行|未结销售|2024-03-15|王五|45.00|开关[86型][卷]|3|15.00",
                  "长河商行|资金借出|2024-03-15|王五|300.00|||", "东方公司|资金借出|2024-03-15|李四|160.00|||"}));
    d.SaveScreenshot("receivable_search_dlg");
    d.Type(IDC_OVERDUE_MONEY, "250");
    d.Type(IDC_OVERDUE_DAYS, "x");  // not a number: 0 days
    d.Click(IDC_SEARCH);
    EXPECT_EQ(RowTexts(d.Get<CListCtrlEx>(1087)),
              (std::vector<std::string>{"长河商行|建帐转入|2024-01-01||3000.00|||",
                                        "长河商行|资金借出|2024-03-15|王五|300.00|||"}));
    Fail(wire::REQ_OVERDUE_RECEIVABLES);
    d.Click(IDC_SEARCH);
    EXPECT_EQ(d.RowCount(1087), 0);
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
}

}  // namespace
}  // namespace velk::finance::testing
