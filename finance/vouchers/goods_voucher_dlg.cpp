// See goods_voucher_dlg.h.
#include "finance/vouchers/goods_voucher_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/figure_format.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/select_bill_dlg.h"
#include "finance/shell/shell_icons.h"
#include "finance/shell/voucher_commands.h"
#include "finance/shell/voucher_view.h"
#include "finance/vouchers/cost_cells.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace velk::finance {
namespace {

// The year argument that both server requests of an import pass, for the goods cost and for the
// latest finance sheet line.
constexpr const char* kCurrentYear = "CUR";
// Height of the one-item header lists; the detail list rows use kDetailRowHeight, set in
// OnInitDialog.
constexpr int kHeaderRowHeight = 17;
constexpr int kDetailRowHeight = 18;

using ui::Q;

// Both the main Return key and the keypad Enter count, so keyPressEvent swallows either one.
bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A bill person goes into its one-item list as its name, its id and the icon picked by its member
// style.
void ShowPerson(clientui::CListCtrlEx* list, const goods::BillPerson& person) {
  SetOneItem(list, Q(person.name), person.id, MemberStyleIcon(person.style));
}

}  // namespace

// Only the widgets are built here; the detail list gets its columns in OnInitDialog. m_kind is
// kept as a reference, so the kind must outlive the dialog, which the function-local statics of
// goods_voucher_kinds.cpp do.
CGoodsVoucherDlg::CGoodsVoucherDlg(QWidget* pParent, VoucherLines* pLines, const goods::GoodsVoucherKind& kind)
    : ui::CDialog(pParent), m_pLines(pLines), m_kind(kind) {
  setWindowTitle(Q(VoucherCaption(kind.commandId)));
  resize(760, 430);
  auto* root = new QVBoxLayout(this);

  auto* group = new QGroupBox(Q(kind.groupTitle));
  auto* grid = new QGridLayout(group);
  m_billNumber = MakeOneItemList(goods::IDC_BILL_NUMBER, kHeaderRowHeight);
  m_personInCharge = MakeOneItemList(goods::IDC_PERSON_IN_CHARGE, kHeaderRowHeight);
  m_summary = MakeOneItemList(goods::IDC_SUMMARY, kHeaderRowHeight);
  m_maker = MakeOneItemList(goods::IDC_MAKER, kHeaderRowHeight);
  m_verifier = MakeOneItemList(goods::IDC_VERIFIER, kHeaderRowHeight);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("单据编号：")), row, 0);
  grid->addWidget(m_billNumber, row, 1);
  // For a consignment, row 0 holds bill number, partner and person in charge, row 1 the summary
  // spanning columns 1 to 5, and maker and verifier drop to row 2. Every other family fits three
  // fields in row 0, so m_client stays nullptr, which ShowBillLines checks before using it.
  if (kind.family == goods::Family::Consignment) {
    // The partner stands between the bill number and the person in charge; the summary
    // gets a row of its own.
    m_client = MakeOneItemList(goods::IDC_CLIENT, kHeaderRowHeight);
    grid->addWidget(new QLabel(QStringLiteral("客户：")), row, 2);
    grid->addWidget(m_client, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("经办负责：")), row, 4);
    grid->addWidget(m_personInCharge, row, 5);
    grid->addWidget(new QLabel(QStringLiteral("摘要说明：")), ++row, 0);
    grid->addWidget(m_summary, row, 1, 1, 5);
  } else {
    grid->addWidget(new QLabel(QStringLiteral("经办负责：")), row, 2);
    grid->addWidget(m_personInCharge, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("摘要说明：")), row, 4);
    grid->addWidget(m_summary, row, 5);
  }
  grid->addWidget(new QLabel(QStringLiteral("业务制单：")), ++row, 0);
  grid->addWidget(m_maker, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("库管审核：")), row, 2);
  grid->addWidget(m_verifier, row, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(5, 2);
  root->addWidget(group);

  root->addWidget(new QLabel(Q(kind.listLabel)));
  m_detailList = ui::WithId(new clientui::CListCtrlEx, goods::IDC_DETAIL_LIST);
  root->addWidget(m_detailList, 1);
  // The editor is a hidden child of the dialog, not of the list; BeginCellEdit lays it over a cell
  // only while that cell is edited.
  m_costEditor = ui::MakeEdit(goods::IDC_COST_EDITOR);
  clientui::MakeFigureField(m_costEditor);
  m_costEditor->setParent(this);
  m_costEditor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_costEditor->hide();

  auto* buttons = new QHBoxLayout;
  connect(ui::AddButton(buttons, goods::IDC_IMPORT_BILL, QStringLiteral("导入单据")), &QPushButton::clicked, this,
          &CGoodsVoucherDlg::OnImportBill);
  buttons->addStretch(1);
  connect(ui::AddButton(buttons, goods::IDC_GENERATE, QStringLiteral("生成凭证")), &QPushButton::clicked, this,
          &CGoodsVoucherDlg::OnGenerateVoucher);
  ui::AddButton(buttons, ui::IDCANCEL, QStringLiteral("取消"));
  root->addLayout(buttons);

  // Enter in the editor arrives here through returnPressed, which is why keyPressEvent may swallow
  // Enter without losing the edit.
  connect(m_costEditor, &QLineEdit::returnPressed, this, &CGoodsVoucherDlg::OnEndCellEdit);
  // Clicks on a table land on its viewport, not on the list itself, so the filter goes there;
  // eventFilter turns left-button releases into OnClickDetailList.
  m_detailList->viewport()->installEventFilter(this);
}

