// See finance_cost_voucher_dlg.h.
#include "finance/vouchers/finance_cost_voucher_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/finance_cost_voucher.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

// From top to bottom the dialog holds: a form with the category and the amount, the cash or bank
// account group, the handler row, and the generate row.
CFinanceCostVoucherDlg::CFinanceCostVoucherDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {
  setWindowTitle(QString::fromUtf8(VoucherCaption(ID_FINANCE_COST)));
  auto* layout = new QVBoxLayout(this);
  auto* form = ui::AddForm(layout);
  m_category = MakeDropDownList(IDC_FINANCE_COST_CATEGORY);
  QStringList categories;
  // The items follow FinanceCostCategories order, so m_category's currentIndex is passed unchanged
  // as categoryPosition.
  for (const FinanceCostCategory& c : FinanceCostCategories()) categories << QString::fromUtf8(c.text);
  AddComboItems(m_category, categories);
  ui::AddFieldRow(form, QStringLiteral("财务费用类别："), m_category);
  ui::AddFieldRow(form, QStringLiteral("发生金额："), MakeAmountEdit());
  layout->addWidget(AccountGroup(QStringLiteral("付款或收款帐户"), MakeAccountCombo(), MakeDetailCombo()));
  auto* handler = ui::AddForm(layout);
  MakeHandlerList({});
  // The handler list shares its row with a lookup made with kHandlerSelectionTitle.
  ui::AddFieldRow(handler, QStringLiteral("经手负责："),
                  LookupRow(m_handlerList, MakeHandlerLookup(kHandlerSelectionTitle)));

  // This dialog passes its own generate id and the cancel text "退出" rather than taking
  // AddGenerateRow's defaults.
  AddGenerateRow(layout, IDC_GENERATE_1120, QStringLiteral("退出"));
}

VoucherDraft CFinanceCostVoucherDlg::MakeVoucher() {
  // This only gathers widget state; every check is left to MakeFinanceCostVoucher, so an
  // unselected combo's -1 becomes a refusal there.
  return MakeFinanceCostVoucher({.categoryPosition = m_category->currentIndex(),
                                 .accountPosition = AccountPosition(),
                                 .detail = Detail(),
                                 .handler = Handler(),
                                 .amount = Amount()},
                                Maker());
}

}  // namespace velk::finance
