// The verified-bill page; see verified_bill_page.h.
#include "billcommon/verified_bill_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "billcommon/active_page_setting.h"
#include "billcommon/bill_list_view.h"
#include "billcommon/verified_bill_rows.h"
#include "clientnet/business_colors.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/system_day_dates.h"
#include "clientnet/ui/unread_lists.h"
#include "platform/ui/dialog_builders.h"

namespace velk::billcommon {
namespace {

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

}  // namespace

// The tab caption is fixed; unlike the pending page, it does not come from the setup.
CVerifiedBillPage::CVerifiedBillPage(VerifiedPageSetup setup, QWidget* parent)
    : CPropertyPage(QStringLiteral("已核单据"), parent), m_setup(std::move(setup)) {}

CVerifiedBillPage::~CVerifiedBillPage() = default;

// Builds the top row of dates, scope, maker choice, type and page, then the list; every control is
// filled and selected before its signal is connected, and the first query comes from OnScopeChange
// at the end.
bool CVerifiedBillPage::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 6, 2, 10);  // the list's eighteen columns need every pixel across
  auto* top = new QHBoxLayout;
  m_from = ui::WithId(new clientui::CDateCtrlEx, IDC_INVT_FROM_DATE);
  m_to = ui::WithId(new clientui::CDateCtrlEx, IDC_INVT_TO_DATE);
  // m_day holds the day both dates were set to, so Query can tell when the system day has moved
  // on.
  m_day = SysDate();
  m_from->SetDateByString(m_day.c_str());
  m_to->SetDateByString(m_day.c_str());
  for (clientui::CDateCtrlEx* date : {m_from, m_to}) date->setMinimumWidth(date->sizeHint().width() + 16);
  m_scope = ui::WithId(new QComboBox, IDC_INVT_SCOPE);
  for (const char* scope : kInvtScopes) m_scope->addItem(QString::fromUtf8(scope));
  m_type = ui::WithId(new QComboBox, IDC_INVT_TYPE);
  for (const char* type : kInvtTypeEntries) m_type->addItem(QString::fromUtf8(type));
  top->addWidget(Label("起始日期："));
  top->addWidget(m_from);
  top->addWidget(Label("截止日期："));
  top->addWidget(m_to);
  top->addSpacing(8);
  top->addWidget(Label("制单范围："));
  top->addWidget(m_scope);
  m_maker.emplace(top, MakerChoiceIds{IDC_INVT_MAKER_LABEL, IDC_INVT_MAKER_LIST, IDC_INVT_PICK_MAKER},
                  m_setup.makerIcons);
  top->addSpacing(8);
  top->addWidget(Label("业务类别："));
  top->addWidget(m_type);
  top->addStretch();
  QLineEdit* pageLabel = ui::MakeReadOnlyEdit(IDC_INVT_PAGE_LABEL);
  pageLabel->setText(QStringLiteral("页号："));
  pageLabel->setFrame(false);
  pageLabel->setFixedWidth(pageLabel->fontMetrics().horizontalAdvance(pageLabel->text()) + 8);
  top->addWidget(pageLabel);
  m_page = ui::WithId(new QComboBox, IDC_INVT_PAGE);
  m_page->setMinimumWidth(60);
  // The page combo starts with one entry, "1", selected, and ShowPages keeps this from firing
  // Query.
  ShowPages(1, 0);
  top->addWidget(m_page);
  layout->addLayout(top);

  m_list = MakeBillList(IDC_INVT_LIST, InvtColumns());
  layout->addWidget(m_list, 1);

  // Scope starts at kInvtScopeAll and type at its first entry, both before their signals are
  // connected.
  m_scope->setCurrentIndex(kInvtScopeAll);
  m_type->setCurrentIndex(0);
  connect(m_scope, &QComboBox::currentIndexChanged, this, &CVerifiedBillPage::OnScopeChange);
  connect(m_type, &QComboBox::currentIndexChanged, this, &CVerifiedBillPage::Query);
  connect(m_page, &QComboBox::currentIndexChanged, this, &CVerifiedBillPage::Query);
  connect(m_from, &clientui::CDateCtrlEx::DateTimeChange, this, &CVerifiedBillPage::OnFromDateChange);
  connect(m_to, &clientui::CDateCtrlEx::DateTimeChange, this, &CVerifiedBillPage::OnToDateChange);
  connect(m_maker->Button(), &QPushButton::clicked, this, &CVerifiedBillPage::OnPickMaker);
  // m_active is set before OnScopeChange, so an initial query may run and notices are taken from
  // then on.
  m_active = true;
  OnScopeChange();
  return true;
}

bool CVerifiedBillPage::OnSetActive() {
  WriteActivePage(clientui::Program().SettingsFile(), clientui::Program().Section(), m_setup.activePage);
  Query();
  m_active = true;
  return CPropertyPage::OnSetActive();
}

bool CVerifiedBillPage::OnKillActive() {
  m_active = false;
  return CPropertyPage::OnKillActive();
}

void CVerifiedBillPage::OnRefreshNotice(const ui::NoticeSet& /*notices*/) {
  if (m_active && IsInitialized()) Query();
}

