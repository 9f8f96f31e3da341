// The holding registers; see holding_register_dlg.h.
#include "finance/shell/holding_register_dlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/net_result.h"
#include "clientnet/net_transact.h"
#include "clientnet/query_read.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/shell/make_voucher_dlg.h"
#include "platform/ui/colors.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/select_id_ctrl.h"

namespace velk::finance {
namespace {

constexpr ui::COLORREF kEditableCellColor = ui::RGB(220, 240, 220);
constexpr int kRowHeight = 21;
constexpr std::uint8_t kAnyEntry = 1;  // the picker's mode: members and groups alike

using ui::Q;

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

CHoldingRegisterDlg::CHoldingRegisterDlg(const RegisterKind& kind) : ui::CDialog(nullptr), m_kind(kind) {
  setWindowTitle(Q(kind.caption));
  resize(760, 460);
  auto* layout = new QVBoxLayout(this);
  auto* ownerRow = new QHBoxLayout;
  ownerRow->addWidget(new QLabel(QStringLiteral("管理归属范围：")));
  m_owner = ui::WithId(new selectlib::CSelectIdCtrl, IDC_OWNER_PICKER);
  m_owner->setMinimumWidth(260);
  ownerRow->addWidget(m_owner);
  ownerRow->addStretch(1);
  layout->addLayout(ownerRow);
  layout->addWidget(new QLabel(Q(kind.hint)));
  m_list = ui::WithId(new clientui::CListCtrlEx, kind.listId);
  layout->addWidget(m_list, 1);
  m_cellEditor = ui::MakeEdit(IDC_CELL_EDITOR);
  clientui::MakeFigureField(m_cellEditor);
  m_cellEditor->setParent(this);
  m_cellEditor->hide();

  auto* buttons = new QHBoxLayout;
  ui::AddButton(buttons, IDC_ITEM_SETTINGS, Q(kind.settingsText));  // nothing behind it
  buttons->addStretch(1);
  for (const VoucherButton& b : kind.voucherButtons) {
    QPushButton* button = ui::AddButton(buttons, b.id, Q(b.text));
    connect(button, &QPushButton::clicked, this, [this, mode = b.startMode] { OnVoucherButton(mode); });
  }
  ui::AddButton(buttons, ui::IDCANCEL, QStringLiteral("退出"));
  layout->addLayout(buttons);

  connect(m_owner, &selectlib::CSelectIdCtrl::ItemInserted, this, &CHoldingRegisterDlg::ReloadAndSay);
  connect(m_cellEditor, &QLineEdit::returnPressed, this, &CHoldingRegisterDlg::OnSaveCell);
  m_list->viewport()->installEventFilter(this);
}

bool CHoldingRegisterDlg::OnInitDialog() {
  m_owner->SetCtrlPara(selectlib::IDTYPE_MEMBER, m_kind.pickerTitle, NetPara(), "CUR", kAnyEntry);
  m_list->setShowGrid(true);
  m_list->SetRowHeight(kRowHeight);
  for (const RegisterColumn& c : m_kind.columns) m_list->InsertColumns({&c.column, 1});
  return true;
}

bool CHoldingRegisterDlg::Reload(clientnet::QueryRead& read) {
  DropCellEdit();
  m_list->DeleteAllItems();
  m_rows.clear();
  if (!m_owner->HasSelectedId()) return true;
  if (!read.Take(m_kind.loadHoldings(NetPara(), m_owner->GetId(), m_owner->GetIdStyle(), &m_rows))) {
    // An empty list would read as an owner without holdings.
    clientui::MarkIfUnread(read, {m_list});
    if (clientnet::IsNetworkFailure(*read.failure())) clientui::OweReadOnceAnswered();
    return false;
  }
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
    const HoldingRow& h = m_rows[row];
    m_list->InsertItem(row, QString::fromStdString(h.cells[0]));
    m_list->SetItemData(row, h.accountId);
    for (int col = 0; col < static_cast<int>(m_kind.columns.size()); ++col) {
      if (col > 0) m_list->SetItemText(row, col, QString::fromStdString(h.cells[col]));
      if (m_kind.columns[col].editable) m_list->SetCellBkColor(col, row, kEditableCellColor);
    }
  }
  return true;
}

void CHoldingRegisterDlg::ReloadAndSay() {
  clientnet::QueryRead read;
  Reload(read);
  clientui::SayIfUnread(this, read);
}

// Only a list that could not be read is read again: the register shows what its owner's
// choice read, and the server notices no change of holdings.
void CHoldingRegisterDlg::OnRefreshNotice(const ui::NoticeSet& /*notices*/) {
  if (m_list->IsUnread()) ReloadAndSay();
}

bool CHoldingRegisterDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) OnClickList(mouse->position().toPoint());
  }
  return ui::CDialog::eventFilter(watched, event);
}

