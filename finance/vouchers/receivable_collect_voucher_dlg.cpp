// See receivable_collect_voucher_dlg.h.
#include "finance/vouchers/receivable_collect_voucher_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/money_edit.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/enter_key_filter.h"
#include "finance/vouchers/receivable_collect_voucher.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

constexpr int kRowHeight = 21;
// Column 3 of every row is drawn in this blue and column 7 in the green below. Only the cell
// EditableColumn names for the row's style gets the pale background, so a row whose style takes no
// write-off shows no highlight.
constexpr ui::COLORREF kOpenMoneyColor = ui::RGB(0, 0, 192);
constexpr ui::COLORREF kWriteOffColor = ui::RGB(0, 128, 0);
constexpr ui::COLORREF kEditableCellColor = ui::RGB(220, 255, 220);

using ui::Q;

}  // namespace

CReceivableCollectVoucherDlg::CReceivableCollectVoucherDlg(QWidget* parent, VoucherLines* lines)
    : CPickerShapeDlg(parent, lines) {
  setWindowTitle(Q(VoucherCaption(ID_RECEIVABLE_COLLECT)));
  resize(760, 560);
  auto* layout = new QVBoxLayout(this);

  auto* head = ui::AddForm(layout);
  ui::AddFieldRow(head, QStringLiteral("对方单位："), MakePartyPicker(PARTY_PARTNER, "请选择应付帐款对象单位"));
  ui::AddFieldRow(head, QStringLiteral("当前应收款总额："), MakeBalanceEdit());
  ui::AddFieldRow(head, QStringLiteral("核销经手负责："), MakeHandlerPicker());

  layout->addWidget(new QLabel(QStringLiteral("应收帐款清单：[请点击对应单元格输入需要核销的条目金额或数量]")));
  m_itemList = ui::WithId(new clientui::CListCtrlEx, IDC_RECV_ITEMS);
  layout->addWidget(m_itemList, 1);
  // One editor serves every cell. It is parented to the dialog rather than the list and stays
  // hidden until BeginCellEdit places it over the clicked cell.
  m_cellEditor = ui::MakeEdit(IDC_IN_CELL_EDITOR);
  clientui::MakeFigureField(m_cellEditor);
  m_cellEditor->setParent(this);
  m_cellEditor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_cellEditor->hide();

  auto* totalRow = ui::AddForm(layout);
  m_total = ui::MakeReadOnlyEdit(IDC_WRITE_OFF_TOTAL);
  m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui::AddFieldRow(totalRow, QStringLiteral("核销金额合计："), m_total);

  auto* group = new QGroupBox(QStringLiteral("到款帐户或核销帐户"));
  auto* form = new QFormLayout(group);
  QStringList ways;
  for (const collect::SettleWay& w : collect::kCollectWays) ways << Q(w.text);
  ui::AddFieldRow(form, QStringLiteral("一级科目："), MakeAccountCombo(ways));
  ui::AddFieldRow(form, QStringLiteral("明细科目："), MakeDetailCombo());
  m_caption = ui::MakeReadOnlyEdit(IDC_AMOUNT_CAPTION);
  m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_caption->setFrame(false);
  QPalette captionColors = m_caption->palette();  // reads as a label beside the amount
  captionColors.setColor(QPalette::Base, Qt::transparent);
  m_caption->setPalette(captionColors);
  m_received = ui::MakeEdit(IDC_AMOUNT);
  clientui::MakeFigureField(m_received);
  m_received->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->addRow(m_caption, m_received);
  m_surplus = ui::WithId(new QCheckBox(QStringLiteral("余款记入预收帐款")), IDC_SURPLUS_TO_ADVANCE);
  form->addRow(QString(), m_surplus);
  layout->addWidget(group);

  AddGenerateRow(layout, IDC_GENERATE_1120, QStringLiteral("退出"));

  // Mouse releases over the rows arrive at the list's viewport, not at the list itself, so the
  // filter goes there and eventFilter picks them up.
  m_itemList->viewport()->installEventFilter(this);
  // Every Enter press is routed to OnEnter with its target. OnEnter ignores anything that is not
  // the cell editor, so Enter never ends the dialog.
  new CEnterKeyFilter(this, [this](QObject* target) { OnEnter(target); });
}

