// The report list on QTableWidget; the cell drawing lives in a delegate that asks the list
// for its colours, so the list keeps the colour entries and the delegate keeps no state.
#include "clientnet/ui/list_ctrl_ex.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include "platform/ui/cell_text.h"
#include "platform/ui/list_fit.h"
#include "platform/ui/qt_color.h"

namespace velk::clientui {
namespace {

// Program-wide flag behind SetFinanceStyle and FinanceStyle, shared by every list. It is atomic,
// so a read on any thread sees a whole stored value without a data race.
std::atomic<bool> g_financeStyle{false};

// The band an unread list's words stand on over rows.
constexpr COLORREF kUnreadBandColor = ui::RGB(255, 240, 200);

// Maps a column format to a horizontal alignment. Any value other than right or centre, unknown
// ones included, draws left-aligned.
Qt::Alignment AlignmentOf(int format) {
  switch (format) {
    case LVCFMT_RIGHT: return Qt::AlignRight;
    case LVCFMT_CENTER: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Paints every cell; the constructor installs it as the item delegate. It keeps only its list and
// asks the list for selection display, cell colours and column format at each paint, so a change
// on the list needs only a repaint.
class CellDelegate : public ui::CellTextDelegate {
 public:
  explicit CellDelegate(CListCtrlEx* list) : ui::CellTextDelegate(list), m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    // The highlight-text colour is used only while the selection is shown. A selected row in an
    // unfocused list without ShowSelAlways keeps its selection fill but its normal text colour.
    const bool shownHighlighted = selected && (m_list->hasFocus() || m_list->ShowSelAlways());
    const QPalette& pal = m_list->palette();
    // Out-parameter for the colour lookups. Its starting value is never drawn, because each
    // lookup's colour is used only when the lookup returns true.
    COLORREF clr = 0;

    QColor background = pal.color(QPalette::Active, QPalette::Base);
    // Fill precedence: selection, then the cell's background colour, then the palette's Base. A
    // selected cell with a red background set is filled with the selection colour.
    if (selected) {
      background = CListCtrlEx::FinanceStyle() ? ui::ToQColor(kFinanceSelectedRowColor)
                                               : pal.color(QPalette::Active, QPalette::Highlight);
    } else if (m_list->GetCellBkColor(column, row, clr)) {
      background = ui::ToQColor(clr);
    }
    QColor textColor = Qt::black;
    // The highlighted-text colour is set after the cell's text colour, so it overrides that colour
    // while the selection is shown.
    if (m_list->GetCellTextColor(column, row, clr)) textColor = ui::ToQColor(clr);
    if (shownHighlighted) textColor = pal.color(QPalette::Active, QPalette::HighlightedText);

    // The fill goes down first, then the icon and text over it. Only column 0 carries an icon,
    // because SetItemIcon stores one only there.
    painter->fillRect(option.rect, background);
    PaintText(painter, option, index.data(Qt::DecorationRole).value<QIcon>(), index.data(Qt::DisplayRole).toString(),
              AlignmentOf(m_list->ColumnFormat(column)), textColor);
  }

 private:
  CListCtrlEx* m_list;
};

}  // namespace

// The flag is file-level, so this changes every list at once. Each existing list shows the change
// at its next repaint.
void CListCtrlEx::SetFinanceStyle(bool finance) { g_financeStyle = finance; }
bool CListCtrlEx::FinanceStyle() { return g_financeStyle.load(); }

// The three connections queue a new placement for a running editor whenever a column's width
// changes or rows are inserted or removed, since each of these moves the edited cell.
CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableWidget(parent) {
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row heights are fixed and the header minimum is lowered to 1 pixel, so a small height from
  // SetRowHeight is kept as given.
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setHighlightSections(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The table never edits a cell itself. Editing goes only through the external editor of
  // BeginCellEdit.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setShowGrid(false);
  setWordWrap(false);
  setItemDelegate(new CellDelegate(this));
  // Sets the default height from the cell font before any row exists.
  SetRowHeight(0);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CListCtrlEx::QueuePositionEditWnd);
  connect(model(), &QAbstractItemModel::rowsInserted, this, &CListCtrlEx::QueuePositionEditWnd);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, &CListCtrlEx::QueuePositionEditWnd);
}

CListCtrlEx::~CListCtrlEx() = default;

// nCol is clamped into 0..columnCount: with 3 columns, -1 inserts at 0 and 10 appends at 3. The
// returned index is where the column went. The format is kept in the header's UserRole, where
// ColumnFormat reads it. A negative width keeps Qt's default width.
int CListCtrlEx::InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth) {
  nCol = std::clamp(nCol, 0, columnCount());
  insertColumn(nCol);
  auto* header = new QTableWidgetItem(heading);
  header->setData(Qt::UserRole, nFormat);
  header->setTextAlignment(AlignmentOf(nFormat) | Qt::AlignVCenter);
  setHorizontalHeaderItem(nCol, header);
  if (nWidth >= 0) setColumnWidth(nCol, nWidth);
  return nCol;
}

