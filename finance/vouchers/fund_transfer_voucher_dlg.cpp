// See fund_transfer_voucher_dlg.h.
#include "finance/vouchers/fund_transfer_voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/fund_transfer_voucher.h"
#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {
namespace {

// An account combo and its detail: choosing cash or bank fills the detail.
QComboBox* MoneyAccountCombo(QObject* context, int id, QComboBox* detail) {
  QComboBox* account = MakeDropDownList(id);
  AddComboItems(account, {QStringLiteral("现金"), QStringLiteral("银行存款")});
  // QComboBox::activated fires only on a user's choice, not on a setCurrentIndex from code, so the
  // detail is refilled only when the user picks. Passing context ties the connection's lifetime to
  // the dialog.
  QObject::connect(account, &QComboBox::activated, context, [account, detail] {
    // An index outside cash or bank leaves the detail combo untouched.
    if (const std::optional<LedgerRef> ledger = MoneyLedgerAt(account->currentIndex())) {
      FillSubAccounts(detail, ledger->id);
    }
  });
  return account;
}

}  // namespace

CFundTransferVoucherDlg::CFundTransferVoucherDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {
  setWindowTitle(QString::fromUtf8(VoucherCaption(ID_FUND_TRANSFER)));
  auto* layout = new QVBoxLayout(this);
  auto* form = ui::AddForm(layout);
  ui::AddFieldRow(form, QStringLiteral("发生金额："), MakeAmountEdit());
  // The typing limit is applied right after MakeAmountEdit and uses m_amountEdit, so the limit
  // depends on that call having run first.
  m_amountEdit->SetTypingLimit(kFundTransferAmountChars);
  MakeHandlerList();
  ui::AddFieldRow(form, QStringLiteral("经手负责："),
                  LookupRow(m_handlerList, MakeHandlerLookup(kHandlerSelectionTitle)));

  // Each detail combo is made before its account combo, because the account's handler captures the
  // detail pointer.
  m_payingDetail = MakeDropDownList(IDC_PAYING_DETAIL);
  m_payingAccount = MoneyAccountCombo(this, IDC_PAYING_ACCOUNT, m_payingDetail);
  m_receivingDetail = MakeDropDownList(IDC_RECEIVING_DETAIL);
  m_receivingAccount = MoneyAccountCombo(this, IDC_RECEIVING_ACCOUNT, m_receivingDetail);
  // The paying and receiving groups sit side by side in one row under the amount form.
  auto* accounts = new QHBoxLayout;
  accounts->addWidget(AccountGroup(QStringLiteral("付款帐户"), m_payingAccount, m_payingDetail));
  accounts->addWidget(AccountGroup(QStringLiteral("收款帐户"), m_receivingAccount, m_receivingDetail));
  layout->addLayout(accounts);

  AddGenerateRow(layout);
}

VoucherDraft CFundTransferVoucherDlg::MakeVoucher() {
  // Both account indexes and their selected details are passed raw; the same-account test and
  // every other check run in MakeFundTransferVoucher.
  return MakeFundTransferVoucher({.amount = Amount(),
                                  .handler = Handler(),
                                  .payingPosition = m_payingAccount->currentIndex(),
                                  .payingDetail = SelectedItem(m_payingDetail),
                                  .receivingPosition = m_receivingAccount->currentIndex(),
                                  .receivingDetail = SelectedItem(m_receivingDetail)},
                                 Maker());
}

}  // namespace velk::finance
