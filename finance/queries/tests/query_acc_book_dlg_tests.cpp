// The account-book query against the real server with the first quarter's books: the tree
// it builds, the summary and detail books of a debit-side, a credit-side and a goods
// ledger with their running balances (the last one the key's own latest balance), the
// years, and the reversal of a posted voucher from its detail line, end to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "clientnet/account_requests.h"
#include "clientnet/finsheet_requests.h"
#include "finance/queries/account_tree_icons.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/cent_sum.h"
#include "finance/queries/load_acc_book_progress_dlg.h"
#include "finance/queries/query_acc_book_dlg.h"
#include "finance/queries/tests/query_books_client.h"
#include "finance/queries/tests/view_steps.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/voucher_view.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using clientui::CListCtrlEx;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using Book = DialogAt<CQueryAccBookDlg>;

using AccBookDialogTest = QueryBooksClientTest;
using FailingAccBookDialogTest = FailingQueryBooksTest;

CListCtrlEx* BookList(const Book& d) { return d.Get<CListCtrlEx>(IDC_BOOK_LIST); }

// Runs the dialog with `steps` inside it, then closes it.
void RunBook(DialogDriver& driver, const std::function<void(Book&)>& steps) {
  driver.OnNext<CQueryAccBookDlg>([steps](Book& d) {
    steps(d);
    d.Click(ui::IDCANCEL);
  });
  CQueryAccBookDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

const QStringList kCustomer = {"应收帐款与票据", "业务关系分管目录", "王五", "长河商行"};
const QStringList kSupplierPath = {"应付帐款与票据", "业务关系分管目录", "北方工厂"};
const QStringList kWireInStore1 = {"库存商品", "一号库", "商品分类目录", "线材", "铜线[2.5mm][卷]"};

// The tree shows every ledger but 1271 (which the server lists), relations under their
// member in charge and under their categories, goods under each storage area, members
// under the sales sub-accounts, "工资" under 6601 with the pay items, and no directory
// without a leaf below it.
TEST_F(AccBookDialogTest, BuildsTheChartAsATreeOfTheBooksRecords) {
  std::vector<clientnet::_LEDGER_ITEM> ledgers;
  clientnet::RequestLedgerList(NetPara(), "CUR", 0, &ledgers);
  ASSERT_TRUE(std::any_of(ledgers.begin(), ledgers.end(), [](const auto& l) { return l.LedgerId == 1271; }));
  DialogDriver driver;
  RunBook(driver, [&](Book& d) {
    QTreeWidget* tree = d->tree();
    QStringList roots;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) roots << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(roots.join(" ").toStdString(),
              "现金 银行存款 应收帐款与票据 预付帐款 其他应收款 委托商品 库存商品 待摊项目 固定资产 融资借款 "
              "应付帐款与票据 预收帐款 其他应付款 实收资本 本年利润 利润分配 营业和销售收入 营业外收入 "
              "营业和销售成本 税金及附加 经营管理费用 财务费用 营业外支出");
    EXPECT_EQ(TreeText(tree, TreeItemAt(tree, {"应收帐款与票据"})),
              "  业务关系分管目录\n"
              "    李四\n"
              "      东方公司\n"
              "    王五\n"
              "      长河商行\n"
              "  业务关系分类目录\n"
              "    华东客户\n"
              "      东方公司\n"
              "    长河商行\n");
    EXPECT_EQ(TreeText(tree, TreeItemAt(tree, {"库存商品"})),
              "  二号库\n"
              "    商品分类目录\n"
              "      线材\n"
              "        铝线[4mm][卷]\n"
              "        铜线[2.5mm][卷]\n"
              "  一号库\n"
              "    商品分类目录\n"
              "      线材\n"
              "        铝线[4mm][卷]\n"
              "        铜线[2.5mm][卷]\n");
    EXPECT_EQ(TreeText(tree, TreeItemAt(tree, {"营业和销售收入", "商品销售收入"})),
              "    企业成员目录\n"
              "      销售部\n"
              "        李四\n"
              "        王五\n"
              "    业务关系分类目录\n"
              "      华东客户\n"
              "        东方公司\n"
              "      长河商行\n"
              "    商品分类目录\n"
              "      线材\n"
              "        铝线[4mm][卷]\n"
              "        铜线[2.5mm][卷]\n");
    EXPECT_EQ(TreeText(tree, TreeItemAt(tree, {"营业和销售收入", "营业收入"})),
              "    企业成员目录\n    业务关系分类目录\n");
    EXPECT_EQ(TreeText(tree, TreeItemAt(tree, {"经营管理费用"})),
              "  固定资产折旧\n  待摊摊销\n  坏帐计提\n  工资\n    差旅费\n    招待费\n");
    EXPECT_EQ(TreeText(tree, TreeItemAt(tree, {"预付帐款"})), "  业务关系分管目录\n  业务关系分类目录\n");

    const clientnet::_ACCBOOK_NODE* wire = d->NodeOf(TreeItemAt(tree, kWireInStore1));
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->Kind, clientnet::ACCNODE_GOODS);
    EXPECT_EQ(wire->Style, 32);
    EXPECT_EQ(wire->LedgerId, 1405);
    EXPECT_EQ(wire->LedgerName, "库存商品");
    EXPECT_EQ(wire->SubId, velk::testing::kStore1);
    EXPECT_EQ(wire->SubName, "一号库");
    EXPECT_EQ(wire->InventoryId, velk::testing::kWire);
    EXPECT_EQ(wire->InventoryName, "铜线[2.5mm][卷]");
    // directories and leaves by their pictures
    EXPECT_EQ(TreeItemAt(tree, kWireInStore1)->icon(0).cacheKey(), AccountTreeImage(kTreeImageLeaf).cacheKey());
    EXPECT_EQ(TreeItemAt(tree, {"库存商品", "一号库"})->icon(0).cacheKey(),
              AccountTreeImage(kTreeImageDirectory).cacheKey());
    EXPECT_EQ(d.Text(IDC_BOOK_YEAR), "当前年度");
    EXPECT_TRUE(d.IsChecked(IDC_SUMMARY_BOOK));
  });
}