// Columns are appended in table order, with headings and widest texts taken as UTF-8. A given
// widest text is kept on the header item under ui::kWidestTextRole.
void CListCtrlEx::InsertColumns(std::span<const ui::ListColumn> columns) {
  for (const ui::ListColumn& c : columns) {
    const int column = InsertColumn(columnCount(), QString::fromUtf8(c.heading), c.format, c.width);
    if (c.widest != nullptr) horizontalHeaderItem(column)->setData(ui::kWidestTextRole, QString::fromUtf8(c.widest));
  }
}

// A column without a header item, including one out of range, reads as left-aligned.
int CListCtrlEx::ColumnFormat(int nCol) const {
  const QTableWidgetItem* header = horizontalHeaderItem(nCol);
  return header ? header->data(Qt::UserRole).toInt() : LVCFMT_LEFT;
}

// insertRow leaves a row without items, so every setter creates its item here on first use. New
// items are selectable and enabled but not editable. An out-of-range cell gives null, which the
// setters return as false.
QTableWidgetItem* CListCtrlEx::CellItem(int row, int column) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  QTableWidgetItem* it = item(row, column);
  if (it == nullptr) {
    it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, column, it);
  }
  return it;
}

// The row index is clamped like InsertColumn's column. Only the first cell gets an item here; the
// others stay empty until set.
int CListCtrlEx::InsertItem(int nItem, const QString& text) {
  nItem = std::clamp(nItem, 0, rowCount());
  insertRow(nItem);
  SetItemText(nItem, 0, text);
  return nItem;
}

// An empty vector still adds a row with an empty first cell. Texts beyond the last column are
// dropped because SetItemText refuses them: with 3 columns and 4 texts, the fourth is ignored.
int CListCtrlEx::AppendItem(const std::vector<std::string>& texts) {
  const int at = InsertItem(rowCount(), texts.empty() ? QString() : QString::fromStdString(texts[0]));
  for (std::size_t c = 1; c < texts.size(); ++c) SetItemText(at, static_cast<int>(c), QString::fromStdString(texts[c]));
  return at;
}

bool CListCtrlEx::SetItemText(int nItem, int nSubItem, const QString& text) {
  QTableWidgetItem* it = CellItem(nItem, nSubItem);
  if (it == nullptr) return false;
  it->setText(text);
  return true;
}

// The getters use item() directly, so reading never creates items. A missing item reads as an
// empty string.
QString CListCtrlEx::GetItemText(int nItem, int nSubItem) const {
  const QTableWidgetItem* it = item(nItem, nSubItem);
  return it ? it->text() : QString();
}

// Row data lives in the UserRole of the row's column-0 item. GetItemData returns 0 for a row
// without data, the same as a stored 0.
bool CListCtrlEx::SetItemData(int nItem, qint64 data) {
  QTableWidgetItem* it = CellItem(nItem, 0);
  if (it == nullptr) return false;
  it->setData(Qt::UserRole, data);
  return true;
}

