// See goods_trade_voucher_dlg.h.
#include "finance/vouchers/goods_trade_voucher_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/business_colors.h"
#include "clientnet/figure_format.h"
#include "clientnet/money_text.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/shell_icons.h"
#include "finance/shell/voucher_commands.h"
#include "finance/shell/voucher_view.h"
#include "finance/vouchers/cost_cells.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace velk::finance {
namespace {

// Row height of the one-item lists in the bill head.
constexpr int kHeadRowHeight = 17;
// Row height of the goods list and of the settle-ledger list.
constexpr int kListRowHeight = 18;
// The background of a sale's unit-cost cell that takes a typed cost.
constexpr ui::COLORREF kEditableCostColor = ui::RGB(220, 255, 220);

using ui::Q;

// The rows' backgrounds, by row index modulo 3: a sale's yellow, a purchase's green.
const clientnet::RowShades& RowColors(const trade::GoodsTradeKind& kind) {
  // Both shade sets are indexed by the row's index modulo 3 through ShadeOfRow.
  return kind.sale ? clientnet::kYellowRows : clientnet::kGreenRows;
}

// The person's id becomes the item's data, shown with the icon for its member style.
void ShowPerson(clientui::CListCtrlEx* list, const trade::BillPerson& person) {
  SetOneItem(list, Q(person.name), person.id, MemberStyleIcon(person.style));
}

// Puts the label in the given column and the field in the next, so fields sit in the odd columns
// that get the stretch.
void AddLabelled(QGridLayout* grid, int row, int column, const char* label, QWidget* field) {
  grid->addWidget(new QLabel(Q(label)), row, column);
  grid->addWidget(field, row, column + 1);
}

}  // namespace

