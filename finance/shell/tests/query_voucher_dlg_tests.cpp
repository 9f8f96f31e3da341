// The voucher query and reversal dialog on books that span two months of a closed year and
// the current year: opening on a voucher by its id, paging within a month, a year that is not
// listed, a month without vouchers, and "制作冲正" on a voucher of three sub-numbers with a
// bill line, posted from the make-voucher dialog and refused the second time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>

#include <iterator>

#include "clientnet/net_transact.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/finance_books.h"
#include "finance/testing/quorvel_run.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using testing::FinanceBooks;
using testing::TriggerCommand;
using ui::testing::App;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// Books established late in November 2024: two vouchers in November, one in December, the
// year closed; the current year is 2025.
class QueryVoucherDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App(); }

  void SetUp() override {
    ASSERT_EQ(books.Post(books.CashToBank(10, "十一月第一张")).status, 0);
    november1 = books.LastVoucherId("2024-11");
    ASSERT_EQ(books.Post(books.CashToBank(20, "十一月第二张")).status, 0);
    november2 = books.LastVoucherId("2024-11");
    books.WalkFinDayTo("2024-12-02");
    ASSERT_EQ(books.Post(books.CashToBank(30, "十二月")).status, 0);
    december = books.LastVoucherId("2024-12");
    books.WalkFinDayTo("2025-01-01");
    ASSERT_FALSE(HasFatalFailure());
  }

  // Opens the dialog on the id and runs the step on it.
  VoucherLines Open(const std::string& id, const std::function<void(DialogAt<CQueryVoucherDlg>&)>& step,
                    int expected = ui::IDCANCEL) {
    VoucherLines out;
    CQueryVoucherDlg dlg(nullptr, id, &out);
    DialogDriver driver;
    driver.OnNext<CQueryVoucherDlg>(step);
    EXPECT_EQ(dlg.DoModal(), expected);
    EXPECT_TRUE(dlg.Shown());
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();  // never a message
    return out;
  }

  static void ExpectShown(DialogAt<CQueryVoucherDlg>& d, const char* year, const char* month, const char* number,
                          const char* summary) {
    EXPECT_EQ(d.Text(IDC_QUERY_YEAR), year);
    EXPECT_EQ(d.Text(IDC_QUERY_MONTH), month);
    EXPECT_EQ(d.Text(IDC_QUERY_NUMBER), number);
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0), summary);
  }

  FinanceBooks books{"2024-11-28"};
  clientui::testing::InstalledProgram installed{books.session(), "Quorvel"};
  std::string november1, november2, december;
};

// By id into the closed year's archive; paging stays in the month and stops at its ends; a
// month change shows its last voucher; the current year's empty month clears what was shown
// (nothing of another voucher may stay under an empty number).
TEST_F(QueryVoucherDlgTest, OpensByIdPagesWithinTheMonthAndClearsAnEmptyMonth) {
  Open(november1, [&](DialogAt<CQueryVoucherDlg>& d) {
    const QString first = QString::number(std::stoi(november1.substr(6)));
    ExpectShown(d, "2024", "11", first.toUtf8().constData(), "十一月第一张");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_MAKER, 0, 0), "admin");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_DATE, 0, 0), "2024-11-28");
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "10.00");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_LINES, 0, 1), "基本户");
    d.Click(IDC_QUERY_NEXT);
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0), "十一月第二张");
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "20.00");
    d.Click(IDC_QUERY_PREVIOUS);
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0), "十一月第一张");
    auto* numbers = d.template Get<QComboBox>(IDC_QUERY_NUMBER);
    d.Choose(IDC_QUERY_NUMBER, 0);
    d.Click(IDC_QUERY_PREVIOUS);  // the first: stays
    EXPECT_EQ(numbers->currentIndex(), 0);
    d.Choose(IDC_QUERY_NUMBER, numbers->count() - 1);
    const QString last = d.CellText(IDC_QUERY_SUMMARY, 0, 0);
    d.Click(IDC_QUERY_NEXT);  // the last: stays
    EXPECT_EQ(numbers->currentIndex(), numbers->count() - 1);
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0), last);

    d.Choose(IDC_QUERY_MONTH, "12");  // December's last voucher
    EXPECT_EQ(d.Text(IDC_QUERY_NUMBER), QString::number(std::stoi(books.LastVoucherId("2024-12", "2024").substr(6))));
    d.Choose(IDC_QUERY_YEAR, kCurrentYearText);  // January 2025: no voucher yet
    EXPECT_EQ(d.Text(IDC_QUERY_MONTH), "01");
    EXPECT_EQ(numbers->count(), 0);
    for (int list : {IDC_QUERY_SUMMARY, IDC_VOUCHER_MAKER, IDC_VOUCHER_DATE, IDC_VOUCHER_LINES})
      EXPECT_EQ(d.RowCount(list), 0) << list;
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "");
    EXPECT_EQ(d.template Get<QTabBar>(IDC_VOUCHER_TABS)->count(), 1);
    d.Click(IDC_MAKE_REVERSAL);  // nothing shown: nothing to reverse, the dialog stays
    EXPECT_TRUE(d->isVisible());
    d.Click(ui::IDCANCEL);
  });
}

