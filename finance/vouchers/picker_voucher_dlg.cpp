// See picker_voucher_dlg.h.
#include "finance/vouchers/picker_voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "clientnet/ui/money_edit.h"
#include "finance/shell/voucher_commands.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"

namespace velk::finance {
namespace {

using ui::Q;

// The form layout is built on the group box, and the box is added to the outer layout; the caller
// adds its rows to the returned form.
QFormLayout* AddGroup(QBoxLayout* layout, const char* title) {
  auto* group = new QGroupBox(Q(title));
  layout->addWidget(group);
  return new QFormLayout(group);
}

}  // namespace

CPickerVoucherDlg::CPickerVoucherDlg(QWidget* parent, VoucherLines* lines, const PickerVoucherKind& kind)
    : CPickerShapeDlg(parent, lines), m_kind(kind) {
  setWindowTitle(Q(VoucherCaption(kind.commandId)));
  auto* layout = new QVBoxLayout(this);
  if (kind.note != nullptr) layout->addWidget(ui::MakeNote(Q(kind.note)));

  QFormLayout* party = AddGroup(layout, kind.partyGroup);
  ui::AddFieldRow(party, Q(kind.partyLabel), MakePartyPicker(kind.partyIdType, kind.pickerTitle));
  // The balance edit exists only for entries with a balance label. Otherwise m_balanceEdit stays
  // nullptr, which OnPartnerChanged checks.
  if (kind.balanceLabel != nullptr) ui::AddFieldRow(party, Q(kind.balanceLabel), MakeBalanceEdit());
  // Only entries with a category id get the combo. MakeVoucher checks m_categoryCombo for null,
  // but RefreshDetailCombo does not; it is reached only from category changes and counterpart
  // entries, and every counterpart entry in the table has a category id.
  if (kind.categoryId != 0) {
    m_categoryCombo = MakeDropDownList(kind.categoryId);
    QStringList items;
    for (const char* c : kind.categories) items << Q(c);
    AddComboItems(m_categoryCombo, items);
    ui::AddFieldRow(party, Q(kind.categoryLabel), m_categoryCombo);
    connect(m_categoryCombo, &QComboBox::activated, this, [this] { RefreshDetailCombo(); });
  }
  // This row and the one in the settle group are exclusive, so exactly one amount edit is made.
  if (kind.amountInPartyGroup) ui::AddFieldRow(party, Q(kind.amountLabel), MakeMoneyAmountEdit());

  QFormLayout* settle = AddGroup(layout, kind.settleGroup);
  m_modeCombo = MakeDropDownList(IDC_REPAY_MODE);
  AddComboItems(m_modeCombo, {Q(kind.modes[0]), Q(kind.modes[1]), Q(kind.modes[2])});
  ui::AddFieldRow(settle, Q(kind.modeLabel), m_modeCombo);
  m_ledgerName = ui::MakeReadOnlyEdit(IDC_LEDGER_NAME);
  ui::AddFieldRow(settle, QStringLiteral("核算一级科目："), m_ledgerName);
  m_settleDetail = MakeDropDownList(IDC_SETTLE_DETAIL);
  ui::AddFieldRow(settle, QStringLiteral("核算明细科目："), m_settleDetail);
  if (!kind.amountInPartyGroup) ui::AddFieldRow(settle, Q(kind.amountLabel), MakeMoneyAmountEdit());
  if (kind.hasHandler) ui::AddFieldRow(settle, QStringLiteral("核算经手负责："), MakeHandlerPicker());
  // Counterpart entries send a mode change through RefreshDetailCombo, so the member-category
  // check runs on mode changes too; all other entries go to OnSelchangeRepayMode.
  connect(m_modeCombo, &QComboBox::activated, this, [this] {
    if (m_kind.third == ThirdWay::Counterpart) {
      RefreshDetailCombo();
    } else {
      OnSelchangeRepayMode();
    }
  });

  AddGenerateRow(layout);
  resize(460, sizeHint().height());
}

// Gives -1 while the combo has no current item, and the handlers below treat that as no mode.
int CPickerVoucherDlg::Mode() const { return m_modeCombo->currentIndex(); }

// The handler is preset first, then the balance is read on the main ledger with the credit side
// shown positive, and the detail combo comes last. A transfer entry refills the detail only while
// its third mode is showing, so a cash or bank sub-account list is left as it is.
void CPickerVoucherDlg::OnPartnerChanged() {
  if (m_kind.hasHandler) PresetHandlerInCharge();
  if (m_balanceEdit != nullptr) ShowPartyBalance(m_balanceEdit, m_kind.mainLedger.id, /*creditSide=*/true);
  if (m_kind.third == ThirdWay::Counterpart) {
    RefreshDetailCombo();
  } else if (m_kind.third == ThirdWay::Transfer && Mode() == kThirdMode) {
    PutPartyIntoDetail();
  }
}

void CPickerVoucherDlg::OnSelchangeRepayMode() {
  const int mode = Mode();
  // With no mode chosen, the ledger name and detail combo keep what they hold.
  if (mode < 0) return;
  // Clearing first means the previous mode's entries never remain.
  m_settleDetail->clear();
  m_ledgerName->setText(Q(ModeLedgerText(m_kind, mode)));
  if (const std::optional<LedgerRef> money = MoneyLedgerAt(mode)) {
    FillSubAccounts(m_settleDetail, money->id);
    m_settleDetail->setEnabled(true);
  } else if (m_kind.third == ThirdWay::Transfer) {
    PutPartyIntoDetail();
  } else {
    // In a write-off the combo is left empty and disabled; MakePickerVoucher skips the detail
    // check for it.
    m_settleDetail->setEnabled(false);
  }
}

// The partner alone in the detail combo, selected (nothing without one).
void CPickerVoucherDlg::PutPartyIntoDetail() {
  // With no party the combo stays empty, and Generate then stops at the party check.
  m_settleDetail->clear();
  if (const std::optional<PickedParty> party = Party()) {
    SetOnlyItem(m_settleDetail, QString::fromStdString(party->name), party->id);
  }
}

void CPickerVoucherDlg::RefreshDetailCombo() {
  const std::optional<PickedParty> party = Party();
  // The category correction runs even when no mode is chosen, before the early return below.
  if (const std::optional<int> category =
          CategoryForParty(m_kind, party ? &*party : nullptr, m_categoryCombo->currentIndex())) {
    ui::MessageBox(this, Q(kMemberCategoryText));
    m_categoryCombo->setCurrentIndex(*category);
  }
  const int mode = Mode();
  if (mode < 0) return;
  // Unlike OnSelchangeRepayMode, this path never changes the combo's enabled state.
  m_settleDetail->clear();
  m_ledgerName->setText(Q(ModeLedgerText(m_kind, mode)));
  if (const std::optional<LedgerRef> money = MoneyLedgerAt(mode)) {
    FillSubAccounts(m_settleDetail, money->id);
  } else {
    // An empty picker gives one empty entry: Generate stops at the party first.
    SetOnlyItem(m_settleDetail, QString::fromStdString(m_partyPicker->GetIdName()), m_partyPicker->GetId());
  }
}

// MakeVoucher only reads the controls; every check is left to MakePickerVoucher. Without a
// category combo, category stays -1, which is harmless because the category check applies only to
// entries with a category id.
VoucherDraft CPickerVoucherDlg::MakeVoucher() {
  PickerInputs in;
  in.party = Party();
  if (m_categoryCombo != nullptr) {
    in.category = m_categoryCombo->currentIndex();
    in.categoryText = m_categoryCombo->currentText().toStdString();
  }
  in.mode = Mode();
  in.detail = SelectedItem(m_settleDetail);
  in.handler = PickedHandler();
  in.amount = MoneyAmount();
  in.balance = Balance();
  return MakePickerVoucher(m_kind, in, Maker());
}

}  // namespace velk::finance
