// See query_voucher_dlg.h.
#include "finance/shell/query_voucher_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdio>

#include "clientnet/account_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/refresh_round.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/voucher_query_requests.h"
#include "finance/shell/shell_icons.h"
#include "finance/shell/voucher_commands.h"
#include "finance/shell/voucher_reversal.h"
#include "finance/shell/voucher_view.h"
#include "platform/text/number.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {
namespace {

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// Item-data role that flags the current-year entry, whose shown text is not a year number;
// YearCode reads it to send the current-year code.
constexpr int kIsCurrentRole = Qt::UserRole + 1;

// Reads n characters from pos as an int, or 0 when the id is too short; on the "%4d%02d%06d"
// layout, (0,4) is the year, (4,2) the month and (6,6) the number.
int NumberAt(const std::string& id, std::size_t pos, std::size_t n) {
  return id.size() > pos ? static_cast<int>(text::ParseInt(id.substr(pos, n))) : 0;
}

}  // namespace

// Only builds the widgets and wires the signals; no request is made before OnInitDialog, so the
// combos start empty.
CQueryVoucherDlg::CQueryVoucherDlg(QWidget* parent, std::string voucherId, VoucherLines* out)
    : ui::CDialog(parent), m_voucherId(std::move(voucherId)), m_out(out) {
  setWindowTitle(QString::fromUtf8(VoucherCaption(ID_QUERY_VOUCHER)));
  auto* root = new QVBoxLayout(this);

  auto* search = new QGroupBox(QStringLiteral("记帐凭证检索"));
  auto* searchRow = new QHBoxLayout(search);
  m_year = ui::WithId(new QComboBox, IDC_QUERY_YEAR);
  m_month = ui::WithId(new QComboBox, IDC_QUERY_MONTH);
  m_number = ui::WithId(new QComboBox, IDC_QUERY_NUMBER);
  m_year->setMinimumWidth(100);
  m_number->setMinimumWidth(80);
  searchRow->addWidget(Label("查询所属财务年度："));
  searchRow->addWidget(m_year);
  searchRow->addWidget(Label("财务月度："));
  searchRow->addWidget(m_month);
  searchRow->addWidget(Label("凭证号："));
  searchRow->addWidget(m_number);
  searchRow->addStretch(1);
  ui::AddButton(searchRow, IDC_QUERY_PREVIOUS, QStringLiteral("<< 前一张"));
  ui::AddButton(searchRow, IDC_QUERY_NEXT, QStringLiteral("后一张 >>"));
  root->addWidget(search);

  auto* content = new QGroupBox(QStringLiteral("记帐凭证内容"));
  auto* body = new QVBoxLayout(content);
  m_maker = MakeOneItemList(IDC_VOUCHER_MAKER, 19);
  m_partner = MakeOneItemList(IDC_VOUCHER_PARTNER, 19);
  m_member = MakeOneItemList(IDC_VOUCHER_MEMBER, 19);
  m_summary = MakeOneItemList(IDC_QUERY_SUMMARY, 19);
  m_date = MakeOneItemList(IDC_VOUCHER_DATE, 19);
  body->addLayout(MakeVoucherHead(QStringLiteral("制单名称："), m_maker, m_partner, m_member, m_summary, m_date));
  m_tabs = MakeVoucherTabs();
  body->addWidget(m_tabs);
  m_list = MakeVoucherLineList(IDC_VOUCHER_LINES);
  body->addWidget(m_list, 1);
  body->addLayout(MakeTotalsRow(&m_debit, &m_credit));
  root->addWidget(content, 1);

  ui::AddButtonRow(root, {{IDC_MAKE_REVERSAL, QStringLiteral("制作冲正")}, {ui::IDCANCEL, QStringLiteral("返回")}});

  // activated fires only on a user's choice, not on setCurrentIndex, so the code's own selections
  // do not re-enter these slots.
  connect(m_year, &QComboBox::activated, this, [this] { OnSelchangeYear(); });
  connect(m_month, &QComboBox::activated, this, [this] { OnSelchangeMonth(); });
  connect(m_number, &QComboBox::activated, this, [this] { LoadVoucherLines(); });
  connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowVoucherLines(); });
  connect(GetDlgItem<QAbstractButton>(IDC_QUERY_PREVIOUS), &QAbstractButton::clicked, this, [this] { OnPrevious(); });
  connect(GetDlgItem<QAbstractButton>(IDC_QUERY_NEXT), &QAbstractButton::clicked, this, [this] { OnNext(); });
  connect(GetDlgItem<QAbstractButton>(IDC_MAKE_REVERSAL), &QAbstractButton::clicked, this,
          [this] { OnMakeReversal(); });
  resize(820, 560);
}

