// A pending-bill page of the warehouse client; see pending_bill_page.h. What needs no widget
// (cells, colours, tab texts, the rows a double-click hands over) is in pending_rows.h.
#include "warehouse/pages/pending_bill_page.h"

#include <QBoxLayout>
#include <QCheckBox>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog_builders.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "warehouse/pages/dravel_context.h"
#include "warehouse/pages/pending_count.h"
#include "warehouse/pages/pending_rows.h"
#include "warehouse/verify/verify_bill_dlgs.h"
#include "warehouse/verify/warehouse_icons.h"
#include "wire/notices.h"

namespace velk::warehouse {
namespace {

using ui::Q;

billcommon::PendingPageSetup SetupOf(const PendingPageKind& kind) {
  return {.caption = kind.caption,
          .activePage = std::to_string(kind.tab),
          .businessType = kind.businessType,
          .ids = {IDC_PENDING_SCOPE,
                  {IDC_PENDING_MAKER_LABEL, IDC_PENDING_MAKER, IDC_PENDING_PICK_MAKER},
                  IDC_PENDING_LIST},
          .scopeLabel = "检索范围：",
          .scopes = kPendingScopes,
          .makerIcons = kDravelMemberIcons,
          .openDialogs = Dravel().openDialogs,
          .storageArea = [] { return Dravel().storageAreaId; },
          .columns = kind.Columns(),
          .rowColors = kind.rowColors};
}

}  // namespace

CPendingBillPage::CPendingBillPage(const PendingPageKind& kind)
    : billcommon::CPendingBillPage(SetupOf(kind)), m_kind(kind) {}

CPendingBillPage::~CPendingBillPage() = default;

void CPendingBillPage::AddCommands(QBoxLayout* row) {
  if (!m_kind.singleRowMode) return;
  m_singleRow = ui::WithId(new QCheckBox(Q("单行审核模式")), IDC_PENDING_SINGLE_ROW);
  row->addWidget(m_singleRow);
}

billcommon::RowCells CPendingBillPage::CellsOf(const _SAS_BILLROWREC& row) const {
  return PendingRowCells(m_kind, row);
}

// The rows listed are the tab's count: the first showing asks the server once, not for a
// count and then the list (two time-outs when it does not answer).
bool CPendingBillPage::OnSetActive() {
  const bool active = billcommon::CPendingBillPage::OnSetActive();
  SetTabText(TabText(m_kind, ListedCount()));
  return active;
}

void CPendingBillPage::OnRefreshNotice(const ui::NoticeSet& notices) {
  billcommon::CPendingBillPage::OnRefreshNotice(notices);
  if (!IsInitialized()) return;  // the sheet counts the tab of a page never shown
  if (notices.HasAny({wire::NOTICE_BILLS, wire::NOTICE_SESSION})) SetTabText(TabText(m_kind, CountPendingRows(m_kind)));
}

void CPendingBillPage::SetTabText(const std::string& text) {
  ui::CPropertySheet* sheet = GetParentSheet();
  if (sheet == nullptr) return;
  sheet->SetTabText(sheet->GetPageIndex(this), Q(text));
}

void CPendingBillPage::OnRowDoubleClicked(int line) {
  const bool singleRow = m_singleRow != nullptr && m_singleRow->isChecked();
  std::vector<_SAS_BILLROWREC> rows;
  for (int i : LinesToVerify(Rows(), line, singleRow)) rows.push_back(Rows()[i]);
  std::unique_ptr<CVerifyBillDlg> dlg = MakeVerifyBillDlg(m_kind.businessType, this, NetPara(), rows);
  if (dlg) dlg->DoModal();
}

}  // namespace velk::warehouse
