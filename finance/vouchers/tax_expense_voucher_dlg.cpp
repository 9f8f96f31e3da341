// See tax_expense_voucher_dlg.h.
#include "finance/vouchers/tax_expense_voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/account_requests.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/kind_and_id.h"
#include "finance/vouchers/tax_expense_voucher.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

// Builds the tax and expense dialog and keeps its choices consistent as they change. The expense
// combo handler and OnSelchangeAccount, which overrides the frame's, both check
// TaxOnCurrentAccount; for that pair, RefuseTaxOnCurrentAccount clears the payment selection and
// disables the current-account lookup. Cash or bank let the frame fill the detail. Current
// accounts leave it empty until OnLookupCurrentAccount stores the chosen member or partner there
// as a kind-and-id number; a member also becomes the handler, with its lookup disabled.
// MakeVoucher hands positions and selections to MakeTaxExpenseVoucher, which does every check.
CTaxExpenseVoucherDlg::CTaxExpenseVoucherDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {
  setWindowTitle(QString::fromUtf8(VoucherCaption(ID_TAX_EXPENSE)));
  auto* layout = new QVBoxLayout(this);

  m_expenseCombo = MakeDropDownList(IDC_EXPENSE_ACCOUNT);
  AddComboItems(m_expenseCombo, {QStringLiteral("税金及附加"), QStringLiteral("经营管理费用")});
  connect(m_expenseCombo, &QComboBox::activated, this, &CTaxExpenseVoucherDlg::OnSelchangeExpenseAccount);
  m_expenseDetail = MakeDropDownList(IDC_EXPENSE_DETAIL);
  layout->addWidget(AccountGroup(QStringLiteral("支出帐户"), m_expenseCombo, m_expenseDetail));

  MakeAccountCombo(
      {QStringLiteral("现金"), QStringLiteral("银行存款"), QStringLiteral("其他应收款"), QStringLiteral("其他应付款")});
  m_currentLookup = ui::MakeButton(IDC_CURRENT_ACCOUNT_LOOKUP, kLookupText);
  m_currentLookup->setFixedWidth(32);
  connect(m_currentLookup, &QPushButton::clicked, this, &CTaxExpenseVoucherDlg::OnLookupCurrentAccount);
  auto* detailRow = new QWidget;
  auto* detailLayout = new QHBoxLayout(detailRow);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  detailLayout->addWidget(MakeDetailCombo(), 1);
  detailLayout->addWidget(m_currentLookup);
  auto* payment = new QGroupBox(QStringLiteral("支付帐户"));
  auto* paymentForm = new QFormLayout(payment);
  ui::AddFieldRow(paymentForm, QStringLiteral("一级科目："), m_accountCombo);
  ui::AddFieldRow(paymentForm, QStringLiteral("明细科目："), detailRow);
  layout->addWidget(payment);

  auto* form = ui::AddForm(layout);
  ui::AddFieldRow(form, QStringLiteral("发生金额："), MakeAmountEdit());
  MakeHandlerList();
  m_handlerLookup = MakeHandlerLookup("请选择负责经手该税费支出的员工或部门机构");
  ui::AddFieldRow(form, QStringLiteral("经手负责："), LookupRow(m_handlerList, m_handlerLookup));

  AddGenerateRow(layout);
}

bool CTaxExpenseVoucherDlg::OnInitDialog() {
  m_currentLookup->setEnabled(false);
  return true;
}

VoucherDraft CTaxExpenseVoucherDlg::MakeVoucher() {
  return MakeTaxExpenseVoucher({.expensePosition = m_expenseCombo->currentIndex(),
                                .expenseDetail = SelectedItem(m_expenseDetail),
                                .paymentPosition = AccountPosition(),
                                .paymentDetail = Detail(),
                                .handler = Handler(),
                                .amount = Amount()},
                               Maker());
}

// Taxes are never paid against a current account: the payment account loses its selection.
// The lookup of the current account goes with it, so that no member or partner can be chosen
// for a payment account that is not there.
void CTaxExpenseVoucherDlg::RefuseTaxOnCurrentAccount() {
  m_currentLookup->setEnabled(false);
  ui::MessageBox(this, QString::fromUtf8(kTaxOnCurrentAccountText));
  m_accountCombo->setCurrentIndex(-1);
}

void CTaxExpenseVoucherDlg::OnSelchangeExpenseAccount() {
  m_expenseDetail->clear();
  if (TaxOnCurrentAccount(m_expenseCombo->currentIndex(), AccountPosition())) {
    RefuseTaxOnCurrentAccount();
    m_detailCombo->clear();
    m_handlerLookup->setEnabled(true);
    return;
  }
  const int ledger = ExpenseLedgerAt(m_expenseCombo->currentIndex());
  if (ledger == 0) return;
  std::vector<clientnet::_SUBACCOUNT_ITEM> accounts;
  clientnet::RequestSubAccList(NetPara(), kCurrentYear, ledger, &accounts);
  for (const clientnet::_SUBACCOUNT_ITEM& a : accounts) {
    if (!OffersExpenseSubAccount(ledger, a.AccountId)) continue;
    m_expenseDetail->addItem(QString::fromStdString(a.AccountName), QVariant::fromValue<qint64>(a.AccountId));
  }
  m_expenseDetail->setCurrentIndex(-1);
}

void CTaxExpenseVoucherDlg::OnSelchangeAccount() {
  m_detailCombo->clear();
  m_handlerLookup->setEnabled(true);
  const int position = AccountPosition();
  if (TaxOnCurrentAccount(m_expenseCombo->currentIndex(), position)) {
    RefuseTaxOnCurrentAccount();
    return;
  }
  if (IsCurrentAccountPosition(position)) {
    m_currentLookup->setEnabled(true);
    return;
  }
  if (position < 0) return;
  CVoucherDlg::OnSelchangeAccount();
  m_currentLookup->setEnabled(false);
}

void CTaxExpenseVoucherDlg::OnLookupCurrentAccount() {
  std::uint8_t kind = 0, style = 0;
  int id = 0;
  std::string name;
  selectlib::CSelectMbBrRecDialog select(this, "请选择往来科目明细帐户", NetPara(), kCurrentYear, selectlib::SEL_ITEMS);
  if (select.DoSelect(kind, id, name, style) != 1) return;
  SetOnlyItem(m_detailCombo, QString::fromStdString(name), KindAndId(kind, id));
  if (kind == KIND_MEMBER) {
    m_handlerList->SetRow(QString::fromStdString(name), id, MemberImage(style), style);
    m_handlerLookup->setEnabled(false);
  } else if (kind == KIND_PARTNER) {
    m_handlerLookup->setEnabled(true);
  }
}

}  // namespace velk::finance
