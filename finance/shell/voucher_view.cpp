// See voucher_view.h.
#include "finance/shell/voucher_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>

#include "platform/ui/control_id.h"

namespace velk::finance {

using clientui::CListCtrlEx;

CListCtrlEx* MakeOneItemList(int id, int rowHeight) {
  auto* list = new CListCtrlEx;
  ui::SetCtrlId(list, id);
  list->InsertColumn(0, QString());
  list->horizontalHeader()->hide();
  list->horizontalHeader()->setStretchLastSection(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->SetRowHeight(rowHeight);
  list->setFixedHeight(rowHeight + 2 * list->frameWidth() + 2);
  list->setFocusPolicy(Qt::NoFocus);
  return list;
}

void SetOneItem(CListCtrlEx* list, const QString& text, qint64 data, const QIcon& icon) {
  list->DeleteAllItems();
  const int row = list->InsertItem(0, text);
  list->SetItemData(row, data);
  list->SetItemIcon(row, icon);
}

CListCtrlEx* MakeVoucherLineList(int id) {
  auto* list = new CListCtrlEx;
  ui::SetCtrlId(list, id);
  int column = 0;
  for (const VoucherColumn& c : VoucherLineColumns())
    list->InsertColumn(column++, QString::fromUtf8(c.heading), c.format, c.width);
  list->setShowGrid(true);
  list->SetRowHeight(23);
  return list;
}

void FillVoucherTabs(QTabBar* tabs, const VoucherLines& lines) {
  const QSignalBlocker quiet(tabs);  // the caller shows the lines once, after the tabs
  while (tabs->count() > 0) tabs->removeTab(0);
  for (int n = 1; n <= LastTabOf(lines); ++n) tabs->addTab(QString::fromStdString(TabText(n)));
  if (tabs->count() > 0) tabs->setCurrentIndex(0);
}

void ResetVoucherTabs(QTabBar* tabs) {
  const QSignalBlocker quiet(tabs);
  while (tabs->count() > 0) tabs->removeTab(0);
  tabs->addTab(QString::fromStdString(TabText(1)));
}

void ShowVoucherLines(const VoucherLines& lines, const QTabBar* tabs, CListCtrlEx* list, QLineEdit* debitTotal,
                      QLineEdit* creditTotal) {
  list->DeleteAllItems();
  const int tabId = tabs->currentIndex() + 1;
  int row = 0;
  for (const clientnet::_VOUCHERLINE& line : lines) {
    if (line.TabId != tabId) continue;
    const auto cells = VoucherLineCells(line);
    list->InsertItem(row, QString::fromStdString(cells[0]));
    for (int c = 1; c < kVoucherColumns; ++c) list->SetItemText(row, c, QString::fromStdString(cells[c]));
    const ui::COLORREF colour = row % 2 == 0 ? kEvenRowColor : kOddRowColor;
    for (int c = 0; c < kVoucherColumns; ++c) list->SetCellBkColor(c, row, colour);
    ++row;
  }
  const SideTotals totals = TotalsOfTab(lines, tabId);
  debitTotal->setText(QString::fromStdString(CentsText(totals.debitCents)));
  creditTotal->setText(QString::fromStdString(CentsText(totals.creditCents)));
}

}  // namespace velk::finance
