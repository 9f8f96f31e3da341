// The verified-bill page; see invt_bill_page.h.
#include "bills/pages/invt_bill_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "bills/editors/bill_editor_factory.h"
#include "bills/pages/bill_list_view.h"
#include "bills/pages/invt_bill_rows.h"
#include "bills/shell/active_page_setting.h"
#include "bills/shell/tessaro_context.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/bill_requests.h"
#include "clientnet/kept_rows.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog_builders.h"

namespace velk::bills {

// What tells the two programs' pages apart.
struct CInvtBillPage::Variant {
  bool redInk;              // the context menu of red-ink bills
  bool scopeChangeQueries;  // a change of the maker scope queries at once
  const char* section;      // of "ActivePage"
  const char* activePage;
  MemberIconIds makerIcons;
};

const CInvtBillPage::Variant CInvtBillPage::kBillClientVariant{true, false, kTessaroSection, "9",
                                                         kTessaroMemberIcons};
const CInvtBillPage::Variant CInvtBillPage::kWarehouseVariant{false, true, "Dravel", "7", kDravelMemberIcons};

namespace {

constexpr std::array<ui::COLORREF, 3> kRowColors{ui::RGB(225, 237, 235), ui::RGB(237, 249, 247),
                                                 ui::RGB(255, 255, 255)};

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

}  // namespace

CInvtBillPage::CInvtBillPage(QWidget* parent)
    : CPropertyPage(QStringLiteral("已核单据"), parent), m_variant(kBillClientVariant) {}

CInvtBillPage::CInvtBillPage(WarehouseInvtPage warehouse, QWidget* parent)
    : CPropertyPage(QStringLiteral("已核单据"), parent), m_variant(kWarehouseVariant),
      m_warehouse(std::move(warehouse)) {}

CInvtBillPage::~CInvtBillPage() = default;

const clientnet::_NETSERVICE_PARA& CInvtBillPage::Para() const {
  return m_warehouse ? m_warehouse->session.para : NetPara();
}

bool CInvtBillPage::OnInitDialog() {
  const clientui::ClientSession& session = m_warehouse ? m_warehouse->session : Tessaro().session;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 10);
  auto* top = new QHBoxLayout;
  m_from = ui::WithId(new clientui::CDateCtrlEx, IDC_INVT_FROM_DATE);
  m_to = ui::WithId(new clientui::CDateCtrlEx, IDC_INVT_TO_DATE);
  m_from->SetDateByString(session.sysDate.c_str());
  m_to->SetDateByString(session.sysDate.c_str());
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
                  m_variant.makerIcons);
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
  ShowPages(1, 0);
  top->addWidget(m_page);
  layout->addLayout(top);

  m_list = MakeBillList(IDC_INVT_LIST, InvtColumns());
  layout->addWidget(m_list, 1);
  if (m_variant.redInk) {
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CInvtBillPage::OnContextMenu);
  }

  m_scope->setCurrentIndex(kInvtScopeAll);
  m_type->setCurrentIndex(0);
  connect(m_scope, &QComboBox::currentIndexChanged, this, &CInvtBillPage::OnScopeChange);
  connect(m_type, &QComboBox::currentIndexChanged, this, &CInvtBillPage::Query);
  connect(m_page, &QComboBox::currentIndexChanged, this, &CInvtBillPage::Query);
  connect(m_from, &clientui::CDateCtrlEx::DateTimeChange, this, &CInvtBillPage::OnFromDateChange);
  connect(m_to, &clientui::CDateCtrlEx::DateTimeChange, this, &CInvtBillPage::OnToDateChange);
  connect(m_maker->Button(), &QPushButton::clicked, this, &CInvtBillPage::OnPickMaker);
  m_active = true;
  OnScopeChange();
  return true;
}

bool CInvtBillPage::OnSetActive() {
  const std::string file = m_warehouse ? m_warehouse->settingsFile : Tessaro().SettingsFile();
  WriteActivePage(file, m_variant.section, m_variant.activePage);
  Query();
  m_active = true;
  return CPropertyPage::OnSetActive();
}

bool CInvtBillPage::OnKillActive() {
  m_active = false;
  return CPropertyPage::OnKillActive();
}

void CInvtBillPage::OnRefreshNotice(int /*code*/) {
  if (m_active && IsInitialized()) Query();
}

void CInvtBillPage::OnScopeChange() {
  m_maker->Show(m_scope->currentIndex() == kInvtScopeOther);
  if (m_variant.scopeChangeQueries) Query();
}

void CInvtBillPage::OnFromDateChange() {
  if (!m_from->IsDateChanged()) return;
  const DateRange range = AfterFromDateChange({m_from->GetDateTime(), m_to->GetDateTime()});
  m_to->SetDateTime(range.to);
  Query();
}

