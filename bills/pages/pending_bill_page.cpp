// The pending-bill page; see pending_bill_page.h.
#include "bills/pages/pending_bill_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "billcommon/active_page_setting.h"
#include "billcommon/bill_list_view.h"
#include "bills/editors/bill_editor_factory.h"
#include "bills/pages/pending_bill_rows.h"
#include "bills/pages/take_back_check.h"
#include "bills/shell/operation_log.h"
#include "bills/shell/tessaro_context.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::bills {

using clientnet::_SAS_BILLROWREC;

CPendingBillPage::CPendingBillPage(const PendingPageKind& kind, QWidget* parent)
    : CPropertyPage(QString::fromUtf8(kind.caption), parent), m_kind(kind) {}

CPendingBillPage::~CPendingBillPage() = default;

bool CPendingBillPage::OnInitDialog() {
  m_active = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 10);
  auto* top = new QHBoxLayout;
  m_scope = ui::WithId(new QComboBox, IDC_PENDING_SCOPE);
  for (const char* scope : kPendingScopes) m_scope->addItem(QString::fromUtf8(scope));
  top->addWidget(m_scope);
  m_maker.emplace(top,
                  billcommon::MakerChoiceIds{IDC_PENDING_MAKER_LABEL, IDC_PENDING_MAKER_LIST, IDC_PENDING_PICK_MAKER},
                  kTessaroMemberIcons);
  top->addStretch();
  if (m_kind.HasTurnedBill()) {
    auto* turned = ui::MakeButton(IDC_PENDING_NEW_TURNED_BILL, QString::fromUtf8(m_kind.newTurnedBill.caption));
    connect(turned, &QPushButton::clicked, this, &CPendingBillPage::OnNewTurnedBill);
    top->addWidget(turned);
  }
  auto* newBill = ui::MakeButton(IDC_PENDING_NEW_BILL, QString::fromUtf8(m_kind.newBill.caption));
  connect(newBill, &QPushButton::clicked, this, &CPendingBillPage::OnNewBill);
  top->addWidget(newBill);
  layout->addLayout(top);

  m_list = billcommon::MakeBillList(IDC_PENDING_BILL_LIST, PendingColumns(m_kind));
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OnDblclkBillList(row); });
  layout->addWidget(m_list, 1);

  m_scope->setCurrentIndex(kScopeOwn);
  connect(m_scope, &QComboBox::currentIndexChanged, this, &CPendingBillPage::OnScopeChange);
  connect(m_maker->Button(), &QPushButton::clicked, this, &CPendingBillPage::OnPickMaker);
  return true;
}

bool CPendingBillPage::OnSetActive() {
  billcommon::WriteActivePage(clientui::Program().SettingsFile(), clientui::Program().Section(), m_kind.activePage);
  RefreshBillList();
  m_active = true;
  return CPropertyPage::OnSetActive();
}

bool CPendingBillPage::OnKillActive() {
  m_active = false;
  return CPropertyPage::OnKillActive();
}

void CPendingBillPage::OnRefreshNotice(const ui::NoticeSet& /*notices*/) {
  if (m_active && IsInitialized()) RefreshBillList();
}

void CPendingBillPage::OnScopeChange() {
  m_maker->Show(m_scope->currentIndex() == kScopeOther);
  RefreshBillList();
}

void CPendingBillPage::OnPickMaker() {
  if (m_maker->Pick(this, NetPara(), Tessaro().openDialogs)) RefreshBillList();
}

std::optional<int> CPendingBillPage::MakerId() const {
  switch (m_scope->currentIndex()) {
    case kScopeOther: return m_maker->Maker();
    case kScopeAll: return 0;
    default: return NetPara().MemberId;
  }
}

void CPendingBillPage::RefreshBillList() {
  m_list->DeleteAllItems();
  m_rows.clear();
  const std::optional<int> maker = MakerId();
  if (!maker) return;
  std::vector<_SAS_BILLROWREC> rows;
  const clientnet::_NET_RESULT r = clientnet::RequestBillList(NetPara(), *maker, m_kind.businessType, 0, &rows);
  if (clientui::ShowIfFailed(this, r)) return;
  m_rows = std::move(rows);
  for (std::size_t n = 0; n < m_rows.size(); ++n)
    billcommon::AppendBillListRow(m_list, PendingRowCells(m_kind, m_rows[n]), m_kind.rowColors[n % 3]);
}

void CPendingBillPage::OnNewBill() { RunNewBillEditor(m_kind.newBill); }

void CPendingBillPage::OnNewTurnedBill() { RunNewBillEditor(m_kind.newTurnedBill); }

// The page does not refill afterwards: the notice that follows a saved bill does. Only a
// look at the list after a save whose answer was lost refills it, since that notice may be
// lost too.
void CPendingBillPage::RunNewBillEditor(const NewBillButton& button) {
  _SAS_BILLROWREC head;
  head.BusinessType = button.headType;
  if (RunBillEditor(this, button.editorType, head, {}) == IDCHECKLIST) RefreshBillList();
}

void CPendingBillPage::OnDblclkBillList(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  std::vector<std::string> ids;
  for (const _SAS_BILLROWREC& r : m_rows) ids.push_back(r.BillId);
  const auto [first, last] = billcommon::BillRunOf(ids, static_cast<std::size_t>(row), kPendingBillNumberChars);
  // Copies: the delete's notice refills the page while the editor is open.
  const std::vector<_SAS_BILLROWREC> bill(m_rows.begin() + static_cast<std::ptrdiff_t>(first),
                                          m_rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  const std::vector<std::string> billIds(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                         ids.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  const TakeBackEnd end = TakeBack(billIds);
  if (!end.openEditor) return;
  if (end.takenAt)
    for (const _SAS_BILLROWREC& taken : bill)
      Tessaro().log.Write(*end.takenAt, BillTakenBackLine(taken, m_kind.blankInTakenBackLine));
  if (RunBillEditor(this, bill.front(), bill) == IDCHECKLIST) RefreshBillList();
}

// A lost answer is no failure to show: the bill may be gone, and with it every copy of its
// rows but the page's.
CPendingBillPage::TakeBackEnd CPendingBillPage::TakeBack(const std::vector<std::string>& rowIds) {
  const clientnet::_NET_RESULT r = clientnet::RequestBillDelete(NetPara(), &rowIds);
  if (!clientnet::AnswerLost(r)) {
    if (clientui::ShowIfFailed(this, r)) return {};
    return {.openEditor = true, .takenAt = r.time};
  }
  TakeBackCheck check = CheckTakeBack(NetPara(), m_kind.businessType, rowIds);
  while (check.found == TakeBackFound::kUnknown) {
    if (ui::MessageBox(this, QString::fromUtf8(kTakeBackUnknownText), ui::kDefaultCaption,
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
      return {.openEditor = true};
    check = CheckTakeBack(NetPara(), m_kind.businessType, rowIds);
  }
  if (check.found == TakeBackFound::kNotTaken) {
    ui::MessageBox(this, QString::fromUtf8(kTakeBackNotTakenText));
    return {};
  }
  return {.openEditor = true, .takenAt = check.result.time};
}

}  // namespace velk::bills
