// See cell_text.h.
#include "platform/ui/cell_text.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QTableView>
#include <QToolTip>

namespace velk::ui {
namespace {

constexpr int kInset = 3;  // from each side of the cell
constexpr int kIconSide = 16;
constexpr int kIconGap = 4;  // from the icon's last column to the text's first

// The cell of a whole column: a table view that draws its grid gives the item a pixel less,
// the line's, which the right inset holds.
QRect ColumnCell(const QRect& item, const QWidget* view) {
  const auto* table = qobject_cast<const QTableView*>(view);
  return table != nullptr && table->showGrid() ? item.adjusted(0, 0, 1, 0) : item;
}

bool Fits(const QString& text, int roomWidth) {
  return QFontMetrics(CellTextFont()).horizontalAdvance(text) <= roomWidth;
}

// The index's text whole in its item rectangle `item` of the view.
bool ShowsWhole(const QModelIndex& index, const QRect& item, const QWidget* view) {
  const QString text = index.data(Qt::DisplayRole).toString();
  const bool withIcon = !index.data(Qt::DecorationRole).value<QIcon>().isNull();
  return text.isEmpty() || Fits(text, CellTextRect(ColumnCell(item, view), withIcon).width());
}

}  // namespace

QFont CellTextFont() {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Serif CJK SC")});
  font.setPixelSize(12);
  return font;
}

QRect CellIconRect(const QRect& cell) {
  return {cell.left() + kInset, cell.center().y() - kIconSide / 2 + 1, kIconSide, kIconSide};
}

QRect CellTextRect(const QRect& cell, bool withIcon) {
  QRect text = cell.adjusted(kInset, 0, -kInset, 0);
  if (withIcon) text.setLeft(CellIconRect(cell).right() + kIconGap);
  return text;
}

int CellWidthToShow(const QString& text, bool withIcon) {
  const QRect cell(0, 0, 1000, 20);
  const int margins = cell.width() - CellTextRect(cell, withIcon).width();
  return QFontMetrics(CellTextFont()).horizontalAdvance(text) + margins;
}

QString CellTextShown(const QString& text, int roomWidth, Qt::Alignment alignment) {
  if (Fits(text, roomWidth)) return text;
  if (alignment & Qt::AlignRight) return QString::fromUtf8(kFigureMark);
  return QFontMetrics(CellTextFont()).elidedText(text, Qt::ElideRight, roomWidth);
}

void CellTextDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QIcon& icon,
                                 const QString& text, Qt::Alignment alignment, const QColor& color) {
  const QRect cell = ColumnCell(option.rect, option.widget);
  painter->save();
  // A text that fits in whole pixels may reach a fraction of one into the inset.
  painter->setClipRect(option.rect);
  if (!icon.isNull()) icon.paint(painter, CellIconRect(cell));
  const QRect room = CellTextRect(cell, !icon.isNull());
  painter->setFont(CellTextFont());
  painter->setPen(color);
  painter->drawText(room, alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                    CellTextShown(text, room.width(), alignment));
  painter->restore();
}

bool CellShowsWhole(const QAbstractItemView& view, const QModelIndex& index) {
  return ShowsWhole(index, view.visualRect(index), &view);
}

bool CellTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (event == nullptr || event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  if (!ShowsWhole(index, option.rect, view)) {
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(), option.rect);
  } else {
    QToolTip::hideText();
  }
  return true;
}

}  // namespace velk::ui
