// See holding_voucher_dlg.h.
#include "finance/vouchers/holding_voucher_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/account_requests.h"
#include "clientnet/price_and_money.h"
#include "clientnet/ui/amount_edit.h"
#include "clientnet/ui/money_edit.h"
#include "clientnet/ui/program_context.h"
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/voucher_dlg.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/select_id_ctrl.h"
#include "selectlib/select_mode.h"

namespace velk::finance {
namespace {

using holding::Role;

// List kind for LoadItems. With owner 0 it asks for the whole chart, which OnInitDialog does once
// for kinds that list items at start. kListHoldings is used on each owner choice, with that
// owner's id and style.
constexpr int kListItems = 0;     // 50161/50162: the items of the chart
constexpr int kListHoldings = 1;  // 50161/50162: the holdings of one owner
// Digit limits passed to SetCtrlPara in OnInitDialog: each money edit takes 13 digits with 2
// decimals, and each quantity edit takes 8 digits.
constexpr unsigned char kMoneyDigits = 13;
constexpr unsigned char kMoneyDecimals = 2;
constexpr unsigned char kQuantityDigits = 8;

using ui::Q;

// The picker carries its control id so lookups by the kind's field ids find it. Its prompt and id
// type are set later, in OnInitDialog, not here.
selectlib::CSelectIdCtrl* MakePicker(int id) {
  auto* picker = ui::WithId(new selectlib::CSelectIdCtrl, id);
  picker->setMinimumWidth(240);
  return picker;
}

clientui::CMoneyEdit* MakeMoneyEdit(int id) { return ui::WithId(new clientui::CMoneyEdit, id); }
// Quantities are right-aligned here; the digit limit is set later, in OnInitDialog.
clientui::CAmountEdit* MakeQuantityEdit(int id) {
  auto* edit = ui::WithId(new clientui::CAmountEdit, id);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

QComboBox* MakeWideDropDownList(int id) {
  QComboBox* combo = MakeDropDownList(id);
  combo->setMinimumWidth(200);
  return combo;
}

// Reads a picker into the form the checks take. A picker this kind lacks (null) gives a
// value-initialized PickedId, so Input needs no per-kind branches.
holding::PickedId Picked(const selectlib::CSelectIdCtrl* picker) {
  if (picker == nullptr) return {};
  return {.chosen = picker->HasSelectedId() != 0,
          .id = picker->GetId(),
          .style = picker->GetIdStyle(),
          .name = picker->GetIdName()};
}

// Reads a combo's selection. An absent combo, or one without a selection (index -1, as
// FillItemCombo leaves it), gives the default ComboPick. The id is the item data stored when
// filling, so it is the item id, not the row number.
holding::ComboPick Pick(const QComboBox* combo) {
  if (combo == nullptr || combo->currentIndex() < 0) return {};
  return {
      .index = combo->currentIndex(), .id = combo->currentData().toInt(), .text = combo->currentText().toStdString()};
}

}  // namespace

// Builds every widget from the kind. The settlement group exists only for kinds with a settlement,
// so m_counterparty, m_method, m_settleLedger and m_settleAccount stay null otherwise. Control
// parameters are set afterwards, in OnInitDialog.
CHoldingVoucherDlg::CHoldingVoucherDlg(QWidget* pParent, VoucherLines* pLines, const holding::HoldingVoucherKind& kind)
    : ui::CDialog(pParent), m_pLines(pLines), m_kind(kind) {
  setWindowTitle(Q(VoucherCaption(kind.commandId)));
  auto* root = new QVBoxLayout(this);
  BuildInfoGroup(root);
  if (m_kind.settlement != holding::Settlement::None) BuildSettleGroup(root);
  ui::AddButtonRow(root, {{holding::IDC_GENERATE, QStringLiteral("生成凭证")}, {ui::IDCANCEL, QStringLiteral("取消")}});
  connect(GetDlgItem<QPushButton>(holding::IDC_GENERATE), &QPushButton::clicked, this,
          &CHoldingVoucherDlg::OnGenerateVoucher);
}

// Adds one form row per field, in the kind's order, and keeps each role's widget in its member.
// Later code tests those members for null to learn which fields this kind has. The current
// quantity and value are disabled because they only show the chosen holding.
void CHoldingVoucherDlg::BuildInfoGroup(QVBoxLayout* root) {
  auto* group = new QGroupBox(Q(m_kind.groupTitle));
  auto* form = new QFormLayout(group);
  for (const holding::FieldDef& f : m_kind.fields) {
    QWidget* field = nullptr;
    switch (f.role) {
      case Role::Owner: field = m_owner = MakePicker(f.id); break;
      case Role::Receiver: field = m_receiver = MakePicker(f.id); break;
      case Role::Item: field = m_item = MakeWideDropDownList(f.id); break;
      case Role::CurrentQuantity:
        field = m_currentQuantity = MakeQuantityEdit(f.id);
        m_currentQuantity->setEnabled(false);
        break;
      case Role::CurrentValue:
        field = m_currentValue = MakeMoneyEdit(f.id);
        m_currentValue->setEnabled(false);
        break;
      case Role::Quantity: field = m_quantity = MakeQuantityEdit(f.id); break;
      case Role::UnitPrice: field = m_unitPrice = MakeMoneyEdit(f.id); break;
      case Role::Amount: field = m_amount = MakeMoneyEdit(f.id); break;
    }
    ui::AddFieldRow(form, Q(f.label), field);
  }
  root->addWidget(group);
  if (m_kind.note != nullptr) root->addWidget(ui::MakeNote(Q(m_kind.note)));

  // Only owner-driven kinds reload items when an owner is picked. Kinds that list the whole chart
  // at start keep that list whoever is chosen.
  if (m_owner != nullptr && m_kind.items == holding::ItemSource::ByOwner) {
    connect(m_owner, &selectlib::CSelectIdCtrl::ItemInserted, this, &CHoldingVoucherDlg::OnOwnerChanged);
  }
  // Choosing an item matters only where a current-quantity or current-value field can show its
  // holding.
  if (m_item != nullptr && (m_currentQuantity != nullptr || m_currentValue != nullptr)) {
    connect(m_item, &QComboBox::activated, this, &CHoldingVoucherDlg::OnItemChanged);
  }
  // Price and amount follow each other only in kinds that link them and have both fields. Each
  // handler also reads m_quantity.
  if (m_kind.linksUnitPrice && m_unitPrice != nullptr && m_amount != nullptr) {
    connect(m_unitPrice, &clientui::CMoneyEdit::KillFocus, this, &CHoldingVoucherDlg::OnUnitPriceKillFocus);
    connect(m_amount, &clientui::CMoneyEdit::KillFocus, this, &CHoldingVoucherDlg::OnAmountKillFocus);
  }
}

// Either a new counterparty or a method choice refills the settlement account. The method decides
// the ledger, and the "other" method uses the counterparty itself as the account.
void CHoldingVoucherDlg::BuildSettleGroup(QVBoxLayout* root) {
  auto* group = new QGroupBox(Q(m_kind.settleGroupTitle));
  auto* form = new QFormLayout(group);
  m_counterparty = MakePicker(holding::IDC_COUNTERPARTY);
  m_method = MakeWideDropDownList(holding::IDC_METHOD);
  m_settleLedger = ui::MakeReadOnlyEdit(holding::IDC_SETTLE_LEDGER);
  m_settleAccount = MakeWideDropDownList(holding::IDC_SETTLE_ACCOUNT);
  ui::AddFieldRow(form, Q(m_kind.counterpartyLabel), m_counterparty);
  ui::AddFieldRow(form, QStringLiteral("核算方式："), m_method);
  ui::AddFieldRow(form, QStringLiteral("核算一级科目："), m_settleLedger);
  ui::AddFieldRow(form, QStringLiteral("核算明细科目："), m_settleAccount);
  root->addWidget(group);
  connect(m_counterparty, &selectlib::CSelectIdCtrl::ItemInserted, this, &CHoldingVoucherDlg::FillSettleAccounts);
  connect(m_method, &QComboBox::activated, this, &CHoldingVoucherDlg::FillSettleAccounts);
}

// setUp skips null pickers, so the counterparty set-up is harmless for kinds without a settlement.
// The method combo gets the settlement's method names in order. Its index is therefore the method
// number that FillSettleAccounts and Input use, and it starts unselected.
bool CHoldingVoucherDlg::OnInitDialog() {
  const auto& para = NetPara();
  const auto setUp = [&](selectlib::CSelectIdCtrl* picker, std::uint8_t idType, const char* prompt) {
    if (picker != nullptr) picker->SetCtrlPara(idType, prompt, para, kCurrentYear, selectlib::SEL_ITEMS);
  };
  if (const holding::FieldDef* f = holding::FieldOf(m_kind, Role::Owner)) {
    setUp(m_owner, selectlib::IDTYPE_MEMBER, f->prompt);
  }
  if (const holding::FieldDef* f = holding::FieldOf(m_kind, Role::Receiver)) {
    setUp(m_receiver, selectlib::IDTYPE_MEMBER, f->prompt);
  }
  setUp(m_counterparty, selectlib::IDTYPE_BSRELATION, m_kind.counterpartyPrompt);
  for (clientui::CMoneyEdit* edit : {m_currentValue, m_unitPrice, m_amount}) {
    if (edit != nullptr) edit->SetCtrlPara(kMoneyDigits, kMoneyDecimals);
  }
  for (clientui::CAmountEdit* edit : {m_currentQuantity, m_quantity}) {
    if (edit != nullptr) edit->SetCtrlPara(kQuantityDigits);
  }
  if (m_method != nullptr) {
    for (const char* method : holding::SettlementMethods(m_kind.settlement)) m_method->addItem(Q(method));
    m_method->setCurrentIndex(-1);
  }
  // The purchase and surplus dialogs offer every item of the chart, whoever holds it; the
  // list is not kept (no holding of it is shown).
  if (m_kind.items == holding::ItemSource::AllAtStart) {
    const int style = m_kind.holding == holding::Holding::FixedAsset ? 0 : 1;
    // The returned list is not stored in m_items. For these kinds, OnItemChanged returns at its
    // index guard and Input leaves in.record unset.
    FillItemCombo(LoadItems(kListItems, 0, style));
  }
  return true;
}

// Fixed assets and deferred items come from different requests but are put into one HeldItem
// shape. Deferred items carry no quantity, so theirs is 0. The request's result is not checked:
// whatever the vector holds afterwards is listed.
std::vector<CHoldingVoucherDlg::HeldItem> CHoldingVoucherDlg::LoadItems(int listKind, int ownerId,
                                                                        int ownerStyle) const {
  std::vector<HeldItem> items;
  if (m_kind.holding == holding::Holding::FixedAsset) {
    std::vector<clientnet::_FIXEDASSETREC> assets;
    clientnet::RequestAssetList(NetPara(), kCurrentYear, listKind, ownerId, ownerStyle, &assets);
    for (const auto& a : assets) items.push_back({a.AccountId, a.AccountName, a.Amount, a.SumofMoney});
  } else {
    std::vector<clientnet::_DEFERREDITEMREC> deferred;
    clientnet::RequestDeferredList(NetPara(), kCurrentYear, listKind, ownerId, ownerStyle, &deferred);
    for (const auto& d : deferred) items.push_back({d.AccountId, d.AccountName, 0, d.SumofMoney});
  }
  return items;
}

// The item id is stored as item data, which Pick reads back. Row i matches items[i], which keeps
// m_items aligned with the combo when m_items is the list being filled.
void CHoldingVoucherDlg::FillItemCombo(const std::vector<HeldItem>& items) {
  m_item->clear();
  for (const HeldItem& item : items) m_item->addItem(QString::fromStdString(item.name), item.id);
  m_item->setCurrentIndex(-1);
}

// Everything tied to the previous owner is cleared before loading, so an empty load leaves no
// stale item or shown holding. The typed quantity, price and amount are kept.
void CHoldingVoucherDlg::OnOwnerChanged() {
  m_item->clear();
  m_items.clear();
  if (m_currentValue != nullptr) m_currentValue->setText(QString());
  if (m_currentQuantity != nullptr) m_currentQuantity->setText(QString());
  m_items = LoadItems(kListHoldings, m_owner->GetId(), m_owner->GetIdStyle());
  FillItemCombo(m_items);
}

// The guard covers a missing selection and combos not backed by m_items (the start-up chart list).
// The quantity is narrowed to int for the amount edit.
void CHoldingVoucherDlg::OnItemChanged() {
  const int index = m_item->currentIndex();
  if (index < 0 || index >= static_cast<int>(m_items.size())) return;
  const HeldItem& held = m_items[index];
  if (m_currentValue != nullptr) m_currentValue->SetValue(held.value);
  if (m_currentQuantity != nullptr) m_currentQuantity->SetValue(static_cast<int>(held.quantity));
}

// Does nothing until a method is chosen, so a counterparty picked first only takes effect once a
// method follows. kMethodOther makes the counterparty the only account. Any other method lists the
// sub-accounts of that method's settlement ledger.
void CHoldingVoucherDlg::FillSettleAccounts() {
  const int method = m_method->currentIndex();
  if (method < 0) return;
  m_settleLedger->setText(Q(holding::SettlementLedgerText(m_kind.settlement, method)));
  if (method == holding::kMethodOther) {
    SetOnlyItem(m_settleAccount, QString::fromStdString(m_counterparty->GetIdName()), m_counterparty->GetId());
    return;
  }
  FillSubAccounts(m_settleAccount, holding::SettlementLedger(m_kind.settlement, method));
}

// A field the focus only passed through changes nothing (clientnet/price_and_money.h).
void CHoldingVoucherDlg::OnUnitPriceKillFocus() {
  // LeftFigure pairs the value when the field was entered with the current one, and
  // MoneyOnLeavingPrice gives nothing when they match. If the price changed, quantity 3 and price
  // 2.50 set the amount to 7.50.
  const clientnet::LeftFigure price{m_unitPrice->ValueOnEntry(), m_unitPrice->m_dValue};
  if (const auto amount = clientnet::MoneyOnLeavingPrice(m_quantity->m_nValue, price)) m_amount->SetValue(*amount);
}

void CHoldingVoucherDlg::OnAmountKillFocus() {
  const clientnet::LeftFigure amount{m_amount->ValueOnEntry(), m_amount->m_dValue};
  // The reverse of the price handler: amount 10.00 over quantity 4 sets the unit price to 2.50. A
  // quantity of 0, or an unchanged amount, gives nothing and the price stays.
  if (const auto price = clientnet::PriceOnLeavingMoney(m_quantity->m_nValue, amount)) m_unitPrice->SetValue(*price);
}

// Gathers every field into one value for the checks and the line builder; fields the kind lacks
// keep their defaults. The holding record is set only when the chosen row lies within m_items,
// that is, for owner-driven lists.
holding::HoldingVoucherInput CHoldingVoucherDlg::Input() const {
  holding::HoldingVoucherInput in;
  in.owner = Picked(m_owner);
  in.receiver = Picked(m_receiver);
  in.counterparty = Picked(m_counterparty);
  in.item = Pick(m_item);
  if (in.item.chosen() && in.item.index < static_cast<int>(m_items.size())) {
    in.record = holding::HoldingRecord{m_items[in.item.index].quantity, m_items[in.item.index].value};
  }
  if (m_currentQuantity != nullptr) in.shownQuantity = m_currentQuantity->m_nValue;
  if (m_currentValue != nullptr) in.shownValue = m_currentValue->m_dValue;
  if (m_quantity != nullptr) in.quantity = m_quantity->m_nValue;
  if (m_amount != nullptr) in.amount = m_amount->m_dValue;
  if (m_method != nullptr) in.method = m_method->currentIndex();
  in.settleAccount = Pick(m_settleAccount);
  return in;
}

// Checks run in the kind's order and stop at the first failure, leaving the caller's lines and the
// dialog as they were. On success the caller's vector is replaced wholesale. The maker is the
// logged-in member, with the financial date as the service date, and OnOK then closes the dialog.
void CHoldingVoucherDlg::OnGenerateVoucher() {
  const holding::HoldingVoucherInput in = Input();
  if (const char* refusal = holding::FirstFailedCheck(m_kind.checks, in)) {
    ui::MessageBox(this, Q(refusal));
    return;
  }
  const auto& para = NetPara();
  const VoucherMaker maker{
      .MemberId = para.MemberId, .MemberStyle = para.MemberStyle, .Name = UserName(), .ServiceDate = FinDate()};
  *m_pLines = holding::HoldingVoucherLines(m_kind.lines, m_kind.settlement, m_kind.summary, in, maker);
  OnOK();
}

}  // namespace velk::finance