// An id of a year that is not listed falls back to the first year (the current one), and a
// month or number missing there to the last one; no id opens the latest voucher.
TEST_F(QueryVoucherDlgTest, AYearNotListedFallsBackToTheFirstYearsLastVoucher) {
  ASSERT_EQ(books.Post(books.CashToBank(40, "一月")).status, 0);
  const std::string january = books.LastVoucherId("2025-01");
  const QString number = QString::number(std::stoi(january.substr(6)));
  for (const std::string& id : {std::string("201911000001"), std::string("202507000099"), std::string()}) {
    SCOPED_TRACE(id);
    Open(id, [&](DialogAt<CQueryVoucherDlg>& d) {
      ExpectShown(d, "当前年度", "01", number.toUtf8().constData(), "一月");
      EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "40.00");
      d.PressEscape();
    });
  }
}

// The reversal road from the make-voucher dialog: the query shows the latest voucher (three
// sub-numbers, a bill line); "制作冲正" puts its reversal into the make-voucher dialog, which
// posts it; the original is then marked reversed, and reversing it again is refused.
TEST_F(QueryVoucherDlgTest, AReversalMadeInTheQueryIsPostedOnceFromTheMakeVoucherDialog) {
  const std::string bill = books.MakeVerifiedPurchase(5, "50.00");
  ASSERT_EQ(bill.size(), 15u);
  VoucherLines voucher = {
      books.Line(1, 1, wire::LEDGER_STOCK, books.ids().area1, wire::ACTION_DEBIT, 50, "三分号"),
      books.Line(1, 2, wire::LEDGER_CASH, books.ids().cash, wire::ACTION_CREDIT, 50, "三分号"),
      books.Line(2, 1, wire::LEDGER_BANK, books.ids().bank, wire::ACTION_DEBIT, 12.34, "三分号"),
      books.Line(2, 2, wire::LEDGER_CASH, books.ids().cash, wire::ACTION_CREDIT, 12.34, "三分号"),
      books.Line(3, 1, wire::LEDGER_CASH, books.ids().cash, wire::ACTION_DEBIT, 0.5, "三分号"),
      books.Line(3, 2, wire::LEDGER_BANK, books.ids().bank, wire::ACTION_CREDIT, 0.5, "三分号"),
  };
  voucher[0].InventoryId = books.ids().goods1;
  voucher[0].Amount = 5;
  voucher[0].BillId = bill;
  ASSERT_EQ(books.Post(voucher).status, 0);
  const std::string original = books.LastVoucherId("2025-01");
  const std::string summary = "冲正202501-" + original.substr(6) + "号";

  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_QUERY_VOUCHER);  // reversal made in the query
    EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY).toStdString(), summary);
    EXPECT_EQ(d.template Get<QTabBar>(IDC_VOUCHER_TABS)->count(), 3);
    EXPECT_EQ(d.CellText(IDC_VOUCHER_LINES, 0, 3), "-5");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_LINES, 0, 4), "-50.00");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_LINES, 0, 2), "螺丝钉[M4][盒]");
    const VoucherLines& lines = dlg.Lines();
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Descript, summary);
      EXPECT_EQ(lines[i].ReverseId, original);
      EXPECT_EQ(lines[i].ActionType, voucher[i].ActionType);
      EXPECT_EQ(lines[i].TabId, voucher[i].TabId);
    }
    EXPECT_EQ(lines[0].Amount, -5);
    EXPECT_EQ(lines[0].Flag, 2);  // the bill line's bit 2 flipped
    EXPECT_EQ(lines[0].BillId, bill);
    EXPECT_EQ(lines[2].SumofMoney, -12.34);
    EXPECT_EQ(lines[3].Flag, 0);
    d.Click(IDC_POST_VOUCHER);
    EXPECT_TRUE(dlg.Lines().empty());
    TriggerCommand(d.root(), ID_QUERY_VOUCHER);  // the same voucher once more
    EXPECT_EQ(dlg.Lines().size(), 6u);
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(dlg.Lines().size(), 6u);  // refused: kept
    d.PressEscape();
  });
  driver.OnNext<CQueryVoucherDlg>([&](DialogAt<CQueryVoucherDlg>& d) {
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0), "三分号");
    auto* tabs = d.template Get<QTabBar>(IDC_VOUCHER_TABS);
    ASSERT_EQ(tabs->count(), 3);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "12.34");
    tabs->setCurrentIndex(0);
    d.SaveScreenshot("query_voucher_three_tabs");
    d.Click(IDC_MAKE_REVERSAL);
  });
  driver.OnNext<CQueryVoucherDlg>([&](DialogAt<CQueryVoucherDlg>& d) {
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0).toStdString(), summary);  // the newest: the reversal
    d.Click(IDC_QUERY_PREVIOUS);
    EXPECT_EQ(d.CellText(IDC_QUERY_SUMMARY, 0, 0), "三分号");
    d.Click(IDC_MAKE_REVERSAL);
  });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  const QStringList texts = driver.Messages().Texts();
  ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
  EXPECT_EQ(texts[0], kPostedText);
  EXPECT_EQ(texts[1], "目标凭证已经被冲正过，不能重复冲正操作！");
  EXPECT_EQ(books.Query(original).front().IsReversed, 1);
}