qint64 CListCtrlEx::GetItemData(int nItem) const {
  const QTableWidgetItem* it = item(nItem, 0);
  return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

bool CListCtrlEx::SetItemIcon(int nItem, const QIcon& icon) {
  QTableWidgetItem* it = CellItem(nItem, 0);
  if (it == nullptr) return false;
  // A null icon is stored as an empty QVariant, so the delegate draws no icon.
  it->setData(Qt::DecorationRole, icon.isNull() ? QVariant() : QVariant(icon));
  return true;
}

QIcon CListCtrlEx::GetItemIcon(int nItem) const {
  const QTableWidgetItem* it = item(nItem, 0);
  return it ? it->data(Qt::DecorationRole).value<QIcon>() : QIcon();
}

// The running edit ends while its row still has its index, so the typed text lands in the edited
// row before rows shift.
bool CListCtrlEx::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= rowCount()) return false;
  EndCellEdit();
  removeRow(nItem);
  return true;
}

// The order matters: the edit ends while its row exists, then the colours are forgotten, then the
// rows go. The unread mark is cleared only here, so a list stays marked until it is emptied.
bool CListCtrlEx::DeleteAllItems() {
  EndCellEdit();
  OnDeleteAllItems();
  setRowCount(0);
  if (IsUnread()) {
    m_unread.clear();
    setToolTip({});
    viewport()->update();
  }
  return true;
}

// The prefix depends on the rows present when the list is marked: none gives kUnreadListText, any
// gives kStaleListText. DeleteAllItems clears the mark, so a refill must delete first and mark
// afterwards.
void CListCtrlEx::MarkUnread(const QString& why) {
  m_unread = QString::fromUtf8(rowCount() == 0 ? kUnreadListText : kStaleListText) + why;
  setToolTip(m_unread);
  viewport()->update();
}

void CListCtrlEx::OnDeleteAllItems() {
  m_bkColors.Clear();
  m_textColors.Clear();
}

