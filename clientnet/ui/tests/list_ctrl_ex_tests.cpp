// The report list: row height, cell colours as drawn, the selected-row colour of each
// program, and editing a cell in place. Pixels are read from the list as it draws itself.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_fit.h"
#include "platform/ui/qt_color.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::clientui {
namespace {

using ui::RGB;
using ui::ToQColor;
using ui::testing::App;
using ui::testing::PressKey;
using ui::testing::WaitUntil;

// A filled list as the voucher dialogs show one: goods, quantity, money.
void Fill(CListCtrlEx& list, int rows) {
  list.InsertColumn(0, "商品名称", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "数量", LVCFMT_RIGHT, 60);
  list.InsertColumn(2, "金额", LVCFMT_CENTER, 100);
  const char* names[] = {"办公桌", "文件柜", "打印机", "复印纸", "电脑主机"};
  for (int i = 0; i < rows; ++i) {
    int row = list.InsertItem(i, names[i % 5]);
    list.SetItemText(row, 1, QString::number(i + 1));
    list.SetItemText(row, 2, QString::number((i + 1) * 1250.5, 'f', 2));
  }
}

QColor PixelIn(CListCtrlEx& list, int row, int column) {
  const QImage img = list.viewport()->grab().toImage();
  const QRect cell = list.visualRect(list.model()->index(row, column));
  return img.pixelColor(cell.left() + 1, cell.bottom() - 1);  // a corner, clear of the text
}

// True when some pixel of the cell is close to the colour (text strokes carry it).
bool CellHasInk(CListCtrlEx& list, int row, int column, QColor ink) {
  const QImage img = list.viewport()->grab().toImage();
  const QRect cell = list.visualRect(list.model()->index(row, column));
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) {
      QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 90)
        return true;
    }
  return false;
}

class CListCtrlExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    CListCtrlEx::SetFinanceStyle(false);
  }
  void TearDown() override { CListCtrlEx::SetFinanceStyle(false); }
};

// The screens put their lists together from column tables and rows of texts: a table's
// columns must follow those the list has, each with its heading, format and width, and a row
// must come after the last one with its texts in column order (a shorter row leaves the rest
// empty).
TEST_F(CListCtrlExTest, TakesColumnTablesAfterItsOwnColumnsAndAppendsRowsOfTexts) {
  CListCtrlEx list;
  list.InsertColumn(0, "单据编号", LVCFMT_LEFT, 90);
  const ui::ListColumn table[] = {{"数量", ui::kAlignRight, 60}, {"单位", ui::kAlignCenter, 45}};
  list.InsertColumns(table);
  ASSERT_EQ(list.columnCount(), 3);
  EXPECT_EQ(list.horizontalHeaderItem(1)->text(), "数量");
  EXPECT_EQ(list.ColumnFormat(1), LVCFMT_RIGHT);
  EXPECT_EQ(list.columnWidth(1), 60);
  EXPECT_EQ(list.horizontalHeaderItem(2)->text(), "单位");
  EXPECT_EQ(list.ColumnFormat(2), LVCFMT_CENTER);
  EXPECT_EQ(list.columnWidth(2), 45);

  EXPECT_EQ(list.AppendItem({"24030400001-001", "12", "盒"}), 0);
  EXPECT_EQ(list.AppendItem({"24030400002-001"}), 1);
  EXPECT_EQ(list.GetItemText(0, 2), "盒");
  EXPECT_EQ(list.GetItemText(1, 0), "24030400002-001");
  EXPECT_EQ(list.GetItemText(1, 1), "");
}