bool CGoodsVoucherDlg::OnInitDialog() {
  m_detailList->setShowGrid(true);
  m_detailList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_detailList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_detailList->SetRowHeight(kDetailRowHeight);
  // There are kDetailColumns (eight) columns; only the headings of columns 4 and 5 come from the
  // kind.
  const auto columns = goods::DetailColumns(m_kind);
  for (int col = 0; col < goods::kDetailColumns; ++col) {
    m_detailList->InsertColumn(col, Q(columns[col].heading), columns[col].format, columns[col].width);
  }
  return true;
}

void CGoodsVoucherDlg::OnImportBill() {
  // The running edit is dropped first so editor text is never written into a row of the lines
  // about to be cleared. Both vectors are then emptied and shown, so the dialog is empty while the
  // selection runs and stays empty when it is cancelled.
  DropCellEdit();
  m_billLines.clear();
  m_costs.clear();
  ShowBillLines();
  CSelectBillDlg select(this, m_kind.businessType, &m_billLines);
  if (select.DoModal() != ui::IDOK) return;
  // The lookup binds both server requests to the connection parameters and kCurrentYear;
  // CostImportedLines calls them per line and, on any refusal, empties m_billLines and m_costs
  // itself.
  const goods::CostLookup lookup{.goodsCost =
                                     [](int area, int goodsId, clientnet::_GOODSCOSTLINE* cost) {
                                       return clientnet::RequestGoodsCost(NetPara(), kCurrentYear, area, goodsId, cost);
                                     },
                                 .latestLine =
                                     [](clientnet::_FINSHEETLINE* line) {
                                       return clientnet::RequestFinSheetLatest(NetPara(), kCurrentYear, line);
                                     }};
  // An empty string means every line was costed; the second ShowBillLines shows either the costed
  // rows or the emptied dialog.
  const std::string refusal = goods::CostImportedLines(m_kind.family, m_billLines, m_costs, lookup, FinDate());
  ShowBillLines();
  if (!refusal.empty()) ui::MessageBox(this, Q(refusal));
}

void CGoodsVoucherDlg::ShowBillLines() {
  // Every header list is cleared first, so an empty import leaves no text from the previous one;
  // m_client is skipped when the family has none.
  for (clientui::CListCtrlEx* list : {m_billNumber, m_client, m_personInCharge, m_summary, m_maker, m_verifier}) {
    if (list != nullptr) ClearOneItem(list);
  }
  m_detailList->DeleteAllItems();
  const std::optional<goods::BillHeader> header = goods::HeaderOf(m_billLines);
  if (!header) return;
  SetOneItem(m_billNumber, Q(header->billNumber));
  if (m_client != nullptr) SetOneItem(m_client, Q(header->clientName), header->clientId, ShellIcon(IDI_PARTNER));
  ShowPerson(m_personInCharge, header->personInCharge);
  SetOneItem(m_summary, Q(header->summary));
  ShowPerson(m_maker, header->maker);
  ShowPerson(m_verifier, header->verifier);

  // DetailRows builds the cells, colours and red flag from the model; the list is only a view of
  // m_billLines and m_costs and is rebuilt whole after each change.
  const std::vector<goods::DetailRow> rows = goods::DetailRows(m_kind.family, m_billLines, m_costs);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const goods::DetailRow& r = rows[i];
    m_detailList->InsertItem(i, Q(r.cells[0]));
    for (int col = 0; col < goods::kDetailColumns; ++col) {
      if (col > 0) m_detailList->SetItemText(i, col, Q(r.cells[col]));
      // SetCellBkColor takes the column before the row.
      m_detailList->SetCellBkColor(col, i, r.background[col]);
    }
    if (r.redColumn4) m_detailList->SetCellTextColor(4, i, goods::kNegativeQuantityColor);
  }
}