// The caption and the checked surplus box are the defaults for a received way. OnSelchangeAccount
// resets both whenever the way changes.
bool CReceivableCollectVoucherDlg::OnInitDialog() {
  CPickerShapeDlg::OnInitDialog();
  m_caption->setText(QStringLiteral("到款金额："));
  m_surplus->setChecked(true);
  m_itemList->setShowGrid(true);
  m_itemList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_itemList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_itemList->SetRowHeight(kRowHeight);
  // Columns are inserted only into an empty header, so running the initialisation again does not
  // add a second set.
  if (m_itemList->columnCount() == 0) {
    for (int c = 0; c < collect::kColumns; ++c) {
      const collect::Column& col = collect::kItemColumns[static_cast<std::size_t>(c)];
      m_itemList->InsertColumn(c, Q(col.heading), col.format, col.width);
    }
  }
  return true;
}

// A balance way (received false) shows the partner as its only detail and the partner's balance on
// that ledger as the amount. A received way leaves the typed amount alone. The items are then
// fetched again and redrawn, which drops any write-offs already typed.
void CReceivableCollectVoucherDlg::OnPartnerChanged() {
  PresetHandlerInCharge();
  ShowPartyBalance(m_balanceEdit, wire::LEDGER_RECEIVABLE, /*creditSide=*/false);
  const collect::SettleWay* way = collect::SettleWayAt(AccountPosition());
  if (way != nullptr && !way->received) {
    const std::optional<PickedParty> party = Party();
    SetOnlyItem(m_detailCombo, Q(party->name), party->id);
    ShowPartyBalance(m_received, way->ledger, /*creditSide=*/true);
  }
  m_items.clear();
  clientnet::RequestReceivableItems(NetPara(), kCurrentYear, m_partyPicker->GetId(), &m_items);
  ShowItems();
}

// A running edit is dropped first so the editor is not left over a row that is being deleted. Row
// i stores i as its data and shows m_items[i]. Every write-off cell starts empty, so the total is
// cleared to match.
void CReceivableCollectVoucherDlg::ShowItems() {
  DropCellEdit();
  m_itemList->DeleteAllItems();
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    const clientnet::_RECEIVABLE_ITEM& item = m_items[static_cast<std::size_t>(i)];
    const std::array<std::string, collect::kColumns> cells = collect::ItemCells(item);
    m_itemList->InsertItem(i, Q(cells[0]));
    m_itemList->SetItemData(i, i);
    for (int c = 1; c < collect::kColumns; ++c) m_itemList->SetItemText(i, c, Q(cells[static_cast<std::size_t>(c)]));
    m_itemList->SetCellTextColor(3, i, kOpenMoneyColor);
    m_itemList->SetCellTextColor(collect::COL_MONEY, i, kWriteOffColor);
    const int editable = collect::EditableColumn(item.Style);
    if (editable >= 0) m_itemList->SetCellBkColor(editable, i, kEditableCellColor);
  }
  m_total->clear();
}

// A position outside kCollectWays changes nothing. With no partner picked, a balance way leaves
// the detail combo empty and the amount blank.
void CReceivableCollectVoucherDlg::OnSelchangeAccount() {
  const collect::SettleWay* way = collect::SettleWayAt(AccountPosition());
  if (way == nullptr) return;
  m_detailCombo->clear();
  m_caption->setText(Q(way->caption));
  m_received->setEnabled(way->received);
  m_received->clear();
  m_surplus->setEnabled(way->received);
  m_surplus->setChecked(way->received);
  if (way->received) {
    FillSubAccounts(m_detailCombo, way->ledger);
  } else if (const std::optional<PickedParty> party = Party()) {
    SetOnlyItem(m_detailCombo, Q(party->name), party->id);
    ShowPartyBalance(m_received, way->ledger, /*creditSide=*/true);
  }
}

// Only a left-button release on the viewport opens a cell. The event is always passed on to the
// base, so the list still selects the row.
bool CReceivableCollectVoucherDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_itemList->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) OnClickItemList(mouse->position().toPoint());
  }
  return CPickerShapeDlg::eventFilter(watched, event);
}