// The query opened on a server whose answer did not come: it opened empty without a word,
// and the make-voucher dialog took that for a look at the last voucher it was asked to show.
// Then, once the failure was said, it opened empty all the same, which read as books without
// the voucher looked for. An answer of the opening lost, whichever: one time-out and one box,
// nothing asked after it, the dialog never shown and ended with IDCANCEL, the caller's lines
// untouched, and its opener told it showed nothing.
TEST_F(QueryVoucherDlgTest, AnOpeningWhoseAnswerIsLostSaysSoOnceAndDoesNotOpen) {
  velk::testing::HoldingProxy proxy(books.server().requestPort());
  books.session().para.RequestPort = proxy.port();
  books.session().para.TimeOut = 1;
  const int opening[] = {wire::REQ_YEAR_LIST, wire::REQ_YEAR_CHECK, wire::REQ_VOUCHER_LAST_ID, wire::REQ_VOUCHER_QUERY};
  for (std::size_t lost = 0; lost < std::size(opening); ++lost) {
    SCOPED_TRACE(opening[lost]);
    proxy.HoldAnswersOf({opening[lost]});
    int before[std::size(opening)];
    for (std::size_t i = 0; i < std::size(opening); ++i) before[i] = proxy.Requests(opening[i]);
    VoucherLines out;
    CQueryVoucherDlg dlg(nullptr, december, &out);
    bool shownOnScreen = false;
    QObject::connect(&dlg, &QDialog::finished, [&] { shownOnScreen = shownOnScreen || dlg.isVisible(); });
    DialogDriver driver;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(shownOnScreen);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.Shown());
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::MSG_ANSWER_TIMEOUT)});
    for (std::size_t i = 0; i < std::size(opening); ++i)
      EXPECT_EQ(proxy.Requests(opening[i]) - before[i], i <= lost ? 1 : 0) << opening[i];
  }
}

// Only "制作冲正" ends the dialog with IDOK. Enter in a combo or list of the dialog, which has
// no default button, used to end it with IDOK although nothing was reversed: the user lost
// the dialog while choosing a year. Enter does nothing anywhere but on a focused button.
TEST_F(QueryVoucherDlgTest, EnterInTheChoicesOrTheLinesLeavesTheDialogOpen) {
  const VoucherLines out = Open(december, [](DialogAt<CQueryVoucherDlg>& d) {
    for (int id : {IDC_QUERY_YEAR, IDC_QUERY_MONTH, IDC_QUERY_NUMBER, IDC_VOUCHER_LINES, IDC_QUERY_SUMMARY}) {
      SCOPED_TRACE(id);
      d.PressEnter(id);
      EXPECT_TRUE(d->isVisible());
    }
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(out.empty());
}

// "返回" and Esc leave the caller's lines as they were.
TEST_F(QueryVoucherDlgTest, ReturningLeavesTheCallersLinesUntouched) {
  VoucherLines out = books.CashToBank(1, "保留");
  const VoucherLines before = out;
  for (bool escape : {false, true}) {
    CQueryVoucherDlg dlg(nullptr, december, &out);
    DialogDriver driver;
    driver.OnNext<CQueryVoucherDlg>([escape](auto& d) { escape ? d.PressEscape() : d.Click(ui::IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(out, before);
  }
}

}  // namespace
}  // namespace velk::finance
