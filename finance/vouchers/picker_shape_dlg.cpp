// See picker_shape_dlg.h.
#include "finance/vouchers/picker_shape_dlg.h"

#include <QLineEdit>

#include "clientnet/bsrl_detail_requests.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/money_text.h"
#include "clientnet/ui/money_edit.h"
#include "clientnet/ui/program_context.h"
#include "platform/ui/control_id.h"
#include "selectlib/lindqor.h"

namespace velk::finance {
namespace {

// Every money edit the dialog built gets these in OnInitDialog: 13 digits, 2 of them decimals.
constexpr unsigned char kMoneyDigits = 13;
constexpr unsigned char kMoneyDecimals = 2;

clientui::CMoneyEdit* MakeMoneyEdit(int id) {
  auto* edit = new clientui::CMoneyEdit;
  ui::SetCtrlId(edit, id);
  return edit;
}

}  // namespace

// Builds no controls; subclasses call the Make builders, which record each control in a member
// that OnInitDialog and the readers test for null.
CPickerShapeDlg::CPickerShapeDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {}

// Configures only controls already built, so it must run after the Make builders; members still
// null are skipped.
bool CPickerShapeDlg::OnInitDialog() {
  if (m_partyPicker != nullptr) {
    m_partyPicker->SetCtrlPara(static_cast<std::uint8_t>(m_partyIdType), m_pickerTitle, NetPara(), kCurrentYear,
                               selectlib::SEL_ITEMS);
  }
  if (m_handlerPicker != nullptr) {
    m_handlerPicker->SetCtrlPara(selectlib::IDTYPE_MEMBER, kHandlerPickerTitle, NetPara(), kCurrentYear,
                                 selectlib::SEL_ITEMS);
  }
  for (clientui::CMoneyEdit* edit : {m_balanceEdit, m_moneyAmountEdit}) {
    if (edit != nullptr) edit->SetCtrlPara(kMoneyDigits, kMoneyDecimals);
  }
  return true;
}

// Id type and title are kept for OnInitDialog; each inserted choice calls OnPartnerChanged.
selectlib::CSelectIdCtrl* CPickerShapeDlg::MakePartyPicker(int idType, const char* pickerTitle) {
  m_partyIdType = idType;
  m_pickerTitle = pickerTitle;
  m_partyPicker = new selectlib::CSelectIdCtrl;
  ui::SetCtrlId(m_partyPicker, IDC_PARTY_PICKER);
  connect(m_partyPicker, &selectlib::CSelectIdCtrl::ItemInserted, this, [this] { OnPartnerChanged(); });
  return m_partyPicker;
}

clientui::CMoneyEdit* CPickerShapeDlg::MakeBalanceEdit() {
  m_balanceEdit = MakeMoneyEdit(IDC_BALANCE);
  // Read-only because the balance is shown, not entered.
  m_balanceEdit->setReadOnly(true);
  return m_balanceEdit;
}

selectlib::CSelectIdCtrl* CPickerShapeDlg::MakeHandlerPicker() {
  m_handlerPicker = new selectlib::CSelectIdCtrl;
  ui::SetCtrlId(m_handlerPicker, IDC_HANDLER_PICKER);
  return m_handlerPicker;
}

clientui::CMoneyEdit* CPickerShapeDlg::MakeMoneyAmountEdit() {
  m_moneyAmountEdit = MakeMoneyEdit(IDC_AMOUNT);
  return m_moneyAmountEdit;
}

// Dereferences both pickers, so both must have been built. The handler changes only when the
// request succeeds and the partner has a member in charge; otherwise the current handler stays.
void CPickerShapeDlg::PresetHandlerInCharge() {
  clientnet::_SAS_BSRELATIONDETAIL relation;
  const clientnet::_NET_RESULT r =
      clientnet::RequestBsRlDetail(NetPara(), kCurrentYear, m_partyPicker->GetId(), &relation);
  if (r.status > 0 && relation.ChargeId != 0) {
    m_handlerPicker->SetCurSelectedId(selectlib::IDTYPE_MEMBER, relation.ChargeId, relation.ChargeStyle,
                                      relation.ChargeName);
  }
}

void CPickerShapeDlg::ShowPartyBalance(QLineEdit* edit, int ledger, bool creditSide) {
  // Zero first, so no party or a failed request shows 0 rather than an earlier party's balance.
  edit->setText(QString::fromStdString(clientnet::MoneyText(0)));
  const std::optional<PickedParty> party = Party();
  if (!party) return;
  clientnet::_FINSHEETLINE line = BalanceKey(ledger, *party, FinDate());
  const clientnet::_NET_RESULT r = clientnet::RequestFinSheetLatest(NetPara(), kCurrentYear, &line);
  if (r.status > 0)
    edit->setText(QString::fromStdString(clientnet::MoneyText(ShownBalance(line.CloseSum, creditSide))));
}

// Empty when the dialog has no party picker or nothing is chosen yet.
std::optional<PickedParty> CPickerShapeDlg::Party() const {
  if (m_partyPicker == nullptr || !m_partyPicker->HasSelectedId()) return std::nullopt;
  return PickedParty{m_partyPicker->GetIdType(), m_partyPicker->GetId(), m_partyPicker->GetIdName(),
                     static_cast<std::uint8_t>(m_partyPicker->GetIdStyle())};
}

std::optional<ChosenMember> CPickerShapeDlg::PickedHandler() const {
  if (m_handlerPicker == nullptr || !m_handlerPicker->HasSelectedId()) return std::nullopt;
  return ChosenMember{m_handlerPicker->GetId(), m_handlerPicker->GetIdName(),
                      static_cast<std::uint8_t>(m_handlerPicker->GetIdStyle())};
}

// 0 when the dialog did not build that edit.
double CPickerShapeDlg::MoneyAmount() const { return m_moneyAmountEdit ? m_moneyAmountEdit->m_dValue : 0; }

double CPickerShapeDlg::Balance() const { return m_balanceEdit ? m_balanceEdit->m_dValue : 0; }

}  // namespace velk::finance