// The latest balance of one key (50583 with the financial date), shown on the book's side.
std::string LatestBalance(int ledger, int sub, int relation, int goods, bool creditSide) {
  clientnet::_FINSHEETLINE key;
  key.CountDate = FinDate();
  key.LedgerId = ledger;
  key.SubId = sub;
  key.BsRelationId = relation;
  key.InventoryId = goods;
  EXPECT_GT(clientnet::RequestFinSheetLatest(NetPara(), "CUR", &key).status, 0);
  return CentSum(creditSide ? -key.CloseSum : key.CloseSum).Text();
}

struct BookCase {
  const char* what;
  QStringList path;
  bool detail;
  const char* name;
  const char* headings;
  std::vector<std::string> rows;
};

// Each book as the list shows it: the opening carried forward, each day or line with the
// running balance on the book's side, and the name of the book.
TEST_F(AccBookDialogTest, ShowsTheBooksOfTheSelectedItemWithTheirRunningBalance) {
  const std::vector<BookCase> cases = {
      {"a debit-side ledger's summary",
       kCustomer,
       false,
       "应收帐款与票据-长河商行",
       "汇总日期|摘要|借方金额|贷方金额|余额(借方)",
       {"|上期结转|||3000.00", "2024-03-02|2024年03月02日汇总|500.00|0.00|3500.00",
        "2024-03-05|2024年03月05日汇总|0.00|300.00|3200.00"}},
      {"its detail",
       kCustomer,
       true,
       "应收帐款与票据-长河商行",
       "记帐日期|凭证号|摘要|借方金额|贷方金额|余额(借方)",
       {"||上期结转|||3000.00", "2024-03-02|000001|收到货款|500.00||3500.00",
        "2024-03-05|000002|收到货款||300.00|3200.00"}},
      {"a credit-side ledger's summary",
       kSupplierPath,
       false,
       "应付帐款与票据-北方工厂",
       "汇总日期|摘要|借方金额|贷方金额|余额(贷方)",
       {"|上期结转|||2000.00", "2024-03-08|2024年03月08日汇总|0.00|210.00|2210.00"}},
      {"its detail",
       kSupplierPath,
       true,
       "应付帐款与票据-北方工厂",
       "记帐日期|凭证号|摘要|借方金额|贷方金额|余额(贷方)",
       {"||上期结转|||2000.00", "2024-03-08|000003|收到货款||210.00|2210.00"}},
      {"a goods leaf's summary: money only",
       kWireInStore1,
       false,
       "库存商品-一号库-铜线[2.5mm][卷]",
       "汇总日期|摘要|借方金额|贷方金额|余额(借方)",
       {"|上期结转|||100.00", "2024-03-02|2024年03月02日汇总|0.00|30.00|70.00"}},
      {"its detail, with quantities",
       kWireInStore1,
       true,
       "库存商品-一号库-铜线[2.5mm][卷]",
       "记帐日期|凭证号|摘要|借数量|借方金额|贷数量|贷方金额|余数量|余额(借方)",
       {"||上期结转|||||10|100.00", "2024-03-02|000001|收到货款|||3|30.00|7|70.00"}},
      {"a goods category: money only",
       {"库存商品", "一号库", "商品分类目录", "线材"},
       true,
       "库存商品-一号库-线材",
       "记帐日期|凭证号|摘要|借方金额|贷方金额|余额(借方)",
       {"||上期结转|||500.00", "2024-03-02|000001|收到货款||30.00|470.00", "2024-03-15|000005|收到货款||80.00|390.00"}},
      {"a grouping directory: its ledger's whole book",
       {"应收帐款与票据", "业务关系分类目录"},
       false,
       "应收帐款与票据",
       "汇总日期|摘要|借方金额|贷方金额|余额(借方)",
       {"|上期结转|||3000.00", "2024-03-02|2024年03月02日汇总|500.00|0.00|3500.00",
        "2024-03-05|2024年03月05日汇总|0.00|300.00|3200.00", "2024-03-15|2024年03月15日汇总|160.00|0.00|3360.00"}},
      {"the pay items together",
       {"经营管理费用", "工资"},
       false,
       "经营管理费用-工资",
       "汇总日期|摘要|借方金额|贷方金额|余额(借方)",
       {"2024-03-10|2024年03月10日汇总|200.00|0.00|200.00"}},
  };
  DialogDriver driver;
  RunBook(driver, [&](Book& d) {
    for (const BookCase& c : cases) {
      d.Click(c.detail ? IDC_DETAIL_BOOK : IDC_SUMMARY_BOOK);
      ASSERT_TRUE(SelectTreePath(d->tree(), c.path)) << c.what;
      EXPECT_EQ(d.Text(IDC_BOOK_NAME).toStdString(), c.name) << c.what;
      EXPECT_EQ(Headings(BookList(d)), c.headings) << c.what;
      EXPECT_EQ(RowTexts(BookList(d)), c.rows) << c.what;
    }
    // the last running balance is the key's own latest balance, on the book's side
    d.Click(IDC_DETAIL_BOOK);
    ASSERT_TRUE(SelectTreePath(d->tree(), kSupplierPath));
    CListCtrlEx* list = BookList(d);
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 5).toStdString(),
              LatestBalance(2202, 0, velk::testing::kSupplier, 0, true));
    ASSERT_TRUE(SelectTreePath(d->tree(), kCustomer));
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 5).toStdString(),
              LatestBalance(1122, 0, velk::testing::kCustomer, 0, false));
    ASSERT_TRUE(SelectTreePath(d->tree(), kWireInStore1));
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 8).toStdString(),
              LatestBalance(1405, velk::testing::kStore1, 0, velk::testing::kWire, false));
    d.SaveScreenshot("query_acc_book_dlg");
  });
}

