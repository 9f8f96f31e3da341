// See query_bsrl_finance_dlg.h.
#include "finance/queries/query_bsrl_finance_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "clientnet/finsheet_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/current_account_detail.h"
#include "finance/queries/current_account_rows.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/latest_balance.h"
#include "finance/queries/operating_figures.h"
#include "finance/queries/report_list.h"
#include "finance/shell/voucher_view.h"
#include "platform/ui/dialog_builders.h"
#include "selectlib/lindqor.h"

namespace velk::finance {
namespace {

// Cell backgrounds of the balances: debit-side ledgers, credit-side ledgers, the total.
constexpr ui::COLORREF kDebitRowColor = ui::RGB(240, 255, 220);
// Each balance row is coloured by its ledger's side in CurrentAccountLedgerTable, and the total
// row by kTotalRowColor; FillBalances picks among the three.
constexpr ui::COLORREF kCreditRowColor = ui::RGB(230, 230, 255);
constexpr ui::COLORREF kTotalRowColor = ui::RGB(250, 245, 210);

}  // namespace

CQueryBsRlFinanceDlg::CQueryBsRlFinanceDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("往来单位相关财务数据综合查询"));
  // The date pair exists before the layout so that AddTo can place its fields; a change of either
  // date calls OnDatesChanged.
  m_dates = new DatePair(this, [this] { OnDatesChanged(); });
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  m_picker = ui::WithId(new selectlib::CSelectIdCtrl, IDC_PARTNER_PICKER);
  m_picker->setMinimumWidth(220);
  top->addWidget(new QLabel(QStringLiteral("请选择需要查询的往来单位：")));
  top->addWidget(m_picker);
  top->addSpacing(16);
  m_dates->AddTo(top);
  top->addStretch(1);
  root->addLayout(top);

  auto* middle = new QHBoxLayout;
  auto* balanceBox = new QGroupBox(QStringLiteral("当前往来帐信息[双击查看明细]"));
  auto* balanceLayout = new QVBoxLayout(balanceBox);
  m_balances = MakeReportList(IDC_BALANCE_LIST, 23);
  // Two columns, ledger name and current balance; FillBalances colours both cells of each row.
  ResetColumns(m_balances, {{"科目名称", kAlignLeft, 70}, {"当前余额", kAlignRight, 96}});
  m_balances->setFixedWidth(200);
  balanceLayout->addWidget(m_balances);
  auto* figures = new QGridLayout;
  // Income and cost each show a single figure in a one-item list, filled by FillOperatingFigures.
  m_income = MakeOneItemList(IDC_INCOME_FIGURE, 19);
  m_cost = MakeOneItemList(IDC_COST_FIGURE, 19);
  figures->addWidget(new QLabel(QStringLiteral("营业收入：")), 0, 0);
  figures->addWidget(m_income, 0, 1);
  figures->addWidget(new QLabel(QStringLiteral("营业支出：")), 1, 0);
  figures->addWidget(m_cost, 1, 1);
  balanceLayout->addLayout(figures);
  middle->addWidget(balanceBox);

  m_report =
      new TradeReportBox(TradeReport::kPartnerSales, TradeReport::kPartnerPurchases, [this] { OnReportChanged(); });
  middle->addWidget(m_report, 1);
  root->addLayout(middle, 1);

  ui::AddButtonRow(root,
                   {{IDC_EXPORT_EXCEL, QStringLiteral("导出到Excel")}, {ui::IDCANCEL, QStringLiteral("关闭查询")}});

  // A partner inserted into the picker starts a full refill of balances, figures and report.
  connect(m_picker, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { OnPartnerChanged(); });
  connect(GetDlgItem<QPushButton>(IDC_EXPORT_EXCEL), &QPushButton::clicked, this,
          [this] { m_report->Export(this, windowTitle().toStdString()); });
  connect(m_balances, &QTableWidget::cellDoubleClicked, this, [this] { OnDblclkBalances(); });
  resize(1040, 460);
}

