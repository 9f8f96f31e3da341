// Where a report list's cell draws its text: in one fixed font of 12 pixels (宋体, with CJK
// fall-backs), 3 pixels in from the column's left and right edges, after a 16x16 icon and 4
// pixels more when the cell shows one. A grid line, which a list draws in its columns' last
// pixel, lies in the right inset: a column holds the same text with grid lines as without.
//
// A text no wider than that room shows whole. A wider one is never cut, for a cut figure
// reads as another figure ("12345.67" clipped to ".2345.67", "-12345.67" to "12345.67") and
// a cut name as another name: a figure, the text of a right-aligned column (amounts, prices,
// quantities; the list's column format says it once for the column), shows "###", which no
// one takes for a figure; any other text shows its beginning and "…". Either way the cell's
// tool tip gives the whole text.
//
// The report list (clientnet/ui/list_ctrl_ex.h) paints its cells by it, and the screen-fit
// check (list_fit.h) measures the columns of a view whose delegate is a CellTextDelegate by
// it: a column that the check passes shows its widest text whole, one it reports shows it as
// the mark.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QHelpEvent;
class QAbstractItemView;

namespace velk::ui {

// What a figure that its column cannot hold shows.
inline constexpr const char* kFigureMark = "###";

QFont CellTextFont();

// The part of the column's cell `cell` the text may take.
QRect CellTextRect(const QRect& cell, bool withIcon);
// Where the icon goes in `cell`: 16x16 at the text room's left, centred vertically.
QRect CellIconRect(const QRect& cell);

// The narrowest column that shows `text` whole: its text room as wide as the text in the
// cell font.
int CellWidthToShow(const QString& text, bool withIcon);

// What a cell shows of `text` in a text room `roomWidth` pixels wide, by the alignment of its
// column: the text when it fits, else the figure mark (right-aligned) or the text's
// beginning and "…".
QString CellTextShown(const QString& text, int roomWidth, Qt::Alignment alignment);

// Whether the cell of the view shows its text whole (an empty text does), as a
// CellTextDelegate draws it: a window that gives the view's cells tool tips of its own leaves
// a cell that does not to the delegate, whose tool tip gives the whole text.
bool CellShowsWhole(const QAbstractItemView& view, const QModelIndex& index);

// A delegate that draws its cells' texts as this file says; its subclass paints the rest.
// A cell whose text its column cannot show whole shows the whole text as its tool tip (a
// name longer than the column holds, a red-ink reference, a figure shown as the mark),
// unless the cell has a tool tip of its own.
class CellTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 protected:
  // The text and the icon (a null icon: none) of the cell `option` paints, its background
  // painted.
  static void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QIcon& icon, const QString& text,
                        Qt::Alignment alignment, const QColor& color);
};

}  // namespace velk::ui