void CInvtBillPage::OnToDateChange() {
  if (!m_to->IsDateChanged()) return;
  const DateRange range = AfterToDateChange({m_from->GetDateTime(), m_to->GetDateTime()});
  m_from->SetDateTime(range.from);
  Query();
}

void CInvtBillPage::OnPickMaker() {
  selectlib::CSelectMembRecDialog** slot =
      m_warehouse ? m_warehouse->openMemberPicker : &Tessaro().openDialogs.member;
  if (m_maker->Pick(this, Para(), slot)) Query();
}

void CInvtBillPage::ShowPages(int items, int selected) {
  const QSignalBlocker quiet(m_page);
  m_page->clear();
  for (int i = 1; i <= items; ++i) m_page->addItem(QString::number(i));
  m_page->setCurrentIndex(selected);
}

void CInvtBillPage::Query() {
  m_list->DeleteAllItems();
  m_rows.clear();
  int maker = 0;
  if (m_scope->currentIndex() == kInvtScopeOther) {
    const std::optional<int> chosen = m_maker->Maker();
    if (!chosen) return;
    maker = *chosen;
  }
  const std::string from = clock::FormatDate(m_from->GetDateTime());
  const std::string to = clock::FormatDate(m_to->GetDateTime());
  int page = WantedPage(m_page->currentIndex());
  int pageCount = 0;
  const int area = m_warehouse && m_warehouse->storageArea ? m_warehouse->storageArea() : 0;
  std::vector<clientnet::_SAS_STOCKBILLREC> rows;
  const clientnet::_NET_RESULT r =
      clientnet::RequestStockBillList(Para(), from.substr(0, 4), from, to, BusinessTypeOfIndex(m_type->currentIndex()),
                                      area, maker, &page, &pageCount, &rows);
  const PageCombo combo = PageComboAfter(r.status, page, pageCount);
  ShowPages(combo.items, combo.selected);
  if (clientui::ShowIfFailed(this, r)) return;
  m_rows = std::move(rows);
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    AppendBillListRow(m_list, VerifiedRowCells(m_rows[i]), kRowColors[i % 3]);
  m_list->setFocus();
}

void CInvtBillPage::OnContextMenu(const QPoint& at) {
  const int row = m_list->rowAt(at.y());
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  m_list->SelectItem(row);
  QMenu menu(this);
  QMenu* redInk = menu.addMenu(QString::fromUtf8(kRedInkMenuText));
  QAction* whole = redInk->addAction(QStringLiteral("整单红票"));
  whole->setObjectName(QString::number(ID_RED_INK_WHOLE_BILL));
  QAction* single = redInk->addAction(QStringLiteral("单行红票"));
  single->setObjectName(QString::number(ID_RED_INK_SINGLE_ROW));
  single->setEnabled(MayReverseSingleRow(m_rows[static_cast<std::size_t>(row)].BusinessType));
  // The command runs once the menu has closed; a triggered action is remembered, whether
  // the user clicked it or a key chose it. A notice handled while the menu was open may have
  // refilled the list: the command acts on the row clicked wherever it stands now, and on
  // nothing when it is gone.
  QAction* chosen = nullptr;
  connect(redInk, &QMenu::triggered, &menu, [&chosen](QAction* a) { chosen = a; });
  const clientnet::KeptRows clicked(&clientnet::_SAS_STOCKBILLREC::BillId, m_rows, {row});
  menu.exec(m_list->viewport()->mapToGlobal(at));
  const int again = clicked.FindOneIn(m_rows);
  if (again < 0) return;
  if (chosen == whole) MakeRedInk(again, true);
  else if (chosen == single && single->isEnabled()) MakeRedInk(again, false);
}

void CInvtBillPage::MakeRedInk(int row, bool wholeBill) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
  std::vector<std::string> ids;
  for (const clientnet::_SAS_STOCKBILLREC& r : m_rows) ids.push_back(r.BillId);
  std::pair<std::size_t, std::size_t> run{static_cast<std::size_t>(row), static_cast<std::size_t>(row)};
  if (wholeBill) run = BillRunOf(ids, run.first, kVerifiedBillNumberChars);
  // Copies: the notice after the red-ink bill's save queries the page again.
  const std::vector<clientnet::_SAS_BILLROWREC> reversal = ReversalRows(m_rows, run.first, run.second);
  if (clientui::ShowIfFailed(this, clientnet::RequestBillImportHistory(Para(), &reversal))) return;
  RunBillEditor(this, reversal.front(), reversal);
}

}  // namespace velk::bills