// A closed year's books are read through the year chosen in the combo; switching the
// radio buttons shows the other book of the same item at once.
TEST_F(AccBookDialogTest, ReadsTheBooksOfTheYearChosen) {
  CloseYear2023({{"2023-06-01",
                  {velk::testing::Line(velk::testing::kDebit, 1001, 1, 50.00),
                   velk::testing::Line(velk::testing::kCredit, 4001, 0, 50.00)}}});
  DialogDriver driver;
  RunBook(driver, [&](Book& d) {
    auto* year = d.Get<QComboBox>(IDC_BOOK_YEAR);
    ASSERT_EQ(year->count(), 2);
    EXPECT_EQ(year->itemText(0), "当前年度");
    EXPECT_EQ(year->itemText(1), "2023");
    ASSERT_TRUE(SelectTreePath(d->tree(), {"现金", "基本现金"}));
    EXPECT_EQ(RowTexts(BookList(d)),
              (std::vector<std::string>{"|上期结转|||10000.00", "2024-03-10|2024年03月10日汇总|0.00|200.00|9800.00"}));
    d.Choose(IDC_BOOK_YEAR, 1);
    d.Click(IDC_DETAIL_BOOK);
    EXPECT_EQ(RowTexts(BookList(d)),
              (std::vector<std::string>{"||上期结转|||800.00", "2023-06-01|000001|测试|50.00||850.00"}));
    d.Click(IDC_SUMMARY_BOOK);
    EXPECT_EQ(RowTexts(BookList(d)),
              (std::vector<std::string>{"|上期结转|||800.00", "2023-06-01|2023年06月01日汇总|50.00|0.00|850.00"}));
  });
}

