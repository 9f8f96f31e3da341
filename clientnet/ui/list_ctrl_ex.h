// The report list of every client program: rows of texts in columns, drawn cell by cell in
// one fixed 12-pixel font, with a settable row height and per-cell background and text
// colours, and (for the finance client's dialogs) an editor window laid over one cell.
//
// Drawing of one cell (its text and icon where platform/ui/cell_text.h puts them):
// - background: a selected row is filled with RGB(244,216,115) in the finance client and
//   with the system highlight colour in the other programs, whether or not the list has the
//   focus; otherwise the list's background, or the cell's background colour when one is set;
// - text: black, or the cell's text colour when one is set; the system highlight-text colour
//   when the row is selected and the list has the focus or shows its selection always;
//   aligned as its column says, centred vertically; a right-aligned column's figure that
//   the column cannot hold as "###", another text that it cannot hold shortened with "…".
// Cell colours: the first colour set for a cell wins; deleting all rows forgets them all.
//
// A list whose read failed is marked unread (MarkUnread) until its rows are deleted, which
// every refill begins with: it does not show as the books what the server could not give.
//
// In-cell editing: the dialog owns an editor widget (usually a QLineEdit), starts an edit
// with BeginCellEdit when the user clicks an editable cell, writes the editor's text back
// and calls EndCellEdit. While an edit runs the editor follows its cell as the list scrolls
// or resizes and is hidden while the cell is out of sight. Every end of an edit puts the
// editor's text into its cell and announces it (CellEditEnded, with the edited row), and
// deleting rows ends a running edit first: a list refilled by a notice while the user types
// never takes the typed value into the record that comes to stand in the edited row.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QTableWidget>

#include <span>
#include <string>
#include <vector>

#include "platform/ui/cell_colors.h"
#include "platform/ui/colors.h"
#include "platform/ui/list_column.h"

namespace velk::clientui {

using ui::COLORREF;

// Column formats, as InsertColumn takes them.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
static_assert(ui::kAlignLeft == LVCFMT_LEFT && ui::kAlignRight == LVCFMT_RIGHT && ui::kAlignCenter == LVCFMT_CENTER);

inline constexpr COLORREF kFinanceSelectedRowColor = ui::RGB(244, 216, 115);

// What an unread list says before the failure's text: over no rows, and over the rows a
// failed refill left in place.
inline constexpr const char* kUnreadListText = "未能读取数据：";
inline constexpr const char* kStaleListText = "未能重新读取，显示的是上次读取的数据：";
// The colour of those words, here and on a drop-down list marked unread (unread_lists.h).
inline constexpr COLORREF kUnreadTextColor = ui::RGB(192, 0, 0);

class CListCtrlEx : public QTableWidget {
  Q_OBJECT

 public:
  explicit CListCtrlEx(QWidget* parent = nullptr);
  ~CListCtrlEx() override;

  // Program-wide: the finance client draws selected rows in RGB(244,216,115); the other
  // programs (the default) in the system highlight colour.
  static void SetFinanceStyle(bool finance);
  static bool FinanceStyle();

  // List operations of the screens (row = item, column = sub-item).
  int InsertColumn(int nCol, const QString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
  int InsertItem(int nItem, const QString& text);  // returns the new row's index
  // A column table's columns after the list's own.
  void InsertColumns(std::span<const ui::ListColumn> columns);
  // A row of UTF-8 cell texts, one per column from the first, after the last row; returns
  // its index.
  int AppendItem(const std::vector<std::string>& texts);
  bool SetItemText(int nItem, int nSubItem, const QString& text);
  QString GetItemText(int nItem, int nSubItem) const;
  bool SetItemData(int nItem, qint64 data);
  qint64 GetItemData(int nItem) const;
  // A 16x16 icon drawn before the text of the row's first cell (the image of an image
  // list); a null icon draws none.
  bool SetItemIcon(int nItem, const QIcon& icon);
  QIcon GetItemIcon(int nItem) const;
  int GetItemCount() const { return rowCount(); }
  bool DeleteItem(int nItem);
  bool DeleteAllItems();        // also forgets every cell colour (OnDeleteAllItems)
  int GetSelectedItem() const;  // the first selected row, -1 when none
  void SelectItem(int nItem);   // selects that row only (-1: none)
  void EnsureVisible(int nItem);
  void SetShowSelAlways(bool on) {
    m_showSelAlways = on;
    viewport()->update();
  }
  bool ShowSelAlways() const { return m_showSelAlways; }
  int ColumnFormat(int nCol) const;

  void SetRowHeight(int nHeight);  // 0: the list's own height
  int RowHeight() const { return m_nRowHeight; }
  void MeasureItem(int& itemHeight) const;

  void SetCellBkColor(int nColumn, int nRow, COLORREF clr);
  void SetCellTextColor(int nColumn, int nRow, COLORREF clr);
  bool GetCellBkColor(int nColumn, int nRow, COLORREF& clr) const;
  bool GetCellTextColor(int nColumn, int nRow, COLORREF& clr) const;

  // The list does not hold what the server holds now: its read failed, `why` (the failure's
  // text) saying how. Until its rows are deleted the list says so over what it shows: over no
  // rows kUnreadListText + why in its middle, over rows kStaleListText + why in a band along
  // its bottom edge (a list too low for more: that band alone). Its tool tip holds the same
  // text, whole.
  void MarkUnread(const QString& why);
  bool IsUnread() const { return !m_unread.isEmpty(); }
  const QString& UnreadText() const { return m_unread; }

  bool BeginCellEdit(QWidget* pEditParent, int nColumn, int nRow, QWidget* hEditor);
  void EndCellEdit();
  void PositionEditWnd();
  bool IsEditing() const { return !m_editor.isNull(); }

 signals:
  // The edit of that cell ended with this text (a QLineEdit editor's, else the cell's).
  void CellEditEnded(int nRow, int nColumn, const QString& text);

 public:
  int EditColumn() const { return m_nEditColumn; }
  int EditRow() const { return m_nEditRow; }

 protected:
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnDeleteAllItems();
  void QueuePositionEditWnd();
  QTableWidgetItem* CellItem(int row, int column);

  int m_nRowHeight = 0;
  bool m_showSelAlways = false;
  bool m_positionQueued = false;
  ui::CellColorList m_bkColors;
  ui::CellColorList m_textColors;
  QPointer<QWidget> m_editor;
  QPointer<QWidget> m_editParent;
  int m_nEditColumn = -1;
  int m_nEditRow = -1;
  QString m_unread;  // what the list says over its rows, empty while they are what was read
};

}  // namespace velk::clientui
