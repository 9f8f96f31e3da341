// See lookup_voucher_dlg.h.
#include "finance/vouchers/lookup_voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "clientnet/ui/program_context.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/kind_and_id.h"
#include "platform/ui/dialog_builders.h"
#include "selectlib/lindqor.h"

namespace velk::finance {
namespace {

// The texts keep table order, so a combo index is the same index CurrentChoice and
// MakeLookupVoucher use in entry.accounts.
QStringList ChoiceTexts(const std::vector<AccountChoice>& accounts) {
  QStringList texts;
  for (const AccountChoice& a : accounts) texts << QString::fromUtf8(a.text);
  return texts;
}

// The explanation at the top, with an information icon where the dialog has one.
QWidget* NoteRow(const char* note, bool icon) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  // Zero margins keep the note aligned with the form rows below it.
  layout->setContentsMargins(0, 0, 0, 0);
  if (icon) {
    auto* picture = new QLabel;
    picture->setPixmap(row->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    layout->addWidget(picture, 0, Qt::AlignTop);
  }
  // Stretch factor 1 gives the note all width the icon does not take.
  layout->addWidget(ui::MakeNote(QString::fromUtf8(note)), 1);
  return row;
}

}  // namespace

CLookupVoucherDlg::CLookupVoucherDlg(QWidget* parent, VoucherLines* lines, const LookupVoucherKind& entry)
    : CVoucherDlg(parent, lines), m_entry(entry) {
  setWindowTitle(QString::fromUtf8(VoucherCaption(entry.commandId)));
  auto* layout = new QVBoxLayout(this);
  if (entry.note != nullptr) layout->addWidget(NoteRow(entry.note, entry.noteIcon));

  auto* top = ui::AddForm(layout);
  QPushButton* partyLookup = nullptr;
  // A partner dialog uses the default partner images and the base class's lookup; a counterpart
  // dialog needs the four counterpart icons and its own button handler, which writes the row
  // itself.
  if (entry.party == PartyKind::Partner) {
    MakePartnerList();
    partyLookup = MakePartnerLookup(entry.partySelectionTitle);
  } else {
    MakePartnerList(CounterpartImages());
    partyLookup = ui::MakeButton(IDC_PARTNER_LOOKUP, kLookupText);
    connect(partyLookup, &QPushButton::clicked, this, &CLookupVoucherDlg::OnLookupCounterpart);
  }
  ui::AddFieldRow(top, QString::fromUtf8(entry.partyLabel), LookupRow(m_partnerList, partyLookup));
  ui::AddFieldRow(top, QString::fromUtf8(entry.amountLabel), MakeAmountEdit());

  layout->addWidget(AccountGroup(QString::fromUtf8(entry.accountGroup), MakeAccountCombo(ChoiceTexts(entry.accounts)),
                                 MakeDetailCombo()));

  // The handler row exists only when the entry has one; an Inert entry passes a null selection
  // title.
  if (entry.handler != HandlerMode::None) {
    auto* bottom = ui::AddForm(layout);
    MakeHandlerList();
    const char* title = entry.handler == HandlerMode::Lookup ? entry.handlerSelectionTitle : nullptr;
    ui::AddFieldRow(bottom, QStringLiteral("经手负责："), LookupRow(m_handlerList, MakeHandlerLookup(title)));
  }

  AddGenerateRow(layout);
}

// The member style is read from the list row rather than the images, so a style without an icon
// still reaches the voucher line.
VoucherDraft CLookupVoucherDlg::MakeVoucher() {
  return MakeLookupVoucher(m_entry,
                           {.party = RowItem(m_partnerList),
                            .partyStyle = m_partnerList->RowStyle(),
                            .accountPosition = AccountPosition(),
                            .detail = Detail(),
                            .handler = Handler(),
                            .amount = Amount()},
                           Maker());
}

// Returns nullptr while no position is selected (-1) or the index is outside the table; both
// callers check for it.
const AccountChoice* CLookupVoucherDlg::CurrentChoice() const {
  const int position = AccountPosition();
  if (position < 0 || position >= static_cast<int>(m_entry.accounts.size())) return nullptr;
  return &m_entry.accounts[static_cast<std::size_t>(position)];
}

void CLookupVoucherDlg::OnSelchangeAccount() {
  const AccountChoice* choice = CurrentChoice();
  if (choice == nullptr) return;
  switch (choice->detail) {
    // Sub-accounts come from the ledger's request, with nothing selected.
    case DetailSource::SubAccounts: FillSubAccounts(m_detailCombo, choice->ledger.id); break;
    case DetailSource::PartnerRow:
      // Cleared first so that without a partner row the combo stays empty and the no-detail check
      // refuses.
      m_detailCombo->clear();
      if (m_partnerList->HasRow()) SetOnlyItem(m_detailCombo, m_partnerList->RowText(), m_partnerList->RowData());
      break;
    case DetailSource::BadDebt:
      SetOnlyItem(m_detailCombo, QString::fromUtf8(kBadDebtText), wire::SUBACC_BAD_DEBT);
      break;
  }
}

// Keeps the detail combo following the partner only while the position shows the partner row;
// other positions keep their detail.
void CLookupVoucherDlg::PartnerChosen(const clientnet::_SAS_BSRELATIONDETAIL& relation) {
  const AccountChoice* choice = CurrentChoice();
  if (choice != nullptr && choice->detail == DetailSource::PartnerRow) {
    SetOnlyItem(m_detailCombo, QString::fromStdString(relation.Name), relation.Id);
  }
}

void CLookupVoucherDlg::OnLookupCounterpart() {
  std::uint8_t kind = 0, style = 0;
  int id = 0;
  std::string name;
  selectlib::CSelectMbBrRecDialog select(this, m_entry.partySelectionTitle, NetPara(), kCurrentYear,
                                         selectlib::SEL_ITEMS);
  // Any result other than 1 leaves the current row untouched.
  if (select.DoSelect(kind, id, name, style) != 1) return;
  // Member styles 32, 33, 34 map to icons 0, 1, 2; a partner gets icon 3. Only a member keeps its
  // style; a partner row stores 0.
  const int image = kind == KIND_MEMBER ? MemberImage(style) : kPartnerImageOfCounterpart;
  m_partnerList->SetRow(QString::fromStdString(name), KindAndId(kind, id), image, kind == KIND_MEMBER ? style : 0);
}

}  // namespace velk::finance
