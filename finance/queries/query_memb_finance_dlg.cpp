// See query_memb_finance_dlg.h.
#include "finance/queries/query_memb_finance_dlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/cent_sum.h"
#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/date_pair.h"
#include "finance/queries/latest_balance.h"
#include "finance/queries/memb_receivable_dlg.h"
#include "finance/queries/member_finance_rows.h"
#include "finance/queries/operating_figures.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/report_list.h"
#include "finance/shell/voucher_view.h"
#include "platform/ui/dialog_builders.h"
#include "selectlib/lindqor.h"
#include "wire/codes.h"

namespace velk::finance {

CQueryMembFinanceDlg::CQueryMembFinanceDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("企业成员相关财务数据综合查询"));
  // The date pair exists before the layout so AddTo can place its fields; a change of either date
  // calls OnDatesChanged.
  m_dates = new DatePair(this, [this] { OnDatesChanged(); });
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  m_picker = ui::WithId(new selectlib::CSelectIdCtrl, IDC_MEMBER_PICKER);
  m_picker->setMinimumWidth(200);
  top->addWidget(new QLabel(QStringLiteral("请选择需要查询的企业成员：")));
  top->addWidget(m_picker);
  top->addSpacing(16);
  m_dates->AddTo(top);
  top->addStretch(1);
  root->addLayout(top);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* figures = new QGridLayout;
  m_receivables = MakeOneItemList(IDC_MEMBER_RECEIVABLES, 19);
  m_debt = MakeOneItemList(IDC_INTERNAL_DEBT, 19);
  m_income = MakeOneItemList(IDC_INCOME_FIGURE, 19);
  m_cost = MakeOneItemList(IDC_COST_FIGURE, 19);
  int line = 0;
  for (auto [label, list] : {std::pair{"负责应收帐款：", m_receivables}, std::pair{"成员内部欠款：", m_debt},
                             std::pair{"营业收入：", m_income}, std::pair{"营业支出：", m_cost}}) {
    figures->addWidget(new QLabel(QString::fromUtf8(label)), line, 0);
    figures->addWidget(list, line++, 1);
  }
  left->addLayout(figures);
  left->addWidget(new QLabel(QStringLiteral("相关经营管理费用支出：")));
  // The member's expense sums per sub-account, with the columns from MemberExpenseColumns;
  // FillExpenses fills it together with the total below.
  m_expenses = MakeReportList(IDC_EXPENSE_LIST, 23);
  ResetColumns(m_expenses, MemberExpenseColumns());
  m_expenses->setFixedWidth(200);
  left->addWidget(m_expenses, 1);
  auto* totalRow = new QHBoxLayout;
  m_expenseTotal = ui::MakeReadOnlyEdit(IDC_EXPENSE_TOTAL);
  // The total is right-aligned like the amounts above it.
  m_expenseTotal->setAlignment(Qt::AlignRight);
  totalRow->addWidget(new QLabel(QStringLiteral("相关费用支出合计：")));
  totalRow->addWidget(m_expenseTotal);
  left->addLayout(totalRow);
  middle->addLayout(left);

  m_report =
      new TradeReportBox(TradeReport::kMemberSales, TradeReport::kMemberCustomers, [this] { OnReportChanged(); });
  middle->addWidget(m_report, 1);
  root->addLayout(middle, 1);

  ui::AddButtonRow(root,
                   {{IDC_EXPORT_EXCEL, QStringLiteral("导出到Excel")}, {ui::IDCANCEL, QStringLiteral("关闭查询")}});

  // A member inserted into the picker refills every figure, the expense list and the report.
  connect(m_picker, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { OnMemberChanged(); });
  connect(GetDlgItem<QPushButton>(IDC_EXPORT_EXCEL), &QPushButton::clicked, this,
          [this] { m_report->Export(this, windowTitle().toStdString()); });
  // Anywhere on the figure's list, on its entry or beside it.
  m_receivables->viewport()->installEventFilter(this);
  resize(1000, 500);
}

bool CQueryMembFinanceDlg::OnInitDialog() {
  m_picker->SetCtrlPara(selectlib::IDTYPE_MEMBER, "请选择企业成员", NetPara(), "CUR", selectlib::SEL_ITEMS);
  m_dates->OpenOn(FinDate());
  m_report->Open();
  OnReportChanged();
  return true;
}

bool CQueryMembFinanceDlg::eventFilter(QObject* watched, QEvent* event) {
  // Only a double-click on the receivables viewport opens the receivables dialog; returning true
  // keeps the list from handling that click itself.
  if (watched == m_receivables->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    OnDblclkReceivables();
    return true;
  }
  // Every other event goes to the base dialog's filter.
  return ui::CDialog::eventFilter(watched, event);
}