// While the tree is built the progress window shows and is painted after each ledger,
// rising; once the dialog is up it is gone.
TEST_F(AccBookDialogTest, ShowsProgressWhileTheTreeIsBuilt) {
  struct PaintWatch : QObject {
    std::vector<int> values;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && watched->objectName() == QString::number(IDC_LOAD_PROGRESS))
        if (auto* bar = qobject_cast<QProgressBar*>(watched)) values.push_back(bar->value());
      return false;
    }
  } watch;
  qApp->installEventFilter(&watch);
  DialogDriver driver;
  RunBook(driver, [&](Book&) {
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_EQ(dynamic_cast<CLoadAccBookProgressDlg*>(w), nullptr) << "the progress window outlived the build";
  });
  qApp->removeEventFilter(&watch);
  ASSERT_GE(watch.values.size(), 10u);
  EXPECT_TRUE(std::is_sorted(watch.values.begin(), watch.values.end()));
  EXPECT_GT(watch.values.back(), 90);
}

// Drags the bar by dx pixels with the mouse.
void DragBar(QWidget* bar, int dx) {
  const QPointF from(bar->rect().center());
  const QPointF to = from + QPointF(dx, 0);
  for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, from}, std::pair{QEvent::MouseMove, to},
                          std::pair{QEvent::MouseButtonRelease, to}}) {
    QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  }
}

// The bar between tree and list moves the tree's right edge and the list's left edge
// together, from 50 pixels left to 200 pixels right of where it stood when the dialog
// opened, however far the mouse goes.
TEST_F(AccBookDialogTest, TheSplitterBarSharesTheWidthBetweenTreeAndList) {
  DialogDriver driver;
  RunBook(driver, [&](Book& d) {
    QWidget* bar = d.Get<QWidget>(IDC_ACC_SPLITTER);
    QWidget* tree = d->tree();
    CListCtrlEx* list = BookList(d);
    const int treeWidth = tree->width();
    const int gap = list->x() - tree->geometry().right();
    struct Case {
      int dx;
      int treeGrown;  // since the dialog opened
    } cases[] = {{100, 100}, {300, 200}, {-30, 170}, {-400, -50}, {0, -50}, {60, 10}};
    for (const Case& c : cases) {
      DragBar(bar, c.dx);
      EXPECT_TRUE(ui::testing::WaitUntil([&] { return tree->width() == treeWidth + c.treeGrown; })) << c.dx;
      EXPECT_TRUE(ui::testing::WaitUntil([&] { return list->x() - tree->geometry().right() == gap; })) << c.dx;
      EXPECT_GT(bar->x(), tree->geometry().right()) << c.dx;  // the bar stays between them
      EXPECT_LT(bar->geometry().right(), list->x()) << c.dx;
    }
  });
}

