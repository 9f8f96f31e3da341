// See voucher_dlg.h.
#include "finance/vouchers/voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "clientnet/account_requests.h"
#include "clientnet/figure_format.h"
#include "clientnet/money_text.h"
#include "clientnet/ui/program_context.h"
#include "finance/vouchers/money_ledgers.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

// Only stores the caller's vector pointer, which the dialog does not own. It must stay valid until
// Generate writes the lines through it. The controls are made later, by the derived dialog's
// constructor through the Make functions.
CVoucherDlg::CVoucherDlg(QWidget* parent, VoucherLines* lines) : ui::CDialog(parent), m_pLines(lines) {}

void CVoucherDlg::OnGenerateVoucher() {
  // Every kind reads a text it cannot read as 0; its zero check would then say the amount is
  // zero, which is not what is wrong with "1,000" nor with fourteen digits.
  if (m_amountEdit != nullptr) {
    // A non-null result is the message to show. When it is null, the text is readable and the
    // kind's own checks decide.
    if (const char* unread = clientnet::TypedAmountRefusal(ui::TextOf(m_amountEdit))) {
      ui::MessageBox(this, QString::fromUtf8(unread), ui::kDefaultCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
    }
  }
  // MakeVoucher runs only after the amount text has passed, so Amount() inside it never hides an
  // unreadable text behind 0.
  VoucherDraft draft = MakeVoucher();
  if (draft.Refused()) {
    // The Yes/No answer is not read. Either button ends here, with the vector untouched.
    const unsigned buttons = draft.askYesNo ? ui::MB_YESNO : ui::MB_OK;
    ui::MessageBox(this, QString::fromStdString(draft.refusal), ui::kDefaultCaption, buttons | ui::MB_ICONINFORMATION);
    return;
  }
  *m_pLines = std::move(draft.lines);
  OnOK();
}

// Read on each call from the session's network parameters, the user name and the financial date,
// so each draft gets the values current at Generate.
VoucherMaker CVoucherDlg::Maker() {
  const clientnet::_NETSERVICE_PARA& para = NetPara();
  return {.MemberId = para.MemberId, .MemberStyle = para.MemberStyle, .Name = UserName(), .ServiceDate = FinDate()};
}

CLookupList* CVoucherDlg::MakePartnerList(std::vector<QIcon> images) {
  // Kept in m_partnerList, which OnLookupPartner writes and Partner() reads. Calling this again
  // replaces the pointer.
  m_partnerList = new CLookupList(IDC_PARTNER_LIST, std::move(images));
  return m_partnerList;
}

QPushButton* CVoucherDlg::MakePartnerLookup(const char* selectionTitle) {
  QPushButton* button = ui::MakeButton(IDC_PARTNER_LOOKUP, kLookupText);
  // The lambda keeps the title pointer itself, so the string must outlive the button. String
  // literals do.
  connect(button, &QPushButton::clicked, this, [this, selectionTitle] { OnLookupPartner(selectionTitle); });
  return button;
}

CAmountTextEdit* CVoucherDlg::MakeAmountEdit() {
  m_amountEdit = new CAmountTextEdit(IDC_AMOUNT);
  // The amount is reformatted when the field loses focus, not on every keystroke.
  connect(m_amountEdit, &CAmountTextEdit::KillFocus, this, &CVoucherDlg::OnKillfocusAmount);
  return m_amountEdit;
}

QComboBox* CVoucherDlg::MakeAccountCombo(const QStringList& items) {
  m_accountCombo = MakeDropDownList(IDC_ACCOUNT);
  AddComboItems(m_accountCombo, items);
  // activated fires only on a user choice, so the setCurrentIndex(-1) in AddComboItems does not
  // refill the detail combo. The call goes through the virtual, so dialogs with more positions use
  // their override.
  connect(m_accountCombo, &QComboBox::activated, this, [this] { OnSelchangeAccount(); });
  return m_accountCombo;
}

QComboBox* CVoucherDlg::MakeDetailCombo() {
  m_detailCombo = MakeDropDownList(IDC_DETAIL);
  return m_detailCombo;
}

CLookupList* CVoucherDlg::MakeHandlerList(std::vector<QIcon> images) {
  m_handlerList = new CLookupList(IDC_HANDLER_LIST, std::move(images));
  return m_handlerList;
}

QPushButton* CVoucherDlg::MakeHandlerLookup(const char* selectionTitle) {
  QPushButton* button = ui::MakeButton(IDC_HANDLER_LOOKUP, kLookupText);
  // Without a title the button stays unconnected, so pressing it does nothing.
  if (selectionTitle != nullptr) {
    connect(button, &QPushButton::clicked, this, [this, selectionTitle] { OnLookupHandler(selectionTitle); });
  }
  return button;
}

QPushButton* CVoucherDlg::MakeGenerateButton(int id) {
  QPushButton* button = ui::MakeButton(id, kGenerateText);
  connect(button, &QPushButton::clicked, this, &CVoucherDlg::OnGenerateVoucher);
  return button;
}

void CVoucherDlg::AddGenerateRow(QBoxLayout* layout, int generateId, const QString& cancelText) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(MakeGenerateButton(generateId));
  ui::AddButton(buttons, ui::IDCANCEL, cancelText);
  layout->addLayout(buttons);
}

double CVoucherDlg::Amount() const {
  // Both a missing field and an unreadable text give 0.
  return m_amountEdit ? clientnet::ReadMoney(ui::TextOf(m_amountEdit)).value_or(0) : 0;
}