bool CQueryMembFinanceDlg::HasMember() const { return m_picker->HasSelectedId() != 0; }

// Each refill is one read: a server that does not answer costs one time-out and one box, and
// every list the read did not fill is marked unread.
void CQueryMembFinanceDlg::OnMemberChanged() {
  // Without a member nothing is refilled, and the lists keep their previous contents.
  if (!HasMember()) return;
  clientnet::QueryRead read;
  FillReceivables(read);
  FillInternalDebt(read);
  FillIncomeAndCost(read);
  FillExpenses(read);
  // Receivables and internal debt take no dates, so OnDatesChanged leaves them out.
  FillReport(read);
  clientui::SayIfUnread(this, read);
}

void CQueryMembFinanceDlg::OnDatesChanged() {
  clientnet::QueryRead read;
  FillIncomeAndCost(read);
  FillExpenses(read);
  FillReport(read);
  clientui::SayIfUnread(this, read);
}

void CQueryMembFinanceDlg::OnReportChanged() {
  clientnet::QueryRead read;
  FillReport(read);
  clientui::SayIfUnread(this, read);
}

void CQueryMembFinanceDlg::FillReceivables(clientnet::QueryRead& read) {
  // The figure is cleared first, so a failed read or a non-positive status leaves it blank.
  ClearOneItem(m_receivables);
  double sum = 0;
  clientnet::_NET_RESULT r;
  // The request is sent only while the read is still ok, so after an earlier failure it is not
  // sent and MarkIfUnread marks this figure.
  if (read.ok()) read.Take(r = clientnet::RequestMemberReceivableSum(NetPara(), "CUR", m_picker->GetId(), &sum));
  if (clientui::MarkIfUnread(read, {m_receivables})) return;
  if (r.status > 0) SetOneItem(m_receivables, QString::fromStdString(FigureText(sum)));
}

void CQueryMembFinanceDlg::FillInternalDebt(clientnet::QueryRead& read) {
  // The member's id goes in the member argument with partner 0, over the other-receivable and
  // other-payable ledgers; both answers come through the same read.
  const LedgerBalanceAnswer receivables = LatestBalance(read, wire::LEDGER_OTHER_RECEIVABLE, m_picker->GetId(), 0);
  const LedgerBalanceAnswer payables = LatestBalance(read, wire::LEDGER_OTHER_PAYABLE, m_picker->GetId(), 0);
  ClearOneItem(m_debt);
  if (clientui::MarkIfUnread(read, {m_debt})) return;
  // InternalDebtText may give no text, and the figure then stays blank.
  if (const auto debt = InternalDebtText(receivables, payables)) SetOneItem(m_debt, QString::fromStdString(*debt));
}

void CQueryMembFinanceDlg::FillIncomeAndCost(clientnet::QueryRead& read) {
  if (!HasMember()) {
    ClearOperatingFigures(m_income, m_cost);
    return;
  }
  // The member's id goes first and the partner argument is 0.
  FillOperatingFigures(read, m_income, m_cost, *m_dates, m_picker->GetId(), 0);
}

void CQueryMembFinanceDlg::FillExpenses(clientnet::QueryRead& read) {
  m_expenseTotal->clear();
  m_expenses->DeleteAllItems();
  // Both are cleared before the member check, so without a member the list and total stay empty.
  if (!HasMember()) return;
  std::vector<clientnet::_FINSHEETLINE> sums;
  if (read.ok())
    read.Take(clientnet::RequestExpenseSubAccSums(NetPara(), m_dates->YearText(), m_dates->StartText(),
                                                  m_dates->EndText(), m_picker->GetId(), &sums));
  if (clientui::MarkIfUnread(read, {m_expenses})) return;
  const MemberExpenses expenses = MemberExpenseRows(sums);
  for (std::size_t i = 0; i < expenses.rows.size(); ++i)
    m_expenses->SetItemData(m_expenses->AppendItem(expenses.rows[i]), expenses.itemData[i]);
  m_expenseTotal->setText(QString::fromStdString(expenses.total));
}

void CQueryMembFinanceDlg::FillReport(clientnet::QueryRead& read) {
  // Id 0 stands for no member; the name is passed as the picker holds it.
  m_report->Fill(read, *m_dates, HasMember() ? m_picker->GetId() : 0, m_picker->GetIdName());
}

void CQueryMembFinanceDlg::OnDblclkReceivables() {
  if (!HasMember()) return;
  // The receivables dialog gets the member's id and name and runs modally; nothing here is
  // refilled afterwards.
  CMembReceivableDlg dlg(this, m_picker->GetId(), m_picker->GetIdName());
  dlg.DoModal();
}

}  // namespace velk::finance
