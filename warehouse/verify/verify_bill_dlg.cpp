// The stock verification dialog; see verify_bill_dlg.h. What needs no widget (cells,
// colours, total, the loads and the confirmation's steps) is in verify_bill_lines.h and
// verify_bill_state.h.
#include "warehouse/verify/verify_bill_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "billcommon/bill_list_view.h"
#include "clientnet/query_read.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/unread_lists.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "warehouse/verify/verified_rows.h"
#include "warehouse/verify/verify_bill_lines.h"
#include "warehouse/verify/warehouse_icons.h"

namespace velk::warehouse {

using clientnet::_SAS_BILLROWREC;
using clientui::CListCtrlEx;

namespace {

constexpr int kRowHeight = 23;

using ui::Q;

QLineEdit* MakeShownEdit(int id) {
  QLineEdit* edit = ui::MakeReadOnlyEdit(id);
  edit->setMinimumWidth(110);
  return edit;
}

}  // namespace

CVerifyBillDlg::CVerifyBillDlg(const VerifyBillKind& kind, QWidget* parent, const clientnet::_NETSERVICE_PARA& para,
                               const std::vector<_SAS_BILLROWREC>& rows)
    : ui::CDialog(parent), m_kind(kind), m_para(para), m_state(rows) {
  setWindowTitle(Q(kind.caption));
  auto* layout = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(Q(kind.makerLabel)));
  if (kind.LabelListHeader()) {
    m_makerList = MakeLabelList(IDC_VERIFY_MAKER);
    head->addWidget(m_makerList);
  } else {
    m_makerEdit = MakeShownEdit(IDC_VERIFY_MAKER);
    head->addWidget(m_makerEdit);
  }
  if (kind.HasRelation()) {
    head->addWidget(new QLabel(Q(kind.relationLabel)));
    m_relation = MakeLabelList(IDC_VERIFY_RELATION);
    m_relation->setMinimumWidth(180);
    head->addWidget(m_relation, 1);
  }
  head->addWidget(new QLabel(Q("经办负责：")));
  m_person = MakeLabelList(IDC_VERIFY_PERSON);
  head->addWidget(m_person);
  head->addStretch();
  layout->addLayout(head);

  auto* summary = new QHBoxLayout;
  summary->addWidget(new QLabel(Q("摘要说明：")));
  if (kind.LabelListHeader()) {
    m_summaryList = MakeLabelList(IDC_VERIFY_SUMMARY);
    summary->addWidget(m_summaryList, 1);
  } else {
    m_summaryEdit = ui::MakeReadOnlyEdit(IDC_VERIFY_SUMMARY);
    summary->addWidget(m_summaryEdit, 1);
  }
  layout->addLayout(summary);

  auto* detailsLine = new QHBoxLayout;
  detailsLine->addWidget(new QLabel(Q(kind.detailsLabel)));
  detailsLine->addStretch();
  if (kind.IsTrade()) {
    detailsLine->addWidget(new QLabel(Q(kind.totalLabel)));
    m_total = ui::MakeReadOnlyEdit(IDC_VERIFY_TOTAL);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMaximumWidth(140);
    detailsLine->addWidget(m_total);
  }
  layout->addLayout(detailsLine);

  m_details = ui::WithId(new CListCtrlEx, IDC_VERIFY_DETAILS);
  int width = 0;
  for (const ui::ListColumn& c : kind.columns) width += c.width;
  m_details->setMinimumSize(width + 24, 220);
  layout->addWidget(m_details, 1);

  ui::AddButtonRow(layout, {{IDC_VERIFY_CONFIRM, Q("库存审核确认")}, {IDC_VERIFY_EXIT, Q("退出")}});
  connect(GetDlgItem<QPushButton>(IDC_VERIFY_CONFIRM), &QPushButton::clicked, this, [this] { OnVerifyConfirm(); });
  connect(GetDlgItem<QPushButton>(IDC_VERIFY_EXIT), &QPushButton::clicked, this, [this] { OnExit(); });
}

CVerifyBillDlg::~CVerifyBillDlg() = default;

QListWidget* CVerifyBillDlg::MakeLabelList(int id) {
  auto* list = ui::WithId(new QListWidget, id);
  list->setViewMode(QListView::ListMode);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFocusPolicy(Qt::NoFocus);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setIconSize(QSize(16, 16));
  list->setFixedHeight(24);
  list->setMinimumWidth(110);
  return list;
}

void CVerifyBillDlg::SetLabel(QListWidget* list, const std::string& text, const QIcon& icon) {
  if (list == nullptr) return;
  list->clear();
  list->addItem(new QListWidgetItem(icon, Q(text)));
}

bool CVerifyBillDlg::OnInitDialog() {
  m_details->setShowGrid(true);
  m_details->SetRowHeight(kRowHeight);
  m_details->horizontalHeader()->setStretchLastSection(true);
  m_details->InsertColumns(m_kind.columns);
  Load(true);
  return true;
}

void CVerifyBillDlg::LoadBillRows() { Load(false); }