bool CQueryVoucherDlg::OnInitDialog() {
  ResetVoucherTabs(m_tabs);
  clientnet::RefreshRound round;  // a server that does not answer costs one time-out and one box
  // Stays false unless every opening request succeeded; the opener reads it through Shown().
  m_shown = OpenOnVoucher();
  // An empty dialog after the failure's box would read as books without that voucher.
  if (!m_shown) EndDialog(ui::IDCANCEL);
  return true;
}

bool CQueryVoucherDlg::OpenOnVoucher() {
  std::vector<clientnet::_YEAR_ITEM> years;
  if (clientui::ShowIfFailed(this, clientnet::RequestYearList(NetPara(), &years))) return false;
  // Each year's item data is its number; the current year shows kCurrentYearText and is flagged
  // under kIsCurrentRole.
  for (const clientnet::_YEAR_ITEM& y : years) {
    const bool current = y.IsCurrent == 1;
    m_year->addItem(current ? QString::fromUtf8(kCurrentYearText) : QString::fromStdString(y.TheYear),
                    static_cast<int>(text::ParseInt(y.TheYear)));
    m_year->setItemData(m_year->count() - 1, current, kIsCurrentRole);
  }
  // findData gives -1 for a year not listed; that case, and an empty id, select the first year.
  const int wanted = m_year->findData(NumberAt(m_voucherId, 0, 4));
  m_year->setCurrentIndex(m_voucherId.empty() || wanted < 0 ? 0 : wanted);
  // With no years there is nothing more to ask, and this counts as a successful opening.
  if (m_year->count() == 0) return true;
  if (!FillMonths()) return false;
  // Month and number fall back to the last entry, so an empty id opens on the last voucher of the
  // first year's last month.
  SelectDataOrLast(m_month, NumberAt(m_voucherId, 4, 2));
  if (!FillNumbers()) return false;
  SelectDataOrLast(m_number, NumberAt(m_voucherId, 6, 6));
  return LoadVoucherLines();
}

int CQueryVoucherDlg::SelectedYear() const { return m_year->currentData().toInt(); }

std::string CQueryVoucherDlg::YearCode() const {
  if (m_year->currentIndex() < 0) return {};
  if (m_year->currentData(kIsCurrentRole).toBool()) return kCurrentYearCode;
  return text::FormatInt(SelectedYear());
}

bool CQueryVoucherDlg::FillMonths() {
  m_month->clear();
  std::vector<unsigned> months;
  // Months are asked for by the numeric year even for the current year; the later requests pass
  // YearCode.
  if (clientui::ShowIfFailed(this, clientnet::RequestYearCheck(NetPara(), text::FormatInt(SelectedYear()), &months)))
    return false;
  char text[16];
  for (unsigned month : months) {
    // Zero-pads to two digits, so month 3 shows as "03"; this text is reused in the month key and
    // the voucher id.
    std::snprintf(text, sizeof text, "%02u", month);
    m_month->addItem(QString::fromLatin1(text), static_cast<int>(month));
  }
  return true;
}

bool CQueryVoucherDlg::FillNumbers() {
  m_number->clear();
  int last = 0;
  const std::string month = text::FormatInt(SelectedYear()) + "-" + m_month->currentText().toStdString();
  if (clientui::ShowIfFailed(this, clientnet::RequestVoucherLastId(NetPara(), YearCode(), month, &last))) return false;
  for (int n = 1; n <= last; ++n) m_number->addItem(QString::number(n), n);
  return true;
}