// A double-click on a detail line opens that voucher; "制作冲正" there brings its reversing
// lines into the make-voucher dialog, which posts them; the ledger then shows the reversal
// and the balance as it was before the voucher.
TEST_F(AccBookDialogTest, ReversesAPostedVoucherFromItsDetailLine) {
  DialogDriver driver;
  bool madeReversal = false;
  RunBook(driver, [&](Book& d) {
    d.Click(IDC_DETAIL_BOOK);
    ASSERT_TRUE(SelectTreePath(d->tree(), kCustomer));
    ASSERT_EQ(RowText(BookList(d), 1), "2024-03-02|000001|收到货款|500.00||3500.00");
    driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) {
      EXPECT_EQ(q.Text(IDC_QUERY_NUMBER).toInt(), 1);
      EXPECT_EQ(q.Text(IDC_QUERY_MONTH).toInt(), 3);
      EXPECT_EQ(q->Lines().size(), 4u);
      q.Click(IDC_MAKE_REVERSAL);
    });
    driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& m) {
      ASSERT_EQ(m->Lines().size(), 4u);
      EXPECT_EQ(m->Lines()[0].ReverseId, "202403000001");
      EXPECT_EQ(m->Lines()[0].ActionType, wire::ACTION_DEBIT);  // the same side, the money negated
      EXPECT_EQ(m->Lines()[0].SumofMoney, -500.00);
      EXPECT_EQ(m.RowCount(IDC_VOUCHER_LINES), 4);
      m.Click(IDC_POST_VOUCHER);
      madeReversal = m->Lines().empty();
      m.Click(ui::IDCANCEL);
    });
    d.DoubleClickRow(IDC_BOOK_LIST, 1);
    EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), kPostedText);
    d.Click(IDC_DETAIL_BOOK);  // shows the book again
    EXPECT_EQ(RowTexts(BookList(d)),
              (std::vector<std::string>{"||上期结转|||3000.00", "2024-03-02|000001|收到货款|500.00||3500.00",
                                        "2024-03-05|000002|收到货款||300.00|3200.00",
                                        "2024-03-15|000006|冲正202403-000001号|-500.00||2700.00"}));
  });
  EXPECT_TRUE(madeReversal);
}

// Nothing opens from the "上期结转" row, from the summary book, or when the voucher query is
// closed without a reversal.
TEST_F(AccBookDialogTest, OpensNothingWhereNoReversalCanBeMade) {
  DialogDriver driver;
  RunBook(driver, [&](Book& d) {
    d.Click(IDC_DETAIL_BOOK);
    ASSERT_TRUE(SelectTreePath(d->tree(), kCustomer));
    d.DoubleClickRow(IDC_BOOK_LIST, 0);  // 上期结转
    d.Click(IDC_SUMMARY_BOOK);
    d.DoubleClickRow(IDC_BOOK_LIST, 1);
    d.Click(IDC_DETAIL_BOOK);
    driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) { q.Click(ui::IDCANCEL); });
    d.DoubleClickRow(IDC_BOOK_LIST, 2);
    EXPECT_TRUE(driver.AllDone());
  });
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// Without the year list the combo was empty and the books read the current year without a
// word; the failure is said and the dialog does not open. A book whose request fails is
// said, its list left without rows (not even the opening row) and marked unread.
TEST_F(FailingAccBookDialogTest, SaysAFailedReadAndShowsNoBookItCouldNotRead) {
  Fail(wire::REQ_YEAR_LIST);
  DialogDriver driver;
  CQueryAccBookDlg unopened(nullptr);
  EXPECT_EQ(unopened.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
  Fail(0);
  RunBook(driver, [&](Book& d) {
    d.Click(IDC_DETAIL_BOOK);
    Fail(wire::REQ_LEDGER_DETAIL_BOOK);
    ASSERT_TRUE(SelectTreePath(d->tree(), kSupplierPath));
    EXPECT_EQ(BookList(d)->GetItemCount(), 0);
    EXPECT_TRUE(BookList(d)->IsUnread());
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText, kFailText}));
}

}  // namespace
}  // namespace velk::finance::testing