bool CGoodsVoucherDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_detailList->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) OnClickDetailList(mouse->position().toPoint());
  }
  // The base result is returned, so a click is handled here and still reaches the list as usual.
  return ui::CDialog::eventFilter(watched, event);
}

void CGoodsVoucherDlg::OnClickDetailList(const QPoint& pos) {
  // Any click first drops a running edit without writing it. The clicked cell is recorded even
  // when it may not be edited; OnEndCellEdit reads these fields only while an edit runs.
  DropCellEdit();
  const QModelIndex cell = m_detailList->indexAt(pos);
  if (!cell.isValid()) return;
  m_editRow = cell.row();
  m_editColumn = cell.column();
  if (!goods::IsEditableCell(m_kind.family, m_costs, m_editRow, m_editColumn)) return;
  // The editor opens on the cell's current text with all of it selected, so typing replaces it.
  m_costEditor->setText(m_detailList->GetItemText(m_editRow, m_editColumn));
  m_detailList->BeginCellEdit(this, m_editColumn, m_editRow, m_costEditor);
  m_costEditor->selectAll();
  m_costEditor->setFocus();
}

void CGoodsVoucherDlg::DropCellEdit() {
  // Returning at once when nothing is edited lets import and every click call this freely.
  if (!m_detailList->IsEditing()) return;
  // The list puts the editor's text into the cell when an edit ends; text that was not
  // confirmed with Enter must not show as the line's cost.
  m_costEditor->setText(m_detailList->GetItemText(m_detailList->EditRow(), m_detailList->EditColumn()));
  m_detailList->EndCellEdit();
  m_costEditor->hide();
}

void CGoodsVoucherDlg::OnEndCellEdit() {
  // Unchanged text just closes the editor; unreadable text and a refused value each keep the
  // editor open and focused on what was typed. Only an accepted value ends the edit and redraws
  // from the model, which also refreshes the recalculated unit cost or amount and, for a transfer,
  // the paired in line.
  if (!m_detailList->IsEditing()) return;
  const std::string typed = m_costEditor->text().toStdString();
  if (!EditChangesCell(m_detailList->GetItemText(m_editRow, m_editColumn).toStdString(), typed)) {
    DropCellEdit();
    return;
  }
  // A text that does not read is told what is wrong with it, not that the goods have no cost.
  if (const char* unread = clientnet::TypedAmountRefusal(typed)) {
    ui::MessageBox(this, Q(unread));
    m_costEditor->setFocus();
    return;
  }
  if (!goods::ApplyCellEdit(m_kind.family, m_billLines, m_costs, m_editRow, m_editColumn, typed)) {
    // The message counts rows from 1, hence m_editRow + 1.
    ui::MessageBox(this, Q(NoCostText(m_editRow + 1)));
    m_costEditor->setFocus();
    return;
  }
  // Ending the edit writes the editor text into the cell, but ShowBillLines then rebuilds every
  // row from the model.
  m_detailList->EndCellEdit();
  m_costEditor->hide();
  ShowBillLines();
}

void CGoodsVoucherDlg::keyPressEvent(QKeyEvent* event) {
  // Enter never ends the dialog nor presses a button; in the cost editor it has ended the
  // edit already (returnPressed).
  if (IsEnter(event)) {
    event->accept();
    return;
  }
  ui::CDialog::keyPressEvent(event);
}

void CGoodsVoucherDlg::OnGenerateVoucher() {
  // With yesNo set the message offers Yes and No, but the answer is not read; the dialog returns
  // and stays open either way.
  if (const auto refusal = goods::FirstGoodsRefusal(m_kind, m_billLines, m_costs)) {
    const unsigned buttons = refusal->yesNo ? ui::MB_YESNO : ui::MB_OK;
    ui::MessageBox(this, Q(refusal->text), ui::kDefaultCaption, buttons | ui::MB_ICONINFORMATION);
    return;
  }
  const auto& para = NetPara();
  *m_pLines =
      goods::GoodsVoucherLines(m_kind.family, m_billLines, m_costs, {para.MemberId, para.MemberStyle, UserName()});
  OnOK();
}

}  // namespace velk::finance