// A bill that could not be read is never shown as an empty one to confirm: an opening read
// that fails is said and the dialog does not open; a refill that fails is said and marks the
// rows kept from before unread, and the next confirmation reads the bill first.
void CVerifyBillDlg::Load(bool opening) {
  if (m_state.OpenedIds().empty()) return;
  if (m_loading) {
    m_loadAgain = true;  // the running load's failure box let a notice in: load once more after it
    return;
  }
  m_loading = true;
  do {
    m_loadAgain = false;
    std::vector<_SAS_BILLROWREC> rows;
    clientnet::QueryRead read;
    const clientnet::_NET_RESULT r = clientnet::RequestBillDetail(m_para, &m_state.OpenedIds(), &rows);
    read.Take(r);
    const VerifyBillState::Loaded loaded = m_state.TakeLoad(r.status, std::move(rows));
    if (opening && clientui::EndUnopened(this, read)) break;
    opening = false;
    if (clientui::MarkIfUnread(read, {m_details}))
      clientui::SayIfUnread(this, read);
    else if (loaded == VerifyBillState::Loaded::kGone)
      ClearShown();
    else
      ShowRows();
  } while (m_loadAgain);
  m_loading = false;
}

void CVerifyBillDlg::ClearShown() {
  m_details->DeleteAllItems();
  for (QListWidget* list : {m_makerList, m_relation, m_person, m_summaryList})
    if (list) list->clear();
  for (QLineEdit* edit : {m_makerEdit, m_summaryEdit, m_total})
    if (edit) edit->clear();
}

void CVerifyBillDlg::ShowRows() {
  ClearShown();
  const std::vector<_SAS_BILLROWREC>& rows = m_state.Rows();
  const VerifyHead head = HeadOf(rows.front());
  if (m_makerEdit) m_makerEdit->setText(Q(head.maker));
  SetLabel(m_makerList, head.maker, PersonIcon(head.makerStyle));
  SetLabel(m_relation, head.relation, RelationIcon());
  SetLabel(m_person, head.person, PersonIcon(head.personStyle));
  if (m_summaryEdit) m_summaryEdit->setText(Q(head.summary));
  SetLabel(m_summaryList, head.summary, QIcon());

  billcommon::AppendBillRows(m_details, rows, m_kind.IsTrade(), m_kind.rowColors);
  if (m_total) m_total->setText(Q(billcommon::BillMoneyTotal(rows).Text()));
}

void CVerifyBillDlg::OnVerifyConfirm() {
  using Confirm = VerifyBillState::Confirm;
  Confirm step = m_state.NextConfirmStep();
  if (step == Confirm::kLoadFirst) {
    const std::vector<_SAS_BILLROWREC> shown = m_state.Rows();
    LoadBillRows();
    step = m_state.ConfirmStepAfterLoad(shown);
  }
  switch (step) {
    case Confirm::kLoadFirst: return;
    case Confirm::kRefuseGone: SayWhereTheBillWent(); return;
    case Confirm::kAskAgain: ui::MessageBox(this, Q(kBillChangedText)); return;
    case Confirm::kSend: break;
  }
  const std::vector<std::string> ids = m_state.IdsToVerify();
  const clientnet::_NET_RESULT r = clientnet::RequestBillVerify(m_para, &ids);
  if (r.status >= 0) {
    EndDialog(ui::IDOK);
    return;
  }
  SayWhyNotVerified(r);
}

// A lost answer may have verified the bill, and no saving was asked for. A bill the server
// no longer holds pending as shown may be one that a confirmation whose answer was lost, or
// another keeper, verified before a notice reached this dialog: calling it changed sent the
// keeper looking for a change that was a verification.
void CVerifyBillDlg::SayWhyNotVerified(const clientnet::_NET_RESULT& r) {
  if (clientnet::AnswerLost(r)) {
    ui::MessageBox(this, Q(clientnet::SaidFor(r, kVerifyAnswerLostText)));
    return;
  }
  if (r.status == kBillChangedStatus) {
    const std::optional<bool> verified = WasVerified();
    if (!verified) return;  // the look's failure was said
    if (*verified) {
      ui::MessageBox(this, Q(kBillVerifiedText));
      return;
    }
  }
  clientui::ShowIfFailed(this, r);
}

// "Deleted" was said of a bill another keeper had verified, and of one this dialog had
// verified when the answer was lost and the keeper confirmed again.
void CVerifyBillDlg::SayWhereTheBillWent() {
  if (const std::optional<bool> verified = WasVerified())
    ui::MessageBox(this, Q(*verified ? kBillVerifiedText : kBillDeletedText));
}

std::optional<bool> CVerifyBillDlg::WasVerified() {
  const std::vector<_SAS_BILLROWREC>& bill = m_state.OpenedRows();
  if (bill.empty()) return false;
  std::vector<clientnet::_SAS_STOCKBILLREC> verified;
  for (int page = kLastVerifiedPage;; --page) {
    int pageCount = 0;
    const clientnet::_NET_RESULT r =
        clientnet::RequestStockBillList(m_para, "CUR", MadeOn(bill), kNoEndDate, m_kind.businessType, 0,
                                        bill.front().MakerId, &page, &pageCount, &verified);
    if (clientui::ShowIfFailed(this, r)) return std::nullopt;
    if (AllRowsVerified(bill, verified)) return true;
    if (page <= 1) return false;
  }
}

void CVerifyBillDlg::OnExit() { OnCancel(); }

void CVerifyBillDlg::OnRefreshNotice(const ui::NoticeSet& /*notices*/) { LoadBillRows(); }

void CVerifyBillDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  ui::CDialog::keyPressEvent(event);
}

}  // namespace velk::warehouse
