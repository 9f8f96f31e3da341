// See list_fit.h.
#include "platform/ui/list_fit.h"

#include <QHeaderView>
#include <QIcon>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <vector>

#include "platform/ui/cell_text.h"

namespace velk::ui {
namespace {

QHeaderView* ColumnHeaderOf(const QAbstractItemView& view) {
  if (auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->isHeaderHidden() ? nullptr : tree->header();
  return nullptr;
}

// The width the columns take; a stretching last column needs the room of its heading.
int ColumnsWidth(const QHeaderView& header) {
  int width = 0;
  int last = -1;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int logical = header.logicalIndex(visual);
    if (header.isSectionHidden(logical)) continue;
    width += header.sectionSize(logical);
    last = logical;
  }
  if (last >= 0 && header.stretchLastSection()) width += header.sectionSizeHint(last) - header.sectionSize(last);
  return width;
}

std::vector<QAbstractItemView*> ShownLists(QWidget* window) {
  std::vector<QAbstractItemView*> lists;
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    if (view->isVisibleTo(window) && ListShortfall(*view) >= 0) lists.push_back(view);
  }
  return lists;
}

// Whether a cell of the column shows an icon before its text.
bool ColumnShowsIcons(const QAbstractItemView& view, int column) {
  const QAbstractItemModel& model = *view.model();
  for (int row = 0; row < model.rowCount(); ++row) {
    if (!model.data(model.index(row, column), Qt::DecorationRole).value<QIcon>().isNull()) return true;
  }
  return false;
}

// The pixels a column needs to show `text` whole. A CellTextDelegate says where it draws the
// text (its inset holds a grid line); a view's own delegate draws it in the view's font
// inside the style's margin on each side, a table's grid line taking a pixel of the column
// from the cell.
int ColumnWidthFor(const QAbstractItemView& view, int column, const QString& text) {
  QAbstractItemDelegate* delegate = view.itemDelegateForColumn(column);
  if (delegate == nullptr) delegate = view.itemDelegate();
  if (dynamic_cast<const CellTextDelegate*>(delegate) != nullptr)
    return CellWidthToShow(text, ColumnShowsIcons(view, column));
  const auto* table = qobject_cast<const QTableView*>(&view);
  const int grid = table != nullptr && table->showGrid() ? 1 : 0;
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return view.fontMetrics().horizontalAdvance(text) + 2 * margin + grid;
}

// "list 1142 column 12 cuts "…" by 61 px" for each shown column narrower than its widest text.
QStringList ColumnsThatCutTheirTexts(const QAbstractItemView& view, const QString& list) {
  QStringList lines;
  const QHeaderView* header = ColumnHeaderOf(view);
  if (header == nullptr || view.model() == nullptr) return lines;
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    const QString widest = view.model()->headerData(column, Qt::Horizontal, kWidestTextRole).toString();
    if (widest.isEmpty()) continue;
    const int lack = ColumnWidthFor(view, column, widest) - header->sectionSize(column);
    if (lack > 0)
      lines << QStringLiteral("list %1 column %2 cuts \"%3\" by %4 px").arg(list).arg(column).arg(widest).arg(lack);
  }
  return lines;
}

// The largest size the window may take on its screen, its frame left out.
QSize RoomOf(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return {};
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  return screen->availableGeometry().size() - frame;
}

}  // namespace

int ListShortfall(const QAbstractItemView& view) {
  const QHeaderView* header = ColumnHeaderOf(view);
  if (header == nullptr || header->count() - header->hiddenSectionCount() < 1) return -1;
  if (qobject_cast<const QTreeView*>(&view) && header->count() - header->hiddenSectionCount() < 2) return -1;
  int room = view.viewport()->width();
  const QScrollBar* bar = view.verticalScrollBar();
  if (!bar->isVisible() && view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) room -= bar->sizeHint().width();
  return std::max(0, ColumnsWidth(*header) - room);
}

void FitWindowToLists(QWidget* window) {
  if (window == nullptr || window->isMaximized() || window->isFullScreen()) return;
  const QSize room = RoomOf(window);
  if (room.isEmpty()) return;
  // Lists side by side share what the window gains: a few rounds until none lacks room.
  for (int round = 0; round < 8; ++round) {
    int lack = 0;
    for (QAbstractItemView* view : ShownLists(window)) lack = std::max(lack, ListShortfall(*view));
    const int width = std::min(window->width() + lack, room.width());
    if (lack == 0 || width <= window->width()) break;
    window->resize(width, window->height());
    if (window->layout() != nullptr) window->layout()->activate();
  }
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(std::min(window->width(), room.width()), std::min(window->height(), room.height()));
}

QStringList ListsThatDoNotFit(QWidget* window) {
  QStringList lines;
  const QString name =
      window->windowTitle().isEmpty() ? QString::fromUtf8(window->metaObject()->className()) : window->windowTitle();
  for (QAbstractItemView* view : ShownLists(window)) {
    const QString list =
        view->objectName().isEmpty() ? QString::fromUtf8(view->metaObject()->className()) : view->objectName();
    const int lack = ListShortfall(*view);
    if (lack > 0) lines << QStringLiteral("%1: list %2 lacks %3 px").arg(name, list).arg(lack);
    for (const QString& cut : ColumnsThatCutTheirTexts(*view, list)) lines << name + QStringLiteral(": ") + cut;
  }
  const QSize room = RoomOf(window);
  if (!room.isEmpty() && (window->width() > room.width() || window->height() > room.height()))
    lines << QStringLiteral("%1: %2x%3 is bigger than the screen's %4x%5")
                 .arg(name)
                 .arg(window->width())
                 .arg(window->height())
                 .arg(room.width())
                 .arg(room.height());
  return lines;
}

}  // namespace velk::ui