// Lists mark rows by colour (red reversal rows, highlighted totals); the colours must be the
// ones drawn, a second colour for the same cell must not replace the first, and rows added
// after "delete all" must come up uncoloured.
TEST_F(CListCtrlExTest, DrawsCellColoursFirstColourWinsAndDeleteAllForgetsThem) {
  CListCtrlEx list;
  Fill(list, 5);
  list.SetRowHeight(21);
  list.SetCellBkColor(0, 1, RGB(200, 230, 255));
  list.SetCellBkColor(0, 1, RGB(0, 255, 0));  // ignored: the cell has its colour
  list.SetCellTextColor(1, 2, RGB(255, 0, 0));
  list.SetCellBkColor(2, 3, RGB(255, 255, 160));
  list.resize(320, 200);
  list.show();
  ASSERT_TRUE(WaitUntil([&] { return list.isVisible(); }));

  EXPECT_EQ(list.rowHeight(3), 21);
  EXPECT_EQ(PixelIn(list, 1, 0), QColor(200, 230, 255));
  EXPECT_EQ(PixelIn(list, 3, 2), QColor(255, 255, 160));
  EXPECT_EQ(PixelIn(list, 1, 1), list.palette().color(QPalette::Base));
  EXPECT_TRUE(CellHasInk(list, 2, 1, QColor(255, 0, 0)));
  EXPECT_FALSE(CellHasInk(list, 3, 1, QColor(255, 0, 0)));
  list.grab().save(ui::testing::ScreenshotPath("list_ctrl_ex"));

  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  Fill(list, 5);
  COLORREF c;
  EXPECT_FALSE(list.GetCellBkColor(0, 1, c));
  EXPECT_EQ(PixelIn(list, 1, 0), list.palette().color(QPalette::Base));
  EXPECT_FALSE(CellHasInk(list, 2, 1, QColor(255, 0, 0)));
}

// The finance client's selected row is RGB(244,216,115) even without the focus; the other
// programs use the system highlight. Selected text takes the highlight-text colour only
// when the list has the focus or shows its selection always.
TEST_F(CListCtrlExTest, SelectedRowIsFilledWithTheProgramsSelectionColour) {
  CListCtrlEx list;
  Fill(list, 3);
  list.SetCellBkColor(1, 1, RGB(0, 0, 255));  // a selected row hides the cell colour
  list.resize(320, 150);
  list.show();
  ui::testing::ProcessEventsFor(50);  // let the window system settle activation first
  list.clearFocus();
  ASSERT_FALSE(list.hasFocus());
  list.SelectItem(1);
  EXPECT_EQ(list.GetSelectedItem(), 1);
  EXPECT_EQ(PixelIn(list, 1, 1), list.palette().color(QPalette::Active, QPalette::Highlight));

  CListCtrlEx::SetFinanceStyle(true);
  list.viewport()->update();
  EXPECT_EQ(PixelIn(list, 1, 1), ToQColor(kFinanceSelectedRowColor));
  const QColor highlightText = list.palette().color(QPalette::Active, QPalette::HighlightedText);
  EXPECT_FALSE(CellHasInk(list, 1, 0, highlightText));  // no focus: black text
  list.SetShowSelAlways(true);
  EXPECT_TRUE(CellHasInk(list, 1, 0, highlightText));
}

TEST_F(CListCtrlExTest, RowHeightZeroLeavesTheHeightToTheList) {
  CListCtrlEx plain;
  Fill(plain, 1);
  CListCtrlEx list;
  Fill(list, 2);
  list.SetRowHeight(23);
  EXPECT_EQ(list.rowHeight(1), 23);
  list.SetRowHeight(0);
  EXPECT_EQ(list.rowHeight(1), plain.rowHeight(0));
  EXPECT_EQ(list.ColumnFormat(1), LVCFMT_RIGHT);
  list.SetItemData(1, 4711);
  EXPECT_EQ(list.GetItemData(1), 4711);
  EXPECT_EQ(list.GetItemText(1, 2), "2501.00");
}

