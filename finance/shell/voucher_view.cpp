// See voucher_view.h.
#include "finance/shell/voucher_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>

#include "finance/shell/shell_icons.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

using clientui::CListCtrlEx;

// The single column stretches to the full width, and the hidden header and scroll bars leave just
// the one row.
CListCtrlEx* MakeOneItemList(int id, int rowHeight) {
  auto* list = new CListCtrlEx;
  ui::SetCtrlId(list, id);
  list->InsertColumn(0, QString());
  list->horizontalHeader()->hide();
  list->horizontalHeader()->setStretchLastSection(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->SetRowHeight(rowHeight);
  // Fixes the height to the row plus both frame edges plus 2 pixels, so exactly one row fits; with
  // rowHeight 20 and frame 1 that is 24.
  list->setFixedHeight(rowHeight + 2 * list->frameWidth() + 2);
  list->setFocusPolicy(Qt::NoFocus);
  return list;
}

// Empties the list first, so repeated calls replace the item rather than adding rows. The data (an
// id) rides on the row for whoever reads the selection.
void SetOneItem(CListCtrlEx* list, const QString& text, qint64 data, const QIcon& icon) {
  list->DeleteAllItems();
  const int row = list->InsertItem(0, text);
  list->SetItemData(row, data);
  list->SetItemIcon(row, icon);
}

// Lays the head out on a six-column grid. The summary spans columns 1 to 3, and the stretches 1, 2
// and 1 give the partner column the most room as the dialog widens.
QGridLayout* MakeVoucherHead(const QString& makerLabel, CListCtrlEx* maker, CListCtrlEx* partner, CListCtrlEx* member,
                             QWidget* summary, CListCtrlEx* date) {
  auto* head = new QGridLayout;
  head->addWidget(new QLabel(makerLabel), 0, 0);
  head->addWidget(maker, 0, 1);
  head->addWidget(new QLabel(QStringLiteral("业务相关单位：")), 0, 2);
  head->addWidget(partner, 0, 3);
  head->addWidget(new QLabel(QStringLiteral("业务相关成员：")), 0, 4);
  head->addWidget(member, 0, 5);
  head->addWidget(new QLabel(QStringLiteral("摘要说明：")), 1, 0);
  head->addWidget(summary, 1, 1, 1, 3);
  head->addWidget(new QLabel(QStringLiteral("业务发生日期：")), 1, 4);
  head->addWidget(date, 1, 5);
  head->setColumnStretch(1, 1);
  head->setColumnStretch(3, 2);
  head->setColumnStretch(5, 1);
  return head;
}

// Creates the two edits and hands them back through the out-pointers, so the caller must keep them
// to pass to ShowVoucherLines later.
QHBoxLayout* MakeTotalsRow(QLineEdit** debitTotal, QLineEdit** creditTotal) {
  auto* row = new QHBoxLayout;
  *debitTotal = ui::MakeReadOnlyEdit(IDC_DEBIT_TOTAL);
  *creditTotal = ui::MakeReadOnlyEdit(IDC_CREDIT_TOTAL);
  for (QLineEdit* total : {*debitTotal, *creditTotal}) {
    total->setAlignment(Qt::AlignRight);
    total->setFixedWidth(120);
  }
  row->addWidget(new QLabel(QStringLiteral("借方合计：")));
  row->addWidget(*debitTotal);
  row->addSpacing(16);
  row->addWidget(new QLabel(QStringLiteral("贷方合计：")));
  row->addWidget(*creditTotal);
  row->addStretch(1);
  return row;
}

CListCtrlEx* MakeVoucherLineList(int id) {
  auto* list = new CListCtrlEx;
  ui::SetCtrlId(list, id);
  // The columns come from VoucherLineColumns, so the list's column order matches the cell order
  // VoucherLineCells fills.
  list->InsertColumns(VoucherLineColumns());
  list->setShowGrid(true);
  list->SetRowHeight(23);
  return list;
}

QTabBar* MakeVoucherTabs() {
  auto* tabs = ui::WithId(new QTabBar, IDC_VOUCHER_TABS);
  tabs->setExpanding(false);
  return tabs;
}

void ShowPartnerAndMember(const clientnet::_VOUCHERLINE& first, clientui::CListCtrlEx* partner,
                          clientui::CListCtrlEx* member) {
  // An id of 0 means the line names no partner (or member), so the list is cleared rather than
  // showing an empty item.
  if (first.BsRelationId != 0)
    SetOneItem(partner, QString::fromStdString(first.BsRelationName), first.BsRelationId, ShellIcon(IDI_PARTNER));
  else
    ClearOneItem(partner);
  if (first.MemberId != 0)
    SetOneItem(member, QString::fromStdString(first.MemberName), first.MemberId, MemberStyleIcon(first.MemberStyle));
  else
    ClearOneItem(member);
}

void FillVoucherTabs(QTabBar* tabs, const VoucherLines& lines) {
  // Each removeTab or addTab would otherwise emit currentChanged, making a connected slot redraw
  // the lines once per change.
  const QSignalBlocker quiet(tabs);  // the caller shows the lines once, after the tabs
  while (tabs->count() > 0) tabs->removeTab(0);
  // Lines with sub-numbers 1, 1, 2 give two tabs, "凭证分号-1" and "凭证分号-2". No lines give none, and
  // then no tab is selected.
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
  // Tab index 0 shows sub-number 1. With no tabs currentIndex is -1, so only lines of sub-number 0
  // would match.
  const int tabId = tabs->currentIndex() + 1;
  int row = 0;
  for (const clientnet::_VOUCHERLINE& line : lines) {
    if (line.TabId != tabId) continue;
    const auto cells = VoucherLineCells(line);
    list->InsertItem(row, QString::fromStdString(cells[0]));
    for (int c = 1; c < kVoucherColumns; ++c) list->SetItemText(row, c, QString::fromStdString(cells[c]));
    // Colours alternate by the row's place within the shown tab, not by the line's place in the
    // whole voucher.
    const ui::COLORREF colour = row % 2 == 0 ? kEvenRowColor : kOddRowColor;
    for (int c = 0; c < kVoucherColumns; ++c) list->SetCellBkColor(c, row, colour);
    ++row;
  }
  // Totals are taken over the same sub-number as the rows shown, so the two edits always describe
  // the visible tab.
  const SideTotals totals = TotalsOfTab(lines, tabId);
  debitTotal->setText(QString::fromStdString(CentsText(totals.debitCents)));
  creditTotal->setText(QString::fromStdString(CentsText(totals.creditCents)));
}

}  // namespace velk::finance