void CQueryVoucherDlg::SelectDataOrLast(QComboBox* combo, int value) {
  const int at = combo->findData(value);
  combo->setCurrentIndex(at >= 0 ? at : combo->count() - 1);
}

bool CQueryVoucherDlg::LoadVoucherLines() {
  char number[16];
  // The number is the combo index plus one, which holds because FillNumbers lists 1..last in
  // order; number 7 becomes "000007".
  std::snprintf(number, sizeof number, "%06d", m_number->currentIndex() + 1);
  const std::string id = text::FormatInt(SelectedYear()) + m_month->currentText().toStdString() + number;
  m_lines.clear();
  const clientnet::_NET_RESULT r = clientnet::RequestVoucherQuery(NetPara(), YearCode(), id, &m_lines);
  // An empty answer clears the screen but still returns true; false comes only from a failed
  // request, which ShowIfFailed reports.
  if (r.status < 0 || m_lines.empty()) {
    ClearShownVoucher();
    return !clientui::ShowIfFailed(this, r);
  }
  const clientnet::_VOUCHERLINE& first = m_lines.front();
  // The first line supplies the head fields.
  SetOneItem(m_maker, QString::fromStdString(first.MakerName), first.MakerId, MemberStyleIcon(first.MakerStyle));
  ShowPartnerAndMember(first, m_partner, m_member);
  SetOneItem(m_summary, QString::fromStdString(first.Descript));
  SetOneItem(m_date, QString::fromStdString(first.ServiceDate));
  FillVoucherTabs(m_tabs, m_lines);
  ShowVoucherLines();
  return true;
}

// A number without a voucher, or a choice whose voucher could not be asked for: nothing of
// another voucher may stay on screen under it, nor be reversed.
void CQueryVoucherDlg::ClearShownVoucher() {
  // With m_lines empty, OnMakeReversal returns at once, so nothing cleared can be reversed.
  m_lines.clear();
  for (clientui::CListCtrlEx* list : {m_maker, m_partner, m_member, m_summary, m_date, m_list}) list->DeleteAllItems();
  ResetVoucherTabs(m_tabs);
  m_debit->clear();
  m_credit->clear();
}

void CQueryVoucherDlg::ShowVoucherLines() { finance::ShowVoucherLines(m_lines, m_tabs, m_list, m_debit, m_credit); }

void CQueryVoucherDlg::OnSelchangeYear() {
  // This round also covers the numbers request made by OnSelchangeMonth, so a silent server costs
  // one time-out.
  clientnet::RefreshRound round;
  if (!FillMonths()) {
    m_number->clear();
    ClearShownVoucher();
    return;
  }
  // A new year opens on its last month, and a new month on its last number.
  m_month->setCurrentIndex(m_month->count() - 1);
  OnSelchangeMonth();
}

void CQueryVoucherDlg::OnSelchangeMonth() {
  clientnet::RefreshRound round;
  if (!FillNumbers()) {
    ClearShownVoucher();
    return;
  }
  m_number->setCurrentIndex(m_number->count() - 1);
  LoadVoucherLines();
}

void CQueryVoucherDlg::OnPrevious() {
  const int at = m_number->currentIndex();
  // Paging stops at the month's first or last number and never crosses into another month.
  if (at <= 0) return;
  m_number->setCurrentIndex(at - 1);
  LoadVoucherLines();
}

void CQueryVoucherDlg::OnNext() {
  const int at = m_number->currentIndex();
  if (at + 1 >= m_number->count()) return;
  m_number->setCurrentIndex(at + 1);
  LoadVoucherLines();
}

void CQueryVoucherDlg::OnMakeReversal() {
  if (m_lines.empty()) return;
  *m_out = ReversalOf(m_lines);
  EndDialog(ui::IDOK);
}

}  // namespace velk::finance
