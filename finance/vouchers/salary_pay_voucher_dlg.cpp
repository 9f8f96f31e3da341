// See salary_pay_voucher_dlg.h.
#include "finance/vouchers/salary_pay_voucher_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/figure_format.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/voucher_commands.h"
#include "finance/shell/voucher_view.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/salary_pay_voucher.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

// Builds the pay run dialog: the constructor lays out the pay sheet, the floating cell editor, the
// employee buttons and the payment row, and OnInitDialog adds one sheet column per pay item. Left
// clicks on the sheet's viewport reach OnPaySheetClick through eventFilter and open the editor
// over a pay cell. Enter in the editor goes to OnEnter, which writes the amount back; every other
// action drops a running edit first. MakeVoucher reads the combos and each row's cells into
// PayInputs and leaves checks and lines to salary::MakePayVoucher. m_payItems ties both ends:
// column i + 1 shows item i.
constexpr int kSheetRowHeight = 21;
constexpr int kLedgerRowHeight = 19;
constexpr int kColumnWidth = 80;

using ui::Q;

}  // namespace

CSalaryPayVoucherDlg::CSalaryPayVoucherDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {
  setWindowTitle(Q(VoucherCaption(ID_SALARY_PAY)));
  resize(720, 460);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("职工薪酬支付清单：(点击单元格录入各项金额)")));
  m_paySheet = ui::WithId(new clientui::CListCtrlEx, IDC_PAY_SHEET);
  layout->addWidget(m_paySheet, 1);
  m_cellEditor = ui::MakeEdit(IDC_IN_CELL_EDITOR);
  clientui::MakeFigureField(m_cellEditor);
  // The editor is parented to the dialog but kept out of every layout, so it stays hidden and free
  // to be placed over a cell when a click hands it to BeginCellEdit.
  m_cellEditor->setParent(this);
  m_cellEditor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_cellEditor->hide();

  auto* rows = new QHBoxLayout;
  connect(ui::AddButton(rows, IDC_ADD_EMPLOYEE, QStringLiteral("添加员工行")), &QPushButton::clicked, this,
          &CSalaryPayVoucherDlg::OnAddEmployee);
  connect(ui::AddButton(rows, IDC_DELETE_EMPLOYEE, QStringLiteral("删除选中行")), &QPushButton::clicked, this,
          &CSalaryPayVoucherDlg::OnDeleteEmployee);
  rows->addStretch(1);
  layout->addLayout(rows);

  auto* pay = new QGridLayout;
  m_payWay = MakeDropDownList(IDC_PAY_WAY);
  QStringList ways;
  // The combo's positions follow kPayWays, so currentIndex later feeds PayWayAt and the
  // kPayByOtherPayable comparison directly.
  for (const salary::PayWay& w : salary::kPayWays) ways << Q(w.text);
  AddComboItems(m_payWay, ways);
  m_payLedger = MakeOneItemList(IDC_PAY_LEDGER, kLedgerRowHeight);
  m_payAccount = MakeDropDownList(IDC_PAY_ACCOUNT);
  pay->addWidget(new QLabel(QStringLiteral("支付方式：")), 0, 0);
  pay->addWidget(m_payWay, 0, 1);
  pay->addWidget(new QLabel(QStringLiteral("一级科目：")), 0, 2);
  pay->addWidget(m_payLedger, 0, 3);
  pay->addWidget(new QLabel(QStringLiteral("明细科目：")), 0, 4);
  pay->addWidget(m_payAccount, 0, 5);
  for (int column : {1, 3, 5}) pay->setColumnStretch(column, 1);
  layout->addLayout(pay);
  AddGenerateRow(layout, IDC_GENERATE, QStringLiteral("退出"));

  // activated fires only on a user's choice, so clearing or refilling the combos in code never
  // re-enters OnPayWayChanged.
  connect(m_payWay, &QComboBox::activated, this, [this] { OnPayWayChanged(); });
  // Mouse events on a table's cells arrive at its viewport, not at the table widget itself, so the
  // filter sits there.
  m_paySheet->viewport()->installEventFilter(this);
  // Enter is routed to OnEnter with the widget that received it; only the cell editor reacts to
  // it.
  new CEnterKeyFilter(this, [this](QObject* target) { OnEnter(target); });
}

bool CSalaryPayVoucherDlg::OnInitDialog() {
  m_paySheet->setShowGrid(true);
  m_paySheet->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_paySheet->SetRowHeight(kSheetRowHeight);
  // Once column 0 exists, a repeated OnInitDialog neither asks for the sub-accounts again nor adds
  // duplicate columns; m_payItems is filled only here.
  if (m_paySheet->columnCount() == 0) {
    m_paySheet->InsertColumn(0, QStringLiteral("员工姓名"), clientui::LVCFMT_LEFT, kColumnWidth);
    std::vector<clientnet::_SUBACCOUNT_ITEM> accounts;
    clientnet::RequestSubAccList(NetPara(), kCurrentYear, wire::LEDGER_EXPENSE, &accounts);
    m_payItems = salary::PayItems(accounts);
    // With three pay items the sheet has columns 0 to 3, and item 2 sits in column 3.
    for (std::size_t i = 0; i < m_payItems.size(); ++i) {
      m_paySheet->InsertColumn(static_cast<int>(i) + 1, Q(m_payItems[i].AccountName), clientui::LVCFMT_RIGHT,
                               kColumnWidth);
    }
  }
  return true;
}

