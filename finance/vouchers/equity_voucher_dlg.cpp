// See equity_voucher_dlg.h.
#include "finance/vouchers/equity_voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "clientnet/ui/money_edit.h"
#include "finance/shell/voucher_commands.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

// The entry is kept by const reference in m_entry, so it must outlive the dialog; the two
// subclasses pass the tables kCapitalChangeVoucher and kProfitDistVoucher.
CEquityVoucherDlg::CEquityVoucherDlg(QWidget* parent, VoucherLines* lines, const EquityVoucherKind& entry)
    : CVoucherDlg(parent, lines), m_entry(entry) {
  setWindowTitle(QString::fromUtf8(VoucherCaption(entry.commandId)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ui::MakeNote(QString::fromUtf8(entry.note)));

  // The group caption depends on whether the entry has kinds: it uses kindGroup when it does and
  // moneyGroup when it has none.
  auto* group = new QGroupBox(QString::fromUtf8(entry.kinds.empty() ? entry.moneyGroup : entry.kindGroup));
  auto* form = new QFormLayout(group);
  // When the entry has no kinds, no kind combo is made and m_kind stays null, which MakeVoucher
  // later turns into kind position -1.
  if (!entry.kinds.empty()) {
    m_kind = MakeDropDownList(IDC_EQUITY_KIND);
    QStringList kinds;
    // The combo items follow the order of entry.kinds, so the combo's currentIndex is directly a
    // position in entry.kinds.
    for (const EquityKind& k : entry.kinds) kinds << QString::fromUtf8(k.text);
    AddComboItems(m_kind, kinds);
    ui::AddFieldRow(form, QStringLiteral("变动类别："), m_kind);
  }
  m_money = ui::WithId(new clientui::CMoneyEdit, IDC_AMOUNT);
  ui::AddFieldRow(form, QString::fromUtf8(entry.amountLabel), m_money);
  layout->addWidget(group);

  layout->addWidget(AccountGroup(QString::fromUtf8(entry.accountGroup), MakeAccountCombo(), MakeDetailCombo()));

  AddGenerateRow(layout);
}

bool CEquityVoucherDlg::OnInitDialog() {
  m_money->SetCtrlPara(13, 2);
  return true;
}

VoucherDraft CEquityVoucherDlg::MakeVoucher() {
  // The amount is read from the money edit's m_dValue. All checks and the lines themselves come
  // from MakeEquityVoucher together with the table entry.
  return MakeEquityVoucher(m_entry,
                           {.kindPosition = m_kind ? m_kind->currentIndex() : -1,
                            .accountPosition = AccountPosition(),
                            .detail = Detail(),
                            .amount = m_money->m_dValue},
                           Maker());
}

}  // namespace velk::finance
