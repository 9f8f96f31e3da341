// See profit_sheet_dlg.h.
#include "finance/queries/profit_sheet_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "clientnet/query_read.h"
#include "clientnet/statement_requests.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/profit_sheet_rows.h"
#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

// The date pair calls FillProfitSheet on each date change it counts, and the picker's ItemInserted
// signal does the same on each choice, so either input refills the statement. The columns are set
// once here; each fill only replaces rows.
CProfitSheetDlg::CProfitSheetDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("利润表"));
  m_dates = new DatePair(this, [this] { FillProfitSheet(); });
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_scope = ui::WithId(new selectlib::CSelectIdCtrl, IDC_SCOPE_PICKER);
  m_scope->setMinimumWidth(200);
  top->addWidget(new QLabel(QStringLiteral("查询范围：")));
  top->addWidget(m_scope);
  top->addSpacing(12);
  m_dates->AddTo(top);
  top->addStretch(1);
  root->addLayout(top);
  m_list = MakeReportList(IDC_PROFIT_LIST, 23);
  ResetColumns(m_list, ProfitSheetColumns());
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("关闭查询")}});

  connect(m_scope, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { FillProfitSheet(); });
  resize(660, 400);
}

// The picker is set up for members on "CUR" and accepts any kind of selection. Any fill the dates
// start now asks nothing while the picker has no id.
bool CProfitSheetDlg::OnInitDialog() {
  m_scope->SetCtrlPara(selectlib::IDTYPE_MEMBER, "请选择查询范围", NetPara(), "CUR", selectlib::SEL_ANY);
  m_dates->OpenOn(FinDate());
  return true;
}

// Rows are cleared first, so an empty picker or a failed request leaves the statement empty.
void CProfitSheetDlg::FillProfitSheet() {
  m_list->DeleteAllItems();
  if (!m_scope->HasSelectedId()) return;
  const std::string year = m_dates->YearText();
  const int id = m_scope->GetId();
  const int style = m_scope->GetIdStyle();
  clientnet::QueryRead read;
  std::vector<clientnet::_FINSHEETLINE> period;
  std::vector<clientnet::_FINSHEETLINE> toDate;
  // The year-to-date request runs only when the period request succeeded. It covers January 1 of
  // the year text up to the financial date.
  if (read.Take(clientnet::RequestIncomeStatement(NetPara(), year, m_dates->StartText(), m_dates->EndText(), id, style,
                                                  &period)))
    read.Take(clientnet::RequestIncomeStatement(NetPara(), year, year + "-01-01", FinDate(), id, style, &toDate));
  if (clientui::MarkIfUnread(read, {m_list})) {
    clientui::SayIfUnread(this, read);
    return;
  }
  // Captions and both columns come from the same item table, so the three vectors have equal
  // length and are indexed together.
  const std::vector<std::string> captions = ProfitSheetCaptions();
  const std::vector<std::string> periodColumn = ProfitSheetColumn(period);
  const std::vector<std::string> yearColumn = ProfitSheetColumn(toDate);
  for (std::size_t i = 0; i < captions.size(); ++i) m_list->AppendItem({captions[i], periodColumn[i], yearColumn[i]});
}

}  // namespace velk::finance