void CVoucherDlg::OnKillfocusAmount() {
  // A text that is no amount stays as typed: Generate refuses it as such.
  if (const std::optional<double> amount = clientnet::ReadMoney(ui::TextOf(m_amountEdit)))
    m_amountEdit->setText(QString::fromStdString(clientnet::MoneyText(*amount)));
}

void CVoucherDlg::OnSelchangeAccount() {
  // With no selection the position is -1. Whenever MoneyLedgerAt gives no ledger, the detail combo
  // keeps what it holds.
  const std::optional<LedgerRef> ledger = MoneyLedgerAt(AccountPosition());
  if (!ledger) return;
  FillSubAccounts(m_detailCombo, ledger->id);
}

void CVoucherDlg::OnLookupPartner(const char* selectionTitle) {
  clientnet::_SAS_BSRELATIONDETAIL relation;
  selectlib::CSelectBsRlRecDialog select(this, selectionTitle, NetPara(), kCurrentYear, selectlib::SEL_ITEMS);
  // Any result other than 1 leaves both lists as they were.
  if (select.DoSelect(relation) != 1) return;
  m_partnerList->SetRow(QString::fromStdString(relation.Name), relation.Id, 0);
  PartnerChosen(relation);
  if (m_handlerList == nullptr) return;
  // The list is emptied before the new relation's member in charge is set, so a member picked for
  // the previous partner never stays.
  m_handlerList->Empty();
  // A ChargeId of 0 means nobody is in charge, so the list is left empty.
  if (relation.ChargeId != 0) {
    m_handlerList->SetRow(QString::fromStdString(relation.ChargeName), relation.ChargeId,
                          MemberImage(relation.ChargeStyle), relation.ChargeStyle);
  }
}

void CVoucherDlg::OnLookupHandler(const char* selectionTitle) {
  selectlib::_SAS_MEMBERREC member;
  selectlib::CSelectMembRecDialog select(this, selectionTitle, NetPara(), kCurrentYear, selectlib::SEL_ITEMS);
  if (select.DoSelect(member) != 1) return;
  // A new choice replaces the list's row.
  m_handlerList->SetRow(QString::fromStdString(member.Name), member.Id, MemberImage(member.Style), member.Style);
}

std::optional<ChosenItem> CVoucherDlg::Partner() const { return RowItem(m_partnerList); }

std::optional<ChosenMember> CVoucherDlg::Handler() const { return RowMember(m_handlerList); }

std::optional<ChosenItem> CVoucherDlg::Detail() const { return SelectedItem(m_detailCombo); }

// Returns -1 without a combo, the same value a combo with no selection reports.
int CVoucherDlg::AccountPosition() const { return m_accountCombo ? m_accountCombo->currentIndex() : -1; }

void FillSubAccounts(QComboBox* combo, int ledger) {
  combo->clear();
  std::vector<clientnet::_SUBACCOUNT_ITEM> accounts;
  // The request's status is not checked. On failure the vector stays empty and the combo gets no
  // items.
  clientnet::RequestSubAccList(NetPara(), kCurrentYear, ledger, &accounts);
  for (const clientnet::_SUBACCOUNT_ITEM& a : accounts) {
    combo->addItem(QString::fromStdString(a.AccountName), QVariant::fromValue<qint64>(a.AccountId));
  }
  // Left without a selection, so Detail() gives none until the user picks a sub-account.
  combo->setCurrentIndex(-1);
}

void SetOnlyItem(QComboBox* combo, const QString& text, qint64 data) {
  combo->clear();
  combo->addItem(text, QVariant::fromValue<qint64>(data));
  // Unlike the fill helpers, this one selects its item, so SelectedItem returns it at once.
  combo->setCurrentIndex(0);
}

void AddComboItems(QComboBox* combo, const QStringList& items) {
  combo->addItems(items);
  combo->setCurrentIndex(-1);
}

std::optional<ChosenItem> SelectedItem(const QComboBox* combo) {
  // Returns none both for a missing combo and for index -1.
  if (combo == nullptr || combo->currentIndex() < 0) return std::nullopt;
  // The item data holds the id stored when the item was added, for example a sub-account's
  // AccountId from FillSubAccounts.
  return ChosenItem{combo->currentData().toLongLong(), combo->currentText().toStdString()};
}

std::optional<ChosenItem> RowItem(const CLookupList* list) {
  if (list == nullptr || !list->HasRow()) return std::nullopt;
  return ChosenItem{list->RowData(), list->RowText().toStdString()};
}

std::optional<ChosenMember> RowMember(const CLookupList* list) {
  if (list == nullptr || !list->HasRow()) return std::nullopt;
  // RowData is narrowed to int for the member id.
  return ChosenMember{static_cast<int>(list->RowData()), list->RowText().toStdString(), list->RowStyle()};
}

QWidget* LookupRow(CLookupList* list, QPushButton* lookup) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  // Zero margins keep the row aligned with the single-widget rows of the form.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list, 1);
  // The list takes the stretch and the button stays at 32 pixels.
  lookup->setFixedWidth(32);
  layout->addWidget(lookup);
  return row;
}

QGroupBox* AccountGroup(const QString& title, QComboBox* account, QComboBox* detail) {
  auto* group = new QGroupBox(title);
  auto* form = new QFormLayout(group);
  ui::AddFieldRow(form, QStringLiteral("一级科目："), account);
  ui::AddFieldRow(form, QStringLiteral("明细科目："), detail);
  return group;
}

QComboBox* MakeDropDownList(int id) {
  auto* combo = ui::WithId(new QComboBox, id);
  // Not editable, so the user can only choose among the items added.
  combo->setEditable(false);
  combo->setMinimumWidth(160);
  return combo;
}

}  // namespace velk::finance