// The registers edit a cell by laying the dialog's own edit over it: the edit must sit on
// the cell, write its text back, and follow the cell when the list scrolls (hidden while
// the cell is out of sight, back over it when it returns).
class CellEditDlg : public ui::CDialog {
 public:
  CellEditDlg() {
    auto* layout = new QVBoxLayout(this);
    list = new CListCtrlEx(this);
    ui::SetCtrlId(list, 1087);
    layout->addWidget(list);
    editor = new QLineEdit(this);
    editor->hide();
    connect(list, &QTableWidget::cellClicked, this, [this](int row, int column) {
      if (column != 1) return;
      editor->setText(list->GetItemText(row, column));
      list->BeginCellEdit(this, column, row, editor);
    });
    connect(editor, &QLineEdit::returnPressed, this, [this] {
      list->SetItemText(list->EditRow(), list->EditColumn(), editor->text());
      list->EndCellEdit();
    });
  }
  CListCtrlEx* list;
  QLineEdit* editor;

 protected:
  void OnOK() override {}  // Enter belongs to the editor here
};

void ClickCell(CListCtrlEx* list, int row, int column) {
  const QPoint at = list->visualRect(list->model()->index(row, column)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QApplication::sendEvent(list->viewport(), &release);
}

QRect CellInDialog(CellEditDlg& dlg, int row, int column) {
  QRect cell = dlg.list->visualRect(dlg.list->model()->index(row, column));
  return QRect(dlg.list->viewport()->mapTo(&dlg, cell.topLeft()), cell.size());
}

TEST_F(CListCtrlExTest, EditsACellInPlaceAndTheEditorFollowsTheCellWhenScrolling) {
  CListCtrlEx::SetFinanceStyle(true);
  CellEditDlg dlg;
  Fill(*dlg.list, 40);
  dlg.list->SetRowHeight(19);
  dlg.resize(360, 240);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }));

  ClickCell(dlg.list, 2, 1);
  ASSERT_TRUE(dlg.list->IsEditing());
  EXPECT_TRUE(dlg.editor->isVisible());
  EXPECT_EQ(dlg.editor->geometry(), CellInDialog(dlg, 2, 1));
  EXPECT_EQ(dlg.editor->text(), "3");

  dlg.list->verticalScrollBar()->setValue(dlg.list->verticalScrollBar()->maximum());
  WaitUntil([] { return false; }, 50);
  EXPECT_FALSE(dlg.editor->isVisible());
  dlg.list->verticalScrollBar()->setValue(0);
  WaitUntil([] { return false; }, 50);
  EXPECT_TRUE(dlg.editor->isVisible());
  EXPECT_EQ(dlg.editor->geometry(), CellInDialog(dlg, 2, 1));

  dlg.editor->selectAll();
  dlg.editor->insert("99");
  PressKey(dlg.editor, Qt::Key_Return);
  EXPECT_EQ(dlg.list->GetItemText(2, 1), "99");
  EXPECT_FALSE(dlg.list->IsEditing());
  EXPECT_FALSE(dlg.editor->isVisible());
  EXPECT_TRUE(dlg.isVisible());

  ClickCell(dlg.list, 3, 0);  // not an editable column
  EXPECT_FALSE(dlg.list->IsEditing());
}

// A notice refills a register's list while the user types in a cell: the typed value once
// stayed in the editor and went, at the next Enter, into whatever record then stood in the
// edited row. Refilling ends the edit first and hands the value over with its own row.
TEST_F(CListCtrlExTest, RefillingTheListEndsARunningEditKeepingTheValueWithItsRow) {
  CellEditDlg dlg;
  Fill(*dlg.list, 5);
  std::vector<std::pair<int, QString>> ended;
  QObject::connect(dlg.list, &CListCtrlEx::CellEditEnded,
                   [&](int row, int, const QString& text) { ended.emplace_back(row, text); });
  dlg.resize(360, 240);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }));
  ClickCell(dlg.list, 2, 1);
  ASSERT_TRUE(dlg.list->IsEditing());
  dlg.editor->selectAll();
  dlg.editor->insert("77");

  dlg.list->DeleteAllItems();  // the refill a notice does
  EXPECT_EQ(ended, (std::vector<std::pair<int, QString>>{{2, "77"}}));
  EXPECT_FALSE(dlg.list->IsEditing());
  EXPECT_FALSE(dlg.editor->isVisible());
  Fill(*dlg.list, 5);
  PressKey(dlg.editor, Qt::Key_Return);  // a late Enter writes nowhere
  for (int row = 0; row < 5; ++row) EXPECT_NE(dlg.list->GetItemText(row, 1), "77") << row;
  EXPECT_EQ(ended.size(), 1u);
}