bool CQueryBsRlFinanceDlg::OnInitDialog() {
  m_picker->SetCtrlPara(selectlib::IDTYPE_BSRELATION, "请选择往来单位", NetPara(), "CUR", selectlib::SEL_ITEMS);
  // The dates start on the financial date, and the report is opened and filled once with partner
  // id 0, since none is chosen yet.
  m_dates->OpenOn(FinDate());
  m_report->Open();
  OnReportChanged();
  return true;
}

bool CQueryBsRlFinanceDlg::HasPartner() const { return m_picker->HasSelectedId() != 0; }

// Each refill is one read: a server that does not answer costs one time-out and one box, and
// every list the read did not fill is marked unread.
void CQueryBsRlFinanceDlg::OnPartnerChanged() {
  clientnet::QueryRead read;
  // Balances are latest values with no dates, so OnDatesChanged leaves them out and refills only
  // the figures and the report.
  FillBalances(read);
  FillIncomeAndCost(read);
  FillReport(read);
  clientui::SayIfUnread(this, read);
}

void CQueryBsRlFinanceDlg::OnDatesChanged() {
  clientnet::QueryRead read;
  FillIncomeAndCost(read);
  FillReport(read);
  clientui::SayIfUnread(this, read);
}

void CQueryBsRlFinanceDlg::OnReportChanged() {
  clientnet::QueryRead read;
  FillReport(read);
  clientui::SayIfUnread(this, read);
}

void CQueryBsRlFinanceDlg::FillBalances(clientnet::QueryRead& read) {
  // Without a partner this returns before clearing, so the list keeps whatever it held.
  if (!HasPartner()) return;
  m_balances->DeleteAllItems();
  std::array<LedgerBalanceAnswer, kCurrentAccountLedgers> answers;
  for (int i = 0; i < kCurrentAccountLedgers; ++i)
    answers[i] = LatestBalance(read, CurrentAccountLedgerTable()[i].ledgerId, 0, m_picker->GetId());
  // A failed read leaves the cleared list marked unread and adds no rows.
  if (clientui::MarkIfUnread(read, {m_balances})) return;
  const std::vector<ReportRow> rows = PartnerBalanceRows(answers);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = m_balances->AppendItem(rows[i]);
    // A ledger row's index is its index in CurrentAccountLedgerTable, which gives its side; the
    // total row takes its own colour.
    const ui::COLORREF color = row == kTotalRow                                      ? kTotalRowColor
                               : CurrentAccountLedgerTable()[row].side == SIDE_DEBIT ? kDebitRowColor
                                                                                     : kCreditRowColor;
    for (int column = 0; column < 2; ++column) m_balances->SetCellBkColor(column, row, color);
  }
}

void CQueryBsRlFinanceDlg::FillIncomeAndCost(clientnet::QueryRead& read) {
  // Without a partner both figures are cleared, so no previous partner's values remain.
  if (!HasPartner()) {
    ClearOperatingFigures(m_income, m_cost);
    return;
  }
  // The member argument is 0 and the partner's id follows; the member dialog passes them the other
  // way round.
  FillOperatingFigures(read, m_income, m_cost, *m_dates, 0, m_picker->GetId());
}

void CQueryBsRlFinanceDlg::FillReport(clientnet::QueryRead& read) {
  // Id 0 stands for no partner; the name is passed as the picker holds it.
  m_report->Fill(read, *m_dates, HasPartner() ? m_picker->GetId() : 0, m_picker->GetIdName());
}

void CQueryBsRlFinanceDlg::OnDblclkBalances() {
  if (!HasPartner()) return;
  const int row = m_balances->GetSelectedItem();
  if (row < 0) return;
  // The selected row index goes on as the ledger row, telling OpenCurrentAccountDetail which
  // balance was chosen.
  OpenCurrentAccountDetail(this, m_picker->GetId(), m_picker->GetIdName(), row);
}

}  // namespace velk::finance