// The maker choice shows only for the other-maker scope; whether a scope change queries at all is
// the setup's choice.
void CVerifiedBillPage::OnScopeChange() {
  m_maker->Show(m_scope->currentIndex() == kInvtScopeOther);
  if (m_setup.scopeChangeQueries) Query();
}

// A signal that carries no change of date is ignored. Example from the tests: from moved to
// 2023-11-20 while to is 2024-03-04 gives to 2023-11-30, keeping the period in from's year.
void CVerifiedBillPage::OnFromDateChange() {
  if (!m_from->IsDateChanged()) return;
  const DateRange range = AfterFromDateChange({m_from->GetDateTime(), m_to->GetDateTime()});
  m_to->SetDateTime(range.to);
  Query();
}

// Example: to moved to 2025-02-14 while from is 2024-03-04 gives from 2025-02-01.
void CVerifiedBillPage::OnToDateChange() {
  if (!m_to->IsDateChanged()) return;
  const DateRange range = AfterToDateChange({m_from->GetDateTime(), m_to->GetDateTime()});
  m_from->SetDateTime(range.from);
  Query();
}

void CVerifiedBillPage::OnPickMaker() {
  if (m_maker->Pick(this, NetPara(), m_setup.openDialogs)) Query();
}

// The blocker keeps clearing, filling and selecting from emitting currentIndexChanged, which would
// run Query again. Entries are labelled from 1, while `selected` is a zero-based index; an answer
// of page 2 of 3 becomes three entries with index 1 selected.
void CVerifiedBillPage::ShowPages(int items, int selected) {
  const QSignalBlocker quiet(m_page);
  m_page->clear();
  for (int i = 1; i <= items; ++i) m_page->addItem(QString::number(i));
  m_page->setCurrentIndex(selected);
}

// When the system day has moved, from is re-derived from to by the same rule as a user change of
// to, so the period stays in one year.
void CVerifiedBillPage::Query() {
  // A bill verified on a new day shows only in a range that reaches it.
  if (clientui::FollowSystemDay(m_day, SysDate(), {m_from, m_to}))
    m_from->SetDateTime(AfterToDateChange({m_from->GetDateTime(), m_to->GetDateTime()}).from);
  // The page index is part of the list, so another page of the same period counts as another list.
  ListAsked asked{.from = clock::FormatDate(m_from->GetDateTime()),
                  .to = clock::FormatDate(m_to->GetDateTime()),
                  .type = BusinessTypeOfIndex(m_type->currentIndex()),
                  .area = m_setup.storageArea ? m_setup.storageArea() : 0,
                  .maker = 0,
                  .pageIndex = m_page->currentIndex()};
  // With the other-maker scope and no maker chosen, the list empties and nothing is sent; the page
  // combo is left as it was.
  if (m_scope->currentIndex() == kInvtScopeOther) {
    const std::optional<int> chosen = m_maker->Maker();
    if (!chosen) {
      ShowRows({}, std::nullopt);
      return;
    }
    asked.maker = *chosen;
  }
  // An empty page combo gives index -1, which WantedPage turns into page 0; page and pageCount are
  // both filled in by the answer.
  int page = WantedPage(asked.pageIndex);
  int pageCount = 0;
  std::vector<clientnet::_SAS_STOCKBILLREC> rows;
  clientnet::QueryRead read;
  // The first four characters of the formatted from date are passed as the year, which picks the
  // data set.
  const clientnet::_NET_RESULT r =
      clientnet::RequestStockBillList(NetPara(), asked.from.substr(0, 4), asked.from, asked.to, asked.type, asked.area,
                                      asked.maker, &page, &pageCount, &rows);
  // The rows of this same list, and its pages, stay until it comes anew, marked as not read
  // again: verified rows never go, but newer ones may be missing. Another list's rows go.
  const bool keep = !read.Take(r) && m_rowsOf == asked;
  // Unless the rows are kept, the page combo is rebuilt from the answer: a failure (status -1)
  // gives one entry with the first selected, and an empty answer gives no entries with none
  // selected.
  if (!keep) {
    const PageCombo combo = PageComboAfter(r.status, page, pageCount);
    ShowPages(combo.items, combo.selected);
    ShowRows({}, std::nullopt);
  }
  // On any failure, kept or not, the list is marked unread and the text is shown; the rows are not
  // recorded as read.
  if (clientui::MarkIfUnread(read, {m_list})) {
    clientui::SayIfUnread(this, read);
    return;
  }
  // The index is read again because ShowPages may have changed the selection, so m_rowsOf matches
  // the combo as it now stands.
  asked.pageIndex = m_page->currentIndex();
  ShowRows(std::move(rows), std::move(asked));
  m_list->setFocus();
}

// Row i is shaded by ShadeOfRow over kVerifiedRows, and its cells come from VerifiedRowCells.
void CVerifiedBillPage::ShowRows(std::vector<clientnet::_SAS_STOCKBILLREC> rows, std::optional<ListAsked> of) {
  m_list->DeleteAllItems();
  m_rows = std::move(rows);
  m_rowsOf = std::move(of);
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    AppendBillListRow(m_list, VerifiedRowCells(m_rows[i]),
                      clientnet::ShadeOfRow(clientnet::kVerifiedRows, static_cast<int>(i)));
}

}  // namespace velk::billcommon
