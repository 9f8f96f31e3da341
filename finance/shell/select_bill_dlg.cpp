// The bill-selection dialog; see select_bill_dlg.h.
#include "finance/shell/select_bill_dlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "clientnet/kept_rows.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/shell/bill_selection.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace velk::finance {
namespace {

using clientnet::_SAS_STOCKBILLREC;
using clientui::CListCtrlEx;

// The menu's commands in its order.
struct MenuCommand {
  int id;
  const char* text;
};
// The context menu is built from this table; each action's objectName holds its command id, which
// OnRClickBillList reads back to enable and dispatch it.
constexpr MenuCommand kMenuCommands[] = {
    {ID_SELECT_WHOLE_BILL, "选择整单"},
    {ID_SELECT_SINGLE_LINE, "选择单行"},
    {ID_SELECT_PAIRED_LINES, "选择多行(CTRL+左键)"},
};

using ui::Q;

}  // namespace

CSelectBillDlg::CSelectBillDlg(QWidget* pParent, std::uint8_t businessType,
                               std::vector<clientnet::_SAS_STOCKBILLREC>* pOut)
    : ui::CDialog(pParent), m_businessType(businessType), m_pOut(pOut) {
  setWindowTitle(QStringLiteral("选择单据"));
  resize(960, 480);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("待处理的单据列表：[右键点击菜单选择要处理的单据]")));
  m_billList = ui::WithId(new CListCtrlEx, IDC_BILL_LIST);
  // Extended selection lets Ctrl-click pick the several rows the paired-lines command needs.
  m_billList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_billList->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(m_billList, 1);
  ui::AddButtonRow(layout, {{ui::IDCANCEL, QStringLiteral("取消")}});

  m_menu = new QMenu(this);
  m_menu->setObjectName(QString::number(IDR_BILL_MENU));
  for (const MenuCommand& c : kMenuCommands) {
    QAction* action = m_menu->addAction(QString::fromUtf8(c.text));
    action->setObjectName(QString::number(c.id));
  }
  connect(m_billList, &QWidget::customContextMenuRequested, this, &CSelectBillDlg::OnRClickBillList);
  connect(m_billList, &QAbstractItemView::doubleClicked, this, &CSelectBillDlg::OnDblClkBillList);
}

bool CSelectBillDlg::OnInitDialog() {
  m_billList->setShowGrid(true);
  m_billList->SetRowHeight(23);
  m_billList->InsertColumns(kBillColumns);
  clientnet::QueryRead read;
  LoadPendingBills(read);
  clientui::EndUnopened(this, read);
  return true;
}

// Any notice reloads the whole list; the notice set is not inspected.
void CSelectBillDlg::OnRefreshNotice(const ui::NoticeSet& /*notices*/) {
  clientnet::QueryRead read;
  LoadPendingBills(read);
  clientui::SayIfUnread(this, read);
}

void CSelectBillDlg::LoadPendingBills(clientnet::QueryRead& read) {
  m_billList->DeleteAllItems();
  m_lines.clear();
  // Asks for the current year's pending bills of this dialog's business type; on failure the lines
  // are cleared again, so no partial answer stays, and the list is marked.
  if (!read.Take(clientnet::RequestStockBillDetail(NetPara(), "CUR", m_businessType, &m_lines))) {
    m_lines.clear();
    clientui::MarkIfUnread(read, {m_billList});
    return;
  }
  for (int row = 0; row < static_cast<int>(m_lines.size()); ++row) {
    const BillRowView view = ViewOfBillLine(m_lines[row]);
    // Cell 0 creates the row, and the other cells are then set column by column from the row view.
    m_billList->InsertItem(row, Q(view.cells[0]));
    for (int col = 1; col < kBillColumnCount; ++col) m_billList->SetItemText(row, col, Q(view.cells[col]));
    if (view.hasTypeColor) m_billList->SetCellTextColor(2, row, view.typeColor);
    if (view.negativeAmount) {
      m_billList->SetCellTextColor(kInColumn, row, kNegativeColor);
      m_billList->SetCellTextColor(kOutColumn, row, kNegativeColor);
    }
    if (view.negativeMoney) m_billList->SetCellTextColor(kMoneyColumn, row, kNegativeColor);
    // Every cell takes RowBackground(row), so the shading follows the row index.
    for (int col = 0; col < kBillColumnCount; ++col) m_billList->SetCellBkColor(col, row, RowBackground(row));
  }
  m_billList->setFocus();
}

