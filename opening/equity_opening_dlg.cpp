// The owner's-equity opening dialogs; see equity_opening_dlg.h.
#include "opening/equity_opening_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>
#include <vector>

#include "clientnet/figure_format.h"
#include "clientnet/money_text.h"
#include "clientnet/opening_requests.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/ledger_dialogs.h"
#include "opening/ledger_dlg_parts.h"
#include "opening/opening_ids.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::opening {

CEquityOpeningDlg::CEquityOpeningDlg(QWidget* parent, const EquityLedgerKind& entry)
    : ui::CDialog(parent), m_entry(entry) {
  setWindowTitle(QString::fromUtf8(entry.caption));
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = ui::AddForm(layout);
  m_amount = ui::AddTextField(form, QString::fromUtf8(entry.label), IDC_AMOUNT, kMoneyFieldChars);
  m_amount->setAlignment(Qt::AlignRight);
  clientui::MakeFigureField(m_amount);
  ui::AddOkCancelRow(layout);
}

bool CEquityOpeningDlg::OnInitDialog() {
  std::vector<_OPENING_ROW> rows;
  if (clientui::ShowIfFailed(this, clientnet::RequestOpeningList(NetPara(), "CUR", m_entry.ledger, &rows))) {
    EndDialog(kLedgerNotShown);
    return true;
  }
  if (rows.size() == 1) m_loaded = rows.front();
  m_amount->setText(QString::fromStdString(clientnet::MoneyText(m_loaded ? m_loaded->SumofMoney : 0)));
  return true;
}

void CEquityOpeningDlg::OnOK() {
  // No check refuses 0 here, so a text that is no amount must not pass as 0 (or as the
  // number it begins with): it is refused before the stored row is deleted, as what it is,
  // and an amount too large for the field as that.
  const std::string typed = ui::TextOf(m_amount);
  const std::optional<double> amount = clientnet::ReadMoney(typed);
  if (!amount || clientnet::MoneyText(*amount).size() > kMoneyFieldChars) {
    ui::MessageBox(this,
                   QString::fromUtf8(amount ? clientnet::kMoneyOutOfRangeText : clientnet::UnreadAmountRefusal(typed)));
    return;
  }
  const clientnet::_NET_RESULT deleted = clientnet::RequestOpeningDelete(NetPara(), m_entry.ledger, 0, 0, 0, 0);
  if (clientnet::AnswerLost(deleted)) {
    SayWhatIsStored(*amount);
    return;
  }
  if (clientui::ShowIfFailed(this, deleted)) return;
  _OPENING_ROW row;
  row.LedgerId = m_entry.ledger;
  row.SumofMoney = *amount;
  const clientnet::_NET_RESULT added = clientnet::RequestOpeningAdd(NetPara(), row);
  if (clientnet::IsNetworkFailure(added)) {
    if (SayWhatIsStored(*amount)) EndDialog(ui::IDOK);
    return;
  }
  if (added.status < 0) {
    if (m_loaded) clientnet::RequestOpeningAdd(NetPara(), *m_loaded);
    clientui::ShowIfFailed(this, added);
    return;
  }
  EndDialog(ui::IDOK);
}

// The old figure is deleted by now, or may be: what the server holds is asked again rather
// than guessed, and said, for the platform shows it once the dialog ends.
bool CEquityOpeningDlg::SayWhatIsStored(double typed) {
  QString name = QString::fromUtf8(m_entry.label);
  name.chop(1);  // the label's "："
  std::vector<_OPENING_ROW> rows;
  if (clientnet::RequestOpeningList(NetPara(), "CUR", m_entry.ledger, &rows).status < 0) {
    ui::MessageBox(this, QString::fromUtf8(kEquityUnknownText).arg(name));
    return false;
  }
  const std::string typedText = clientnet::MoneyText(typed);
  if (rows.size() == 1 && clientnet::MoneyText(rows.front().SumofMoney) == typedText) {
    ui::MessageBox(this, QString::fromUtf8(kEquityStoredText).arg(name, QString::fromStdString(typedText)));
    return true;
  }
  QString held = QString::fromUtf8(kEquityNothingHeldText);
  if (rows.size() == 1)
    held =
        QString::fromUtf8(kEquityHeldText).arg(QString::fromStdString(clientnet::MoneyText(rows.front().SumofMoney)));
  ui::MessageBox(this, QString::fromUtf8(kEquityNotStoredText).arg(name, held));
  return false;
}

}  // namespace velk::opening
