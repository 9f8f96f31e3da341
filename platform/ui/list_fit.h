// Every column of a window's lists shows at the window's first size: a dialog that opens
// narrower than its lists' columns is widened until they fit (a running balance behind the
// scroll bar, a heading cut to its first character, is a column the user cannot read), and
// no window opens bigger than the screen's room for it.
//
// A list here is a table view or a tree view with more than one column and its heading
// shown. Its columns fit when the widths of its columns (a last column that stretches counts
// with the width of its heading) lie within its view with the room of a vertical scroll bar
// kept free, so that they still fit once rows fill it.
//
// A column also fits when it shows whole the widest text it holds, the one its heading item
// names under kWidestTextRole (list_column.h's `widest`), measured as the view's delegate
// draws it: a report list's cells by cell_text.h (their own font, not the view's), other
// views' in the view's font within the style's margins.
//
// CDialog calls FitWindowToLists when it is first shown, so every dialog, property sheet and
// page of every program is sized by it; tests check windows with ListsThatDoNotFit.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemView;
class QWidget;

namespace velk::ui {

// The heading item's data that holds a column's widest text (a QString).
inline constexpr int kWidestTextRole = Qt::UserRole + 1;

// The pixels the list's view lacks to show every column (0 when they fit); -1 for a view
// that is no list.
int ListShortfall(const QAbstractItemView& view);

// Widens the shown window by what its visible lists lack, as far as the screen allows, then
// keeps the window within the screen's available area.
void FitWindowToLists(QWidget* window);

// One line for each visible list of the window whose columns do not fit, for each column
// that cuts its widest text, and for a window bigger than its screen's available area:
// "caption: list 1142 lacks 22 px", "caption: list 1142 column 12 cuts "冲…号单" by 61 px".
QStringList ListsThatDoNotFit(QWidget* window);

}  // namespace velk::ui