// A list in a window, its first column declaring the red-ink reference as its widest text
// and showing it in its one row.
struct ReferenceList {
  QWidget window;
  CListCtrlEx* list = new CListCtrlEx(&window);
  const QString reference = QStringLiteral("冲202612000001001号");

  ReferenceList(int fontPixels, bool icon, bool grid) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    QFont font = list->font();
    font.setPixelSize(fontPixels);
    list->setFont(font);
    list->setShowGrid(grid);
    const QByteArray widest = reference.toUtf8();
    const ui::ListColumn columns[] = {{"备注", ui::kAlignLeft, 60, widest.constData()}};
    list->InsertColumns(columns);
    list->InsertItem(0, reference);
    if (icon) {
      QPixmap square(16, 16);
      square.fill(Qt::darkCyan);
      list->SetItemIcon(0, QIcon(square));
    }
    window.resize(600, 200);
    window.show();
  }

  // The cell as painted at this column width, its grid line left out.
  QImage CellAt(int width) {
    list->setColumnWidth(0, width);
    const QImage shown = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    return shown.copy(cell.left(), cell.top(), width - (list->showGrid() ? 1 : 0), cell.height());
  }
  // The painted text is whole: the cell shows what a cell with room to spare shows there.
  bool PaintedWholeAt(int width) {
    const QImage wide = CellAt(400);
    const QImage narrow = CellAt(width);
    return narrow == wide.copy(0, 0, narrow.width(), narrow.height());
  }
  bool CheckPassesAt(int width) {
    list->setColumnWidth(0, width);
    for (const QString& line : ui::ListsThatDoNotFit(&window))
      if (line.contains("cuts")) return false;
    return true;
  }
};