// m_kind is held by reference, so the kind must outlive the dialog; the two kinds are
// namespace-level constants.
CGoodsTradeVoucherDlg::CGoodsTradeVoucherDlg(QWidget* parent, VoucherLines* lines, const trade::GoodsTradeKind& kind)
    : CVoucherDlg(parent, lines), m_kind(kind) {
  setWindowTitle(Q(VoucherCaption(kind.commandId)));
  resize(820, 520);
  auto* layout = new QVBoxLayout(this);

  auto* group = new QGroupBox(Q(kind.groupTitle));
  auto* grid = new QGridLayout(group);
  m_billNumber = MakeOneItemList(IDC_BILL_NUMBER, kHeadRowHeight);
  m_partner = MakeOneItemList(IDC_BILL_PARTNER, kHeadRowHeight);
  m_personInCharge = MakeOneItemList(IDC_BILL_PERSON_IN_CHARGE, kHeadRowHeight);
  m_summary = MakeOneItemList(IDC_BILL_SUMMARY, kHeadRowHeight);
  m_paymentMode = MakeOneItemList(IDC_BILL_PAYMENT_MODE, kHeadRowHeight);
  m_maker = MakeOneItemList(IDC_BILL_MAKER, kHeadRowHeight);
  m_verifier = MakeOneItemList(IDC_BILL_VERIFIER, kHeadRowHeight);
  AddLabelled(grid, 0, 0, "单据编号：", m_billNumber);
  AddLabelled(grid, 0, 2, kind.partnerLabel, m_partner);
  AddLabelled(grid, 0, 4, "经办负责：", m_personInCharge);
  AddLabelled(grid, 1, 0, "摘要说明：", m_summary);
  AddLabelled(grid, 1, 2, "结款方式：", m_paymentMode);
  AddLabelled(grid, 1, 4, kind.makerLabel, m_maker);
  AddLabelled(grid, 2, 4, kind.verifierLabel, m_verifier);
  // Only the field columns grow when the dialog is widened; the label columns keep their width.
  for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);
  layout->addWidget(group);

  layout->addWidget(new QLabel(Q(kind.listLabel)));
  m_goodsList = ui::WithId(new clientui::CListCtrlEx, IDC_GOODS_LIST);
  layout->addWidget(m_goodsList, 1);

  auto* bottom = new QGridLayout;
  m_total = ui::MakeReadOnlyEdit(IDC_BILL_TOTAL);
  m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_settleWay = MakeDropDownList(IDC_SETTLE_WAY);
  QStringList ways;
  for (const trade::SettleWay& w : kind.settleWays) ways << Q(w.text);
  AddComboItems(m_settleWay, ways);
  m_settleLedgerList = MakeOneItemList(IDC_SETTLE_LEDGER, kListRowHeight);
  m_settleAccount = MakeDropDownList(IDC_SETTLE_ACCOUNT);
  AddLabelled(bottom, 0, 0, "销售金额合计：", m_total);
  AddLabelled(bottom, 0, 2, "实际结算方式：", m_settleWay);
  AddLabelled(bottom, 1, 0, "对应一级科目：", m_settleLedgerList);
  AddLabelled(bottom, 1, 2, "对应明细科目：", m_settleAccount);
  bottom->setColumnStretch(1, 1);
  bottom->setColumnStretch(3, 1);
  layout->addLayout(bottom);

  auto* buttons = new QHBoxLayout;
  connect(ui::AddButton(buttons, IDC_IMPORT_BILL, QStringLiteral("导入单据")), &QPushButton::clicked, this,
          &CGoodsTradeVoucherDlg::OnImportBills);
  buttons->addStretch(1);
  buttons->addWidget(MakeGenerateButton());
  ui::AddButton(buttons, ui::IDCANCEL, QStringLiteral("取消"));
  layout->addLayout(buttons);

  // activated fires only on the user's choice; ShowImportedBill calls OnSettleWayChanged itself
  // after each import.
  connect(m_settleWay, &QComboBox::activated, this, [this] { OnSettleWayChanged(); });
  // Only a sale gets the cost editor, the click filter on the list's viewport and the Enter
  // routing; for a purchase m_costEditor stays null, which eventFilter and DropCellEdit test.
  if (kind.sale) {
    m_costEditor = ui::MakeEdit(IDC_IN_CELL_EDITOR);
    clientui::MakeFigureField(m_costEditor);
    m_costEditor->setParent(this);
    m_costEditor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_costEditor->hide();
    m_goodsList->viewport()->installEventFilter(this);
    new CEnterKeyFilter(this, [this](QObject* target) { OnEnter(target); });
  }
}

// Columns are inserted only while the list has none, so a second call does not add them twice.
bool CGoodsTradeVoucherDlg::OnInitDialog() {
  m_goodsList->setShowGrid(true);
  m_goodsList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_goodsList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_goodsList->SetRowHeight(kListRowHeight);
  if (m_goodsList->columnCount() == 0) {
    for (int c = 0; c < static_cast<int>(m_kind.columns.size()); ++c) {
      const trade::Column& col = m_kind.columns[static_cast<std::size_t>(c)];
      m_goodsList->InsertColumn(c, Q(col.heading), col.format, col.width);
    }
  }
  return true;
}

void CGoodsTradeVoucherDlg::OnImportBills() {
  // An open edit is dropped unsaved before the lines it belongs to are cleared.
  DropCellEdit();
  // Lines and costs are cleared before the selection runs, so a cancelled selection leaves the old
  // bill on screen with nothing held, and Generate refuses for want of lines.
  m_billLines.clear();
  m_costs.clear();
  CSelectBillDlg select(this, m_kind.businessType, &m_billLines);
  if (select.DoModal() != ui::IDOK) return;
  if (m_kind.sale) {
    // Both lookups send their requests for the current year on the program's connection.
    const trade::CostLookup lookup{.goodsCost =
                                       [](int area, int goods, clientnet::_GOODSCOSTLINE* cost) {
                                         return clientnet::RequestGoodsCost(NetPara(), kCurrentYear, area, goods, cost);
                                       },
                                   .latestLine =
                                       [](clientnet::_FINSHEETLINE* line) {
                                         return clientnet::RequestFinSheetLatest(NetPara(), kCurrentYear, line);
                                       }};
    const std::string refusal = trade::CostSaleLines(m_billLines, m_costs, lookup, FinDate());
    // On a refusal the lines are cleared and the emptied dialog is shown before the message, so
    // nothing of the refused bill stays on screen.
    if (!refusal.empty()) {
      m_billLines.clear();
      ShowImportedBill();
      ui::MessageBox(this, Q(refusal));
      return;
    }
  }
  ShowImportedBill();
}

