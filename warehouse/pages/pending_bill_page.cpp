// A pending-bill page of the warehouse client; see pending_bill_page.h. What needs no widget
// (cells, colours, tab texts, the rows a double-click hands over) is in pending_rows.h.
#include "warehouse/pages/pending_bill_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/business_colors.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "warehouse/pages/dravel_context.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/pending_count.h"
#include "warehouse/pages/pending_rows.h"
#include "warehouse/verify/verify_bill_dlgs.h"
#include "warehouse/verify/warehouse_icons.h"
#include "wire/notices.h"

namespace velk::warehouse {

using clientnet::_SAS_BILLROWREC;
using clientui::CListCtrlEx;

namespace {

constexpr int kRowHeight = 23;

using ui::Q;

}  // namespace

CPendingBillPage::CPendingBillPage(const PendingPageKind& kind) : ui::CPropertyPage(Q(kind.caption)), m_kind(kind) {}

CPendingBillPage::~CPendingBillPage() = default;

bool CPendingBillPage::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(Q("检索范围：")));
  m_scope = ui::WithId(new QComboBox, IDC_PENDING_SCOPE);
  m_scope->addItem(Q("所有制单"));
  m_scope->addItem(Q("指定制单"));
  top->addWidget(m_scope);
  m_maker.emplace(top, billcommon::MakerChoiceIds{IDC_PENDING_MAKER_LABEL, IDC_PENDING_MAKER, IDC_PENDING_PICK_MAKER},
                  kDravelMemberIcons);
  top->addStretch();
  if (m_kind.singleRowMode) {
    m_singleRow = ui::WithId(new QCheckBox(Q("单行审核模式")), IDC_PENDING_SINGLE_ROW);
    top->addWidget(m_singleRow);
  }
  layout->addLayout(top);
  m_list = ui::WithId(new CListCtrlEx, IDC_PENDING_LIST);
  layout->addWidget(m_list, 1);

  m_queryOnNotice = true;
  m_list->setShowGrid(true);
  m_list->SetRowHeight(kRowHeight);
  m_list->InsertColumns(m_kind.Columns());

  connect(m_scope, &QComboBox::currentIndexChanged, this, [this] { OnScopeChanged(); });
  connect(m_maker->Button(), &QPushButton::clicked, this, [this] { OnPickMaker(); });
  connect(m_list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnRowDoubleClicked(index.row()); });
  m_scope->setCurrentIndex(kScopeAllMakers);
  return true;
}

// The rows listed are the tab's count: the first showing asks the server once, not for a
// count and then the list (two time-outs when it does not answer).
bool CPendingBillPage::OnSetActive() {
  WriteActivePage(clientui::Program().SettingsFile(), m_kind.tab);
  const bool listed = FillList();
  SetTabText(TabText(m_kind, listed ? std::optional<int>(static_cast<int>(m_rows.size())) : std::nullopt));
  m_queryOnNotice = true;
  return ui::CPropertyPage::OnSetActive();
}

bool CPendingBillPage::OnKillActive() {
  m_queryOnNotice = false;
  return ui::CPropertyPage::OnKillActive();
}

void CPendingBillPage::OnRefreshNotice(const ui::NoticeSet& notices) {
  if (!IsInitialized()) return;  // a page never shown has no list and no tab of its own yet
  if (m_queryOnNotice) FillList();
  if (notices.HasAny({wire::NOTICE_BILLS, wire::NOTICE_SESSION})) CountPending();
}

void CPendingBillPage::CountPending() { SetTabText(TabText(m_kind, CountPendingRows(m_kind))); }

void CPendingBillPage::SetTabText(const std::string& text) {
  ui::CPropertySheet* sheet = GetParentSheet();
  if (sheet == nullptr) return;
  sheet->SetTabText(sheet->GetPageIndex(this), Q(text));
}

bool CPendingBillPage::FillList() {
  m_list->DeleteAllItems();
  m_rows.clear();
  int makerId = 0;
  if (m_scope->currentIndex() == kScopeOneMaker) {
    const std::optional<int> chosen = m_maker->Maker();
    if (!chosen) return true;
    makerId = *chosen;
  }
  std::vector<_SAS_BILLROWREC> rows;
  const clientnet::_NET_RESULT r =
      clientnet::RequestBillList(NetPara(), makerId, m_kind.businessType, Dravel().storageAreaId, &rows);
  if (clientui::ShowIfFailed(this, r)) return false;
  m_rows = std::move(rows);
  const int columns = static_cast<int>(m_kind.Columns().size());
  for (int line = 0; line < static_cast<int>(m_rows.size()); ++line) {
    const _SAS_BILLROWREC& row = m_rows[line];
    m_list->AppendItem(PendingCells(m_kind, row));
    if (const auto colour = TypeCellColour(m_kind, row)) m_list->SetCellTextColor(2, line, *colour);
    for (int c : RedPendingColumns(m_kind, row)) m_list->SetCellTextColor(c, line, clientnet::kRedColor);
    for (int c = 0; c < columns; ++c) m_list->SetCellBkColor(c, line, PendingBackground(m_kind, line));
  }
  return true;
}

void CPendingBillPage::OnScopeChanged() {
  m_maker->Show(m_scope->currentIndex() == kScopeOneMaker);
  FillList();
}

void CPendingBillPage::OnPickMaker() {
  if (m_maker->Pick(this, NetPara(), Dravel().openDialogs)) FillList();
}

void CPendingBillPage::OnRowDoubleClicked(int line) {
  const bool singleRow = m_singleRow != nullptr && m_singleRow->isChecked();
  const std::vector<int> lines = LinesToVerify(m_rows, line, singleRow);
  if (lines.empty()) return;
  std::vector<_SAS_BILLROWREC> rows;
  for (int i : lines) rows.push_back(m_rows[i]);
  std::unique_ptr<CVerifyBillDlg> dlg = MakeVerifyBillDlg(m_kind.businessType, this, NetPara(), rows);
  if (dlg) dlg->DoModal();
}

}  // namespace velk::warehouse