// The narrowest width in [1, 400] at which `holds` is true (it holds at every wider one).
int NarrowestWhere(const std::function<bool(int)>& holds) {
  int low = 1, high = 400;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (holds(mid))
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

// The screen-fit check measured a column's widest text in the list's font, while the cells
// draw in their own 12-pixel font 3 pixels in from each side (after the icon when there is
// one): with a bigger font it asked for room no text needed, with a smaller one (or an icon
// in the cell) it passed columns whose painted text was cut. Whatever the list's font, the
// check passes a column from the width at which the painted text is whole (a glyph's ink may
// end a pixel or two inside its advance, which the check counts).
TEST_F(CListCtrlExTest, TheScreenFitCheckPassesAColumnFromTheWidthAtWhichItsPaintedTextIsWhole) {
  const struct Case {
    int fontPixels;
    bool icon;
    bool grid;
  } cases[] = {{12, false, false}, {9, false, false}, {18, false, true}, {12, true, false}, {16, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.fontPixels << " px, icon " << c.icon << ", grid " << c.grid);
    ReferenceList shown(c.fontPixels, c.icon, c.grid);
    ASSERT_TRUE(WaitUntil([&] { return shown.list->isVisible(); }));
    const int whole = NarrowestWhere([&](int w) { return shown.PaintedWholeAt(w); });
    const int passed = NarrowestWhere([&](int w) { return shown.CheckPassesAt(w); });
    EXPECT_GE(passed, whole);
    EXPECT_LE(passed, whole + 2);
  }
}

// A cell of one list row in a window, a column of that format and width showing the text,
// grid lines drawn or not, as the list paints it (its grid line left out).
QImage PaintedCell(int format, int width, const QString& text, bool grid) {
  QWidget window;
  auto* list = new CListCtrlEx(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(list);
  list->setShowGrid(grid);
  list->SetRowHeight(23);
  list->InsertColumn(0, "单价", format, width);
  list->InsertItem(0, text);
  window.resize(600, 200);
  window.show();
  EXPECT_TRUE(WaitUntil([&] { return list->isVisible(); }));
  const QImage shown = list->viewport()->grab().toImage();
  const QRect cell = list->visualRect(list->model()->index(0, 0));
  return shown.copy(cell.left(), cell.top(), width - (grid ? 1 : 0), cell.height());
}

// What a cell `width` pixels wide shows of `text` when it shows it whole: the text painted in
// a column with room to spare, as much of it as the narrower cell holds on the side the
// column aligns it to.
QImage PaintedWhole(int format, int width, const QString& text, bool grid) {
  const QImage wide = PaintedCell(format, 400, text, grid);
  const int narrow = width - (grid ? 1 : 0);
  return wide.copy(format == LVCFMT_RIGHT ? wide.width() - narrow : 0, 0, narrow, wide.height());
}

// Right-aligned cells were clipped at their left: at 52 px the verified-bill page's "单价"
// showed "12345.67" as ".2345.67" and "-12345.67" as "12345.67", "金额" at 70 px cut
// "-1234567.89", and a bookkeeper read another number; a name cut at its column's end,
// "上海华东五金", passed for the whole "上海华东五金贸易有限公司". A figure its column cannot
// hold shows "###", which no one reads as a figure, and a cut name ends in "…"; a text that
// fits shows whole, at the same width whether the list draws grid lines or not (the grid line
// lies in the cell's right inset).
TEST_F(CListCtrlExTest, AFigureItsColumnCannotHoldShowsAMarkAndACutNameEndsInAnEllipsis) {
  const struct Case {
    int format;
    int width;
    const char* text;
    const char* shown;
  } cases[] = {
      {LVCFMT_RIGHT, 52, "12345.67", "###"},
      {LVCFMT_RIGHT, 52, "-12345.67", "###"},
      {LVCFMT_RIGHT, 70, "-1234567.89", "###"},
      {LVCFMT_RIGHT, 70, "12345678.90", "###"},
      {LVCFMT_RIGHT, 60, "-99999.99", "-99999.99"},
      {LVCFMT_RIGHT, 73, "-9999999.99", "-9999999.99"},
      {LVCFMT_LEFT, 79, "上海华东五金贸易有限公司", "上海华东五…"},
      {LVCFMT_LEFT, 79, "长河电器商行", "长河电器商行"},
  };
  for (const bool grid : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " at " << c.width << " px, grid " << grid);
      EXPECT_EQ(PaintedCell(c.format, c.width, QString::fromUtf8(c.text), grid),
                PaintedWhole(c.format, c.width, QString::fromUtf8(c.shown), grid));
    }
  }
}

// At 1366x768 a list's columns cannot all hold the longest names ("上海华东五金贸易有限公司",
// "不锈钢六角螺栓[M10×50]"), and a cut name read as another: resting the pointer on a cut cell
// shows its whole text, as on a figure shown as "###"; a cell shown whole shows none.
TEST_F(CListCtrlExTest, ACellWhoseTextItsColumnCutsShowsTheWholeTextAsItsToolTip) {
  ui::CDialog dlg;
  auto* list = new CListCtrlEx(&dlg);
  auto* layout = new QVBoxLayout(&dlg);
  layout->addWidget(list);
  dlg.resize(400, 200);
  list->InsertColumn(0, "往来单位", LVCFMT_LEFT, 90);
  list->InsertColumn(1, "金额", LVCFMT_RIGHT, 200);
  list->InsertColumn(2, "单价", LVCFMT_RIGHT, 52);
  const QString name = QString::fromUtf8("上海华东五金贸易有限公司");
  const int row = list->InsertItem(0, name);
  list->SetItemText(row, 1, "66.66");
  list->SetItemText(row, 2, "-12345.67");
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));

  const struct {
    int column;
    QString tip;
  } cases[] = {{0, name}, {1, ""}, {2, "-12345.67"}};
  for (const auto& c : cases) {
    QToolTip::hideText();  // it goes after a moment
    ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    const QPoint at = list->visualRect(list->model()->index(row, c.column)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tip) << "column " << c.column;
  }
  QToolTip::hideText();
}

}  // namespace
}  // namespace velk::clientui
