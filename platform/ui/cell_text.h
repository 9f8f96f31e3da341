// Where a report list's cell draws its text: in one fixed font of 12 pixels (宋体, with CJK
// fall-backs), 3 pixels in from the cell's left and right edges, after a 16x16 icon and 4
// pixels more when the cell shows one, and nothing of it outside that room. The report list
// (clientnet/ui/list_ctrl_ex.h) paints its cells by it, and the screen-fit check (list_fit.h)
// measures the columns of a view whose delegate is a CellTextDelegate by it: a column that
// the check passes shows its text whole, one it reports cuts it.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QHelpEvent;
class QAbstractItemView;

namespace velk::ui {

QFont CellTextFont();

// The part of `cell` the text may take.
QRect CellTextRect(const QRect& cell, bool withIcon);
// Where the icon goes in `cell`: 16x16 at the text room's left, centred vertically.
QRect CellIconRect(const QRect& cell);

// The narrowest cell that shows `text` whole: its text room as wide as the text in the cell
// font.
int CellWidthToShow(const QString& text, bool withIcon);

// A delegate that draws its cells' texts as this file says; its subclass paints the rest.
// A cell whose text its column cuts shows the whole text as its tool tip (a name longer than
// the column holds, a red-ink reference), unless the cell has a tool tip of its own.
class CellTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 protected:
  // The text and the icon (a null icon: none) of a cell whose background is painted.
  static void PaintText(QPainter* painter, const QRect& cell, const QIcon& icon, const QString& text,
                        Qt::Alignment alignment, const QColor& color);
};

}  // namespace velk::ui
