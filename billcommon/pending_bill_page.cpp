// The pending-bill page both bill programs share; see pending_bill_page.h.
#include "billcommon/pending_bill_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "billcommon/active_page_setting.h"
#include "billcommon/bill_list_view.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "platform/ui/dialog_builders.h"

namespace velk::billcommon {

using clientnet::_SAS_BILLROWREC;

// The setup is moved in whole; its span of scopes and its reference to the open dialogs are not
// copied, so what they point at must outlive the page.
CPendingBillPage::CPendingBillPage(PendingPageSetup setup, QWidget* parent)
    : CPropertyPage(QString::fromUtf8(setup.caption), parent), m_setup(std::move(setup)) {}

CPendingBillPage::~CPendingBillPage() = default;

// m_showing is set before any control exists, so a notice that arrives before the first activation
// refills once IsInitialized() holds.
bool CPendingBillPage::OnInitDialog() {
  m_showing = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 10);
  auto* top = new QHBoxLayout;
  if (m_setup.scopeLabel != nullptr) top->addWidget(new QLabel(QString::fromUtf8(m_setup.scopeLabel)));
  // Entries are added in the order of setup.scopes, so combo index n is scopes[n], which Scope()
  // relies on.
  m_scope = ui::WithId(new QComboBox, m_setup.ids.scope);
  for (const MakerScope& scope : m_setup.scopes) m_scope->addItem(QString::fromUtf8(scope.text));
  top->addWidget(m_scope);
  m_maker.emplace(top, m_setup.ids.maker, m_setup.makerIcons);
  top->addStretch();
  AddCommands(top);
  layout->addLayout(top);

  m_list = MakeBillList(m_setup.ids.list, m_setup.columns);
  // The row is checked against m_rows because the derived handler indexes Rows() with it; list row
  // n is m_rows[n] as ShowRows appends them.
  connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.row() < static_cast<int>(m_rows.size())) OnRowDoubleClicked(index.row());
  });
  layout->addWidget(m_list, 1);

  // The first entry is selected before the signal is connected, so building the page sends no
  // request; the first list comes from OnSetActive.
  m_scope->setCurrentIndex(0);
  connect(m_scope, &QComboBox::currentIndexChanged, this, &CPendingBillPage::OnScopeChange);
  connect(m_maker->Button(), &QPushButton::clicked, this, &CPendingBillPage::OnPickMaker);
  return true;
}

// The setting is written and the list refilled before m_showing is set, so a notice handled during
// the refill's failure box does not refill again.
bool CPendingBillPage::OnSetActive() {
  WriteActivePage(clientui::Program().SettingsFile(), clientui::Program().Section(), m_setup.activePage);
  Refill();
  m_showing = true;
  return CPropertyPage::OnSetActive();
}

bool CPendingBillPage::OnKillActive() {
  m_showing = false;
  return CPropertyPage::OnKillActive();
}

// While another page is shown, notices are dropped; the rows stay until OnSetActive refills.
void CPendingBillPage::OnRefreshNotice(const ui::NoticeSet& /*notices*/) {
  if (m_showing && IsInitialized()) Refill();
}

// Needs a selected entry: the index is used directly on scopes, so -1 would fall outside it.
const MakerScope& CPendingBillPage::Scope() const {
  return m_setup.scopes[static_cast<std::size_t>(m_scope->currentIndex())];
}

int CPendingBillPage::ScopeIndex() const { return m_scope->currentIndex(); }

void CPendingBillPage::SelectScope(int index) { m_scope->setCurrentIndex(index); }

void CPendingBillPage::OnScopeChange() {
  m_maker->Show(Scope().makers == ScopeMakers::kChosen);
  Refill();
}

// Only a pick that Pick reports as made refills the list.
void CPendingBillPage::OnPickMaker() {
  if (m_maker->Pick(this, NetPara(), m_setup.openDialogs)) Refill();
}

// m_listed is cleared first so that any failure leaves it empty. Example: a kChosen scope with no
// maker picked gives no maker id, so the list empties, m_listed becomes 0 and no request is sent.
void CPendingBillPage::Refill() {
  m_listed.reset();
  const std::optional<int> maker = ScopeMakerId(Scope().makers, NetPara().MemberId, m_maker->Maker());
  if (!maker) {
    ShowRows({}, std::nullopt);
    m_listed = 0;
    return;
  }
  // With no storageArea callback the request asks for area 0.
  const ListAsked asked{.maker = *maker, .area = m_setup.storageArea ? m_setup.storageArea() : 0};
  std::vector<_SAS_BILLROWREC> rows;
  clientnet::QueryRead read;
  if (!read.Take(clientnet::RequestBillList(NetPara(), asked.maker, m_setup.businessType, asked.area, &rows))) {
    // The rows of this same list stay until it comes anew: a server that did not answer
    // changed nothing that the user could see by an empty list. Another list's rows go.
    if (m_rowsOf != asked) ShowRows({}, std::nullopt);
    // Kept or not, they are not what the server holds now, and say so until a refill reads it.
    clientui::MarkIfUnread(read, {m_list});
    // Nothing is touched after the failure's box: a notice it lets through refills the list.
    clientui::SayIfUnread(this, read);
    // m_listed stays empty, so ListedCount() tells the failure from an empty list.
    return;
  }
  // Recording `asked` as m_rowsOf lets a later failed refill of the same maker and area keep these
  // rows.
  ShowRows(std::move(rows), asked);
  m_listed = static_cast<int>(m_rows.size());
}

// m_rowsOf is cleared too, so a failed refill after this keeps nothing and the list stays empty.
void CPendingBillPage::ForgetRows(const std::string& why) {
  m_listed.reset();
  ShowRows({}, std::nullopt);
  m_list->MarkUnread(QString::fromStdString(why));
}

// The list is cleared before the rows are replaced; list row n is shaded by ShadeOfRow(rowColors,
// n).
void CPendingBillPage::ShowRows(std::vector<_SAS_BILLROWREC> rows, std::optional<ListAsked> of) {
  m_list->DeleteAllItems();
  m_rows = std::move(rows);
  m_rowsOf = of;
  for (std::size_t n = 0; n < m_rows.size(); ++n)
    AppendBillListRow(m_list, CellsOf(m_rows[n]), clientnet::ShadeOfRow(m_setup.rowColors, static_cast<int>(n)));
}

}  // namespace velk::billcommon