void CHoldingRegisterDlg::OnClickList(const QPoint& pos) {
  DropCellEdit();
  const QModelIndex cell = m_list->indexAt(pos);
  if (!cell.isValid() || cell.row() >= static_cast<int>(m_rows.size())) return;
  if (cell.column() >= static_cast<int>(m_kind.columns.size()) || !m_kind.columns[cell.column()].editable) return;
  m_editRow = cell.row();
  m_editColumn = cell.column();
  m_cellEditor->setText(m_list->GetItemText(m_editRow, m_editColumn));
  m_list->BeginCellEdit(this, m_editColumn, m_editRow, m_cellEditor);
  m_cellEditor->selectAll();
  m_cellEditor->setFocus();
}

void CHoldingRegisterDlg::DropCellEdit() {
  if (m_list->IsEditing()) {
    // The list writes the editor's text into the cell when an edit ends: give it back the
    // cell's own text, so that text nobody saved never shows as the holding's value.
    m_cellEditor->setText(m_list->GetItemText(m_list->EditRow(), m_list->EditColumn()));
    m_list->EndCellEdit();
  }
  m_cellEditor->hide();
  m_editRow = m_editColumn = -1;
}

void CHoldingRegisterDlg::OnSaveCell() {
  if (m_editRow < 0 || m_editRow >= static_cast<int>(m_rows.size())) return;
  const std::string typed = ui::TextOf(m_cellEditor);
  const HoldingRow row = m_rows[m_editRow];
  const int column = m_editColumn;
  DropCellEdit();
  HoldingUpdate update;
  if (const char* refusal = ReadHoldingUpdate(m_kind, row, column, typed, &update)) {
    ui::MessageBox(this, Q(refusal));
    return;
  }
  // The server's answer is not shown: the reload shows what it stored. A save that failed on
  // the network, with no answer of the server to show, is said, though: the reload may show
  // the old value, or nothing, and the typing would be gone without a word. One whose answer
  // was lost is said by what the reload found of its row.
  const clientnet::_NET_RESULT saved = m_kind.saveHolding(NetPara(), row, update);
  clientnet::QueryRead read;
  const bool reread = Reload(read);
  if (clientnet::AnswerLost(saved)) {
    const std::string reason = clientnet::SaidFor(saved, clientnet::MSG_ANSWER_TIMEOUT);
    ui::MessageBox(this, Q(LostHoldingSaveText(m_kind, reason, row, update, reread ? &m_rows : nullptr)));
    return;
  }
  if (clientnet::IsNetworkFailure(saved)) {
    clientui::ShowIfFailed(this, saved);  // the list's failure is the same
    return;
  }
  clientui::SayIfUnread(this, read);
}

void CHoldingRegisterDlg::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    event->accept();  // the editor saved on its own signal; Enter does nothing else here
    return;
  }
  ui::CDialog::keyPressEvent(event);
}

void CHoldingRegisterDlg::OnVoucherButton(const char* startMode) {
  DropCellEdit();
  VoucherLines lines;
  {
    CMakeVoucherDlg voucher(this, &lines, startMode);
    voucher.DoModal();
  }
  ReloadAndSay();
}

}  // namespace velk::finance