int CSelectBillDlg::SelectionMark() const { return m_billList->currentRow(); }

std::vector<int> CSelectBillDlg::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_billList->selectionModel()->selectedRows()) rows.push_back(index.row());
  // Sorted, so commands get rows top to bottom whatever order they were picked in.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The command runs once the menu has closed. A notice handled while the menu was open
// reloads the list: the command then acts on the rows picked wherever they stand now, and
// does nothing when one of them is gone.
void CSelectBillDlg::OnRClickBillList(const QPoint& pos) {
  const int row = m_billList->indexAt(pos).row();
  // A click outside any row, or past the loaded lines, opens no menu.
  if (row < 0 || row >= static_cast<int>(m_lines.size())) return;
  // Enabling depends on the clicked row's business type, not on the selection.
  for (QAction* action : m_menu->actions())
    action->setEnabled(IsBillCommandEnabled(m_lines[row].BusinessType, action->objectName().toInt()));
  // The rows are remembered by BillId before exec, because exec can let a notice replace m_lines.
  const clientnet::KeptRows mark(&_SAS_STOCKBILLREC::BillId, m_lines, {SelectionMark()});
  const clientnet::KeptRows selected(&_SAS_STOCKBILLREC::BillId, m_lines, SelectedRows());
  QAction* chosen = nullptr;
  // The triggered signal records the choice; the connection is dropped right after exec, so it
  // never writes to this frame's local once the frame is gone.
  const QMetaObject::Connection watch =
      connect(m_menu, &QMenu::triggered, this, [&chosen](QAction* action) { chosen = action; });
  m_menu->exec(m_billList->viewport()->mapToGlobal(pos));
  disconnect(watch);
  // Nothing runs without a choice or with a disabled action.
  if (chosen == nullptr || !chosen->isEnabled()) return;
  const int command = chosen->objectName().toInt();
  const std::optional<std::vector<int>> selectedNow = selected.FindIn(m_lines);
  // Paired lines need every selected row still present; the other commands go on with an empty
  // selection.
  if (command == ID_SELECT_PAIRED_LINES && !selectedNow) return;
  // A mark that is gone is -1, on which the whole-bill and single-line commands choose nothing.
  OnCommand(command, mark.FindOneIn(m_lines), selectedNow.value_or(std::vector<int>{}));
}

// A double-click acts as the whole-bill command on the current row, with no menu and no enabled
// check.
void CSelectBillDlg::OnDblClkBillList() { OnCommand(ID_SELECT_WHOLE_BILL, SelectionMark(), SelectedRows()); }

void CSelectBillDlg::OnCommand(int command, int mark, const std::vector<int>& selected) {
  BillChoice choice;
  switch (command) {
    case ID_SELECT_SINGLE_LINE: choice = ChooseSingleLine(m_lines, mark, FinDate()); break;
    case ID_SELECT_WHOLE_BILL: choice = ChooseWholeBill(m_lines, mark, FinDate()); break;
    case ID_SELECT_PAIRED_LINES: choice = ChoosePairedLines(m_lines, selected, FinDate()); break;
    default: return;
  }
  // A refused choice shows its message only when MessageOf has one for that status.
  if (choice.status != ChoiceStatus::kChosen) {
    if (const char* text = MessageOf(choice.status)) ui::MessageBox(this, QString::fromUtf8(text));
    return;
  }
  // The output is replaced only on a successful choice, in the order of choice.rows.
  m_pOut->clear();
  for (int row : choice.rows) m_pOut->push_back(m_lines[row]);
  EndDialog(ui::IDOK);
}

}  // namespace velk::finance