void CSalaryPayVoucherDlg::OnAddEmployee() {
  // A running edit is dropped unsaved before the rows can change under it.
  DropCellEdit();
  selectlib::_SAS_MEMBERREC member;
  selectlib::CSelectMembRecDialog select(this, "请选择薪酬发放对象", NetPara(), kCurrentYear, selectlib::SEL_ITEMS);
  // Any result but 1 means nothing was chosen, and the sheet stays as it is.
  if (select.DoSelect(member) != 1) return;
  // Duplicates are found by the member id kept as item data, so two employees with the same name
  // can both be added.
  for (int row = 0; row < m_paySheet->GetItemCount(); ++row) {
    if (m_paySheet->GetItemData(row) == member.Id) {
      ui::MessageBox(this, Q(salary::kEmployeeTwiceText));
      return;
    }
  }
  const int row = m_paySheet->InsertItem(m_paySheet->GetItemCount(), Q(member.Name));
  m_paySheet->SetItemData(row, member.Id);
}

void CSalaryPayVoucherDlg::OnDeleteEmployee() {
  DropCellEdit();
  const int row = m_paySheet->currentRow();
  // With no current row (-1) nothing is deleted.
  if (row >= 0 && row < m_paySheet->GetItemCount()) m_paySheet->DeleteItem(row);
}

void CSalaryPayVoucherDlg::OnPayWayChanged() {
  // For a position PayWayAt has no way for, the ledger and account controls are left as they are.
  const salary::PayWay* way = salary::PayWayAt(m_payWay->currentIndex());
  if (way == nullptr) return;
  // The account list is emptied before refilling, so a previous way's cash or bank accounts can't
  // stay selected. For other payables it stays empty and disabled, which leaves in.account empty.
  m_payAccount->clear();
  SetOneItem(m_payLedger, Q(way->ledgerName), way->ledger);
  const bool money = m_payWay->currentIndex() != salary::kPayByOtherPayable;
  if (money) FillSubAccounts(m_payAccount, way->ledger);
  m_payAccount->setEnabled(money);
}

bool CSalaryPayVoucherDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_paySheet->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only left-button releases open the editor; the position is in viewport coordinates, which is
    // what indexAt expects.
    if (mouse->button() == Qt::LeftButton) OnPaySheetClick(mouse->position().toPoint());
  }
  // Every event is still passed on, so the sheet's own selection handling sees the click as well.
  return CVoucherDlg::eventFilter(watched, event);
}

void CSalaryPayVoucherDlg::OnPaySheetClick(const QPoint& pos) {
  DropCellEdit();
  const QModelIndex cell = m_paySheet->indexAt(pos);
  // The names column and anything past the last item can't be edited; a click there only drops the
  // running edit. With 3 items, only columns 1 to 3 open the editor.
  if (!cell.isValid() || cell.column() < 1 || cell.column() > static_cast<int>(m_payItems.size())) return;
  // The editor starts with the cell's current text, all selected, so typing replaces it.
  m_cellEditor->setText(m_paySheet->GetItemText(cell.row(), cell.column()));
  m_paySheet->BeginCellEdit(this, cell.column(), cell.row(), m_cellEditor);
  m_cellEditor->selectAll();
  m_cellEditor->setFocus();
}

// An edit not confirmed with Enter leaves its cell as it was.
void CSalaryPayVoucherDlg::DropCellEdit() {
  if (!m_paySheet->IsEditing()) return;
  // EndCellEdit writes the editor's text into the cell, so the editor is first reset to the cell's
  // own text, leaving the cell unchanged.
  m_cellEditor->setText(m_paySheet->GetItemText(m_paySheet->EditRow(), m_paySheet->EditColumn()));
  m_paySheet->EndCellEdit();
  m_cellEditor->hide();
}

void CSalaryPayVoucherDlg::OnEnter(QObject* target) {
  // Enter anywhere else, or with no edit running, does nothing here.
  if (target != m_cellEditor || !m_paySheet->IsEditing()) return;
  const std::string typed = m_cellEditor->text().toStdString();
  const std::optional<std::string> cell = salary::CellText(typed);
  // On a refusal the editor stays open with the typed text, so it can be corrected and confirmed
  // again.
  if (!cell) {
    ui::MessageBox(this, Q(clientnet::UnreadAmountRefusal(typed)));
    m_cellEditor->setFocus();
    return;
  }
  // Typing "1234.5" and confirming stores "1234.50" in the cell.
  m_cellEditor->setText(Q(*cell));
  m_paySheet->EndCellEdit();  // the cell takes the editor's text
  m_cellEditor->hide();
}

VoucherDraft CSalaryPayVoucherDlg::MakeVoucher() {
  salary::PayInputs in;
  in.payWay = m_payWay->currentIndex();
  in.account = SelectedItem(m_payAccount);
  in.items = m_payItems;
  // Each row's item data is the member id set by OnAddEmployee, and column 0 holds the employee's
  // name.
  for (int row = 0; row < m_paySheet->GetItemCount(); ++row) {
    salary::PayRow pay{
        static_cast<int>(m_paySheet->GetItemData(row)), m_paySheet->GetItemText(row, 0).toStdString(), {}};
    for (std::size_t i = 0; i < m_payItems.size(); ++i) {
      // Cells are collected in item order, one per item, matching what PayRow.cells expects.
      pay.cells.push_back(m_paySheet->GetItemText(row, static_cast<int>(i) + 1).toStdString());
    }
    in.rows.push_back(std::move(pay));
  }
  // Cells are read from the sheet, not from the editor, so an edit still open and unconfirmed does
  // not count.
  return salary::MakePayVoucher(in, Maker());
}

}  // namespace velk::finance