// Any click first drops a running edit. The editor then opens only if the clicked column equals
// the row's editable column. For example, on a style 3 row column 8 opens and column 7 does
// nothing. A style with no write-off yields -1, which matches no column. The row indexes m_items
// directly, relying on row i showing item i.
void CReceivableCollectVoucherDlg::OnClickItemList(const QPoint& pos) {
  DropCellEdit();
  const QModelIndex cell = m_itemList->indexAt(pos);
  if (!cell.isValid()) return;
  const int row = cell.row();
  if (cell.column() != collect::EditableColumn(m_items[static_cast<std::size_t>(row)].Style)) return;
  m_editRow = row;
  m_editColumn = cell.column();
  m_cellEditor->setText(m_itemList->GetItemText(row, m_editColumn));
  m_itemList->BeginCellEdit(this, m_editColumn, row, m_cellEditor);
  m_cellEditor->selectAll();
  m_cellEditor->setFocus();
}

// An edit not committed leaves its cell as it was (the list writes the editor's text into
// the cell when an edit ends).
void CReceivableCollectVoucherDlg::DropCellEdit() {
  if (!m_itemList->IsEditing()) return;
  m_cellEditor->setText(m_itemList->GetItemText(m_itemList->EditRow(), m_itemList->EditColumn()));
  m_itemList->EndCellEdit();
  m_cellEditor->hide();
}

// A refusal shows its message and puts focus back. The editor stays open with the typed text, and
// the cell is left unchanged.
void CReceivableCollectVoucherDlg::OnEnter(QObject* target) {
  if (target != m_cellEditor || !m_itemList->IsEditing()) return;
  const collect::CellCommit commit = collect::CommitWriteOff(m_items[static_cast<std::size_t>(m_editRow)], m_editColumn,
                                                             m_cellEditor->text().toStdString());
  if (commit.refusal != nullptr) {
    ui::MessageBox(this, Q(commit.refusal));
    m_cellEditor->setFocus();
    return;
  }
  // Column 7 is written on every commit, including a quantity commit, where CommitWriteOff works
  // out the money. The total and MakeCollectVoucher therefore read money from column 7 whatever
  // the style.
  m_itemList->SetItemText(m_editRow, collect::COL_MONEY, Q(commit.moneyText));
  if (m_editColumn == collect::COL_QUANTITY) m_itemList->SetItemText(m_editRow, m_editColumn, Q(commit.quantityText));
  // EndCellEdit writes the editor's text into the cell, so the editor is first set to the text
  // just stored.
  m_cellEditor->setText(m_itemList->GetItemText(m_editRow, m_editColumn));
  m_itemList->EndCellEdit();
  m_cellEditor->hide();
  m_total->setText(Q(collect::WriteOffTotal(ColumnTexts(collect::COL_MONEY)).Text()));
}

// Yields one text per list row, in row order. Index i therefore lines up with m_items[i], because
// only ShowItems rebuilds the rows.
std::vector<std::string> CReceivableCollectVoucherDlg::ColumnTexts(int column) const {
  std::vector<std::string> texts;
  for (int row = 0; row < m_itemList->GetItemCount(); ++row)
    texts.push_back(m_itemList->GetItemText(row, column).toStdString());
  return texts;
}

// Collects the dialog's state for the widget-free rules. totalText is whatever OnEnter last
// showed. The callback sends each cost key to the server as request 50583 for the current year.
VoucherDraft CReceivableCollectVoucherDlg::MakeVoucher() {
  collect::CollectInputs in;
  in.partner = Party();
  in.detail = Detail();
  in.handler = PickedHandler();
  in.settleWay = AccountPosition();
  in.receivedText = ui::TextOf(m_received);
  in.totalText = ui::TextOf(m_total);
  in.surplusToAdvance = m_surplus->isChecked();
  in.items = m_items;
  in.moneyCells = ColumnTexts(collect::COL_MONEY);
  in.quantityCells = ColumnTexts(collect::COL_QUANTITY);
  return collect::MakeCollectVoucher(in, Maker(), [](clientnet::_FINSHEETLINE* line) {
    return clientnet::RequestFinSheetLatest(NetPara(), kCurrentYear, line);
  });
}

}  // namespace velk::finance