// selectedIndexes holds one index per cell of each selected row, and the smallest row among them
// is returned.
int CListCtrlEx::GetSelectedItem() const {
  int first = -1;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

// An out-of-range row leaves nothing selected, because the selection was cleared first.
void CListCtrlEx::SelectItem(int nItem) {
  clearSelection();
  if (nItem < 0 || nItem >= rowCount()) return;
  setCurrentCell(nItem, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CListCtrlEx::EnsureVisible(int nItem) {
  if (nItem >= 0 && nItem < rowCount()) scrollTo(model()->index(nItem, 0));
}

// A height of 0 or less leaves the caller's value in place.
void CListCtrlEx::MeasureItem(int& itemHeight) const {
  if (m_nRowHeight > 0) itemHeight = m_nRowHeight;
}

// With a font 14 pixels high, the row height is 18 for SetRowHeight(0) and 24 for
// SetRowHeight(24). The result sets the default for new rows and resizes every existing row.
void CListCtrlEx::SetRowHeight(int nHeight) {
  m_nRowHeight = nHeight;
  int height = QFontMetrics(ui::CellTextFont()).height() + 4;  // the list's own row height
  MeasureItem(height);
  verticalHeader()->setDefaultSectionSize(height);
  for (int row = 0; row < rowCount(); ++row) setRowHeight(row, height);
}

// The repaint shows the colour at once.
void CListCtrlEx::SetCellBkColor(int nColumn, int nRow, COLORREF clr) {
  m_bkColors.Add(nColumn, nRow, clr);
  viewport()->update();
}

void CListCtrlEx::SetCellTextColor(int nColumn, int nRow, COLORREF clr) {
  m_textColors.Add(nColumn, nRow, clr);
  viewport()->update();
}

bool CListCtrlEx::GetCellBkColor(int nColumn, int nRow, COLORREF& clr) const {
  return m_bkColors.Find(nColumn, nRow, clr);
}

bool CListCtrlEx::GetCellTextColor(int nColumn, int nRow, COLORREF& clr) const {
  return m_textColors.Find(nColumn, nRow, clr);
}

// A null editor is refused. A running edit ends first, so its CellEditEnded comes before the new
// edit starts. The editor is placed at once, not queued.
bool CListCtrlEx::BeginCellEdit(QWidget* pEditParent, int nColumn, int nRow, QWidget* hEditor) {
  if (hEditor == nullptr) return false;
  EndCellEdit();
  m_editor = hEditor;
  m_editParent = pEditParent;
  m_nEditColumn = nColumn;
  m_nEditRow = nRow;
  PositionEditWnd();
  hEditor->setFocus();
  return true;
}

// Row and column are copied before the state is reset, and the signal is emitted last. A handler
// can therefore start a new edit without this cleanup undoing it. For an editor that is not a
// QLineEdit, the announced text is the cell's current text.
void CListCtrlEx::EndCellEdit() {
  if (!IsEditing()) return;
  const int row = m_nEditRow;
  const int column = m_nEditColumn;
  QString text = GetItemText(row, column);
  if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data())) {
    text = edit->text();
    SetItemText(row, column, text);
  }
  viewport()->update();  // the row shows its new text
  m_editor->hide();
  m_editor = nullptr;
  m_editParent = nullptr;
  m_nEditColumn = -1;
  m_nEditRow = -1;
  emit CellEditEnded(row, column, text);
}

void CListCtrlEx::PositionEditWnd() {
  // The flag is cleared first so that a later change can queue again. A cell that no longer exists
  // gives an empty rectangle, which hides the editor.
  m_positionQueued = false;
  if (!IsEditing()) return;
  const QModelIndex cell = model()->index(m_nEditRow, m_nEditColumn);
  // The viewport is the list's usable area: header and scroll bars lie outside it.
  const QRect visible = (cell.isValid() ? visualRect(cell) : QRect()).intersected(viewport()->rect());
  if (visible.isEmpty() || visible.width() < 4 || visible.height() < 4) {
    m_editor->hide();
    return;
  }
  // The editor's parent may be any widget, so the cell's corner goes through global coordinates
  // into that parent's coordinates.
  const QPoint global = viewport()->mapToGlobal(visible.topLeft());
  QWidget* owner = m_editor->parentWidget();
  const QPoint topLeft = owner ? owner->mapFromGlobal(global) : global;
  m_editor->setGeometry(QRect(topLeft, visible.size()));
  m_editor->show();
  m_editor->raise();
}

// A burst of resize or row signals yields a single placement on the next event-loop turn, after Qt
// has laid the list out anew.
void CListCtrlEx::QueuePositionEditWnd() {
  if (!IsEditing() || m_positionQueued) return;
  m_positionQueued = true;
  QTimer::singleShot(0, this, &CListCtrlEx::PositionEditWnd);  // after the list's new layout
}

void CListCtrlEx::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  // After the base class scrolls, visualRect is already current, so the editor is placed at once.
  PositionEditWnd();
  // The band and text stay fixed in the viewport while the scroll shifts its pixels, so the whole
  // viewport is repainted.
  if (IsUnread()) viewport()->update();  // the band stays where it is while the rows move
}

void CListCtrlEx::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  QueuePositionEditWnd();
}

// Drawn after the table so the words lie over the rows. With a font 14 high, line is 20: an empty
// list at least 60 high centres the text, otherwise a band min(20, height) high runs along the
// bottom.
void CListCtrlEx::paintEvent(QPaintEvent* event) {
  QTableWidget::paintEvent(event);
  if (!IsUnread()) return;
  QPainter painter(viewport());
  painter.setPen(ui::ToQColor(kUnreadTextColor));
  const QRect area = viewport()->rect();
  const int line = painter.fontMetrics().height() + 6;
  if (rowCount() == 0 && area.height() >= 3 * line) {
    painter.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_unread);
    return;
  }
  const int height = std::min(line, area.height());
  const QRect band(area.left(), area.bottom() + 1 - height, area.width(), height);
  painter.fillRect(band, ui::ToQColor(kUnreadBandColor));
  const QRect text = band.adjusted(4, 0, -4, 0);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(m_unread, Qt::ElideRight, text.width()));
}

}  // namespace velk::clientui