void CGoodsTradeVoucherDlg::ShowImportedBill() {
  for (clientui::CListCtrlEx* list :
       {m_billNumber, m_partner, m_personInCharge, m_summary, m_paymentMode, m_maker, m_verifier}) {
    // The head is cleared first so that a bill without lines leaves every head item blank.
    ClearOneItem(list);
  }
  if (const std::optional<trade::BillHeader> head = trade::HeaderOf(m_kind, m_billLines)) {
    SetOneItem(m_billNumber, Q(head->billNumber));
    SetOneItem(m_partner, Q(head->partnerName), head->partnerId, ShellIcon(IDI_PARTNER));
    ShowPerson(m_personInCharge, head->personInCharge);
    SetOneItem(m_summary, Q(head->summary));
    if (!head->paymentMode.empty()) SetOneItem(m_paymentMode, Q(head->paymentMode));
    ShowPerson(m_maker, head->maker);
    ShowPerson(m_verifier, head->verifier);
  }
  ShowGoodsRows();
  m_total->setText(Q(trade::LinesTotal(m_billLines).Text()));
  // Brings 1104 and 1112 in line with the new bill's partner; with no lines it changes nothing.
  OnSettleWayChanged();
}

void CGoodsTradeVoucherDlg::ShowGoodsRows() {
  // Every row is rebuilt from m_billLines and m_costs, so row i always shows line i.
  m_goodsList->DeleteAllItems();
  const std::vector<trade::GoodsRow> rows = trade::GoodsRows(m_kind, m_billLines, m_costs);
  const clientnet::RowShades& colors = RowColors(m_kind);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const trade::GoodsRow& row = rows[static_cast<std::size_t>(i)];
    m_goodsList->InsertItem(i, Q(row.cells[0]));
    // The first colour set for a cell wins: the editable cost cell's green before the stripe.
    if (row.costEditable) m_goodsList->SetCellBkColor(trade::COL_COST, i, kEditableCostColor);
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      // Cell 0 was written by InsertItem.
      if (c > 0) m_goodsList->SetItemText(i, c, Q(row.cells[static_cast<std::size_t>(c)]));
      m_goodsList->SetCellBkColor(c, i, clientnet::ShadeOfRow(colors, i));
    }
    // Quantity (column 4) and money (column 6) turn red when negative.
    if (row.negativeQuantity) m_goodsList->SetCellTextColor(4, i, clientnet::kRedColor);
    if (row.negativeMoney) m_goodsList->SetCellTextColor(6, i, clientnet::kRedColor);
  }
}

void CGoodsTradeVoucherDlg::OnSettleWayChanged() {
  const int way = m_settleWay->currentIndex();
  // No selected way, or no bill to take the partner from, leaves the ledger and account as they
  // were.
  if (way < 0 || m_billLines.empty()) return;
  const trade::SettleWay& settle = m_kind.settleWays[static_cast<std::size_t>(way)];
  m_settleLedger = settle.ledger;
  SetOneItem(m_settleLedgerList, Q(settle.ledger.name), settle.ledger.id);
  if (trade::OffersMoneyAccounts(way)) {
    // Fills the cash or bank accounts of the way's ledger, none selected; otherwise the bill's
    // partner is the only item and is selected.
    FillSubAccounts(m_settleAccount, settle.ledger.id);
  } else {
    const clientnet::_SAS_STOCKBILLREC& first = m_billLines.front();
    SetOnlyItem(m_settleAccount, Q(first.BsRlName), first.BsRlId);
  }
}

bool CGoodsTradeVoucherDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on the goods list's viewport of a sale is handled here.
  if (m_costEditor != nullptr && watched == m_goodsList->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) OnCostCellClick(mouse->position().toPoint());
  }
  // The event is still passed on, so the list handles the click as well.
  return CVoucherDlg::eventFilter(watched, event);
}

void CGoodsTradeVoucherDlg::OnCostCellClick(const QPoint& pos) {
  // Every click first drops an open edit unsaved, even a click on the same cell.
  DropCellEdit();
  const QModelIndex cell = m_goodsList->indexAt(pos);
  if (!cell.isValid()) return;
  // The clicked cell is recorded even when it cannot be edited; OnEnter also checks that an edit
  // is open.
  m_editRow = cell.row();
  m_editColumn = cell.column();
  if (!trade::IsCostCellEditable(m_costs, m_editRow, m_editColumn)) return;
  // The editor opens on the cell's own text, so EditChangesCell can tell an untouched Enter from a
  // typed cost.
  m_costEditor->setText(m_goodsList->GetItemText(m_editRow, m_editColumn));
  m_goodsList->BeginCellEdit(this, m_editColumn, m_editRow, m_costEditor);
  m_costEditor->selectAll();
  m_costEditor->setFocus();
}

// An edit not confirmed with Enter leaves the cell as it was: the list writes the editor's
// text into the cell when an edit ends, so the editor gets the cell's own text back first.
void CGoodsTradeVoucherDlg::DropCellEdit() {
  // Nothing to do for a purchase or when no edit is open.
  if (m_costEditor == nullptr || !m_goodsList->IsEditing()) return;
  m_costEditor->setText(m_goodsList->GetItemText(m_goodsList->EditRow(), m_goodsList->EditColumn()));
  m_goodsList->EndCellEdit();
  m_costEditor->hide();
}

void CGoodsTradeVoucherDlg::OnEnter(QObject* target) {
  // Enter counts only in the cost editor, while an edit is open in the unit-cost column.
  if (target != m_costEditor || !m_goodsList->IsEditing() || m_editColumn != trade::COL_COST) return;
  const std::string typed = m_costEditor->text().toStdString();
  // Enter on the text the editor opened on closes it like a dropped edit, keeping the cell as it
  // was.
  if (!EditChangesCell(m_goodsList->GetItemText(m_editRow, m_editColumn).toStdString(), typed)) {
    DropCellEdit();
    return;
  }
  // A text that does not read is told what is wrong with it, not that the goods have no cost.
  if (const char* unread = clientnet::TypedAmountRefusal(typed)) {
    ui::MessageBox(this, Q(unread));
    m_costEditor->setFocus();
    return;
  }
  // Reached only by a text that reads, so a false here means the row is out of range; the editor
  // stays open on the text.
  if (!trade::ApplyCostEdit(m_costs, m_editRow, typed)) {
    ui::MessageBox(this, Q(NoCostText(m_editRow + 1)));
    m_costEditor->setFocus();
    return;
  }
  // The list writes the editor's text into the cell when the edit ends, so the editor first gets
  // the kept unit cost as money text.
  m_costEditor->setText(Q(clientnet::MoneyText(m_costs[static_cast<std::size_t>(m_editRow)].UnitCost)));
  m_goodsList->EndCellEdit();
  m_costEditor->hide();
  // The redraw shows the line's booked cost, quantity times the typed unit cost, in column 8 and
  // its unit cost in column 7.
  ShowGoodsRows();
}

VoucherDraft CGoodsTradeVoucherDlg::MakeVoucher() {
  // The settle ledger is what the last OnSettleWayChanged chose, the account the combo's current
  // selection; MakeGoodsTradeVoucher does every check.
  trade::TradeInputs in;
  in.lines = &m_billLines;
  in.costs = &m_costs;
  in.settleLedger = m_settleLedger;
  in.account = SelectedItem(m_settleAccount);
  return trade::MakeGoodsTradeVoucher(m_kind, in, Maker());
}

}  // namespace velk::finance
