// The owner's-equity opening dialogs; see equity_opening_dlg.h.
#include "opening/equity_opening_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>
#include <string>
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

namespace {

// The one figure the ledger holds, as shown; nothing for none (or more than one row).
std::optional<std::string> HeldFigure(const std::vector<_OPENING_ROW>& rows) {
  if (rows.size() != 1) return std::nullopt;
  return clientnet::MoneyText(rows.front().SumofMoney);
}

QString HeldText(const std::vector<_OPENING_ROW>& rows) {
  const std::optional<std::string> held = HeldFigure(rows);
  if (!held) return QString::fromUtf8(kEquityNothingHeldText);
  return QString::fromUtf8(kEquityHeldText).arg(QString::fromStdString(*held));
}

QString Figure(double money) { return QString::fromStdString(clientnet::MoneyText(money)); }

}  // namespace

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
  const bool oldDeleted = m_unsettled && m_unsettled->old == Old::kDeleted;
  const clientnet::_NET_RESULT deleted = clientnet::RequestOpeningDelete(NetPara(), m_entry.ledger, 0, 0, 0, 0);
  if (clientnet::AnswerLost(deleted)) {
    m_unsettled = Unsettled{*amount, oldDeleted ? Old::kDeleted : Old::kMayBeDeleted, false};
    SayWhatIsStored();
    return;
  }
  if (clientui::ShowIfFailed(this, deleted)) return;
  _OPENING_ROW row;
  row.LedgerId = m_entry.ledger;
  row.SumofMoney = *amount;
  const clientnet::_NET_RESULT added = clientnet::RequestOpeningAdd(NetPara(), row);
  if (clientnet::IsNetworkFailure(added)) {
    m_unsettled = Unsettled{*amount, Old::kDeleted, clientnet::AnswerLost(added)};
    if (SayWhatIsStored()) EndDialog(ui::IDOK);
    return;
  }
  if (added.status < 0) {
    PutBackAfterRefusal(*amount, added);
    return;
  }
  EndDialog(ui::IDOK);
}

// Said with the refusal alone, the old figure back in place, a put-back that failed would let
// the user think the ledger kept its balance; one without an answer may have stored it again.
void CEquityOpeningDlg::PutBackAfterRefusal(double typed, const clientnet::_NET_RESULT& refusal) {
  m_unsettled.reset();
  const clientnet::_NET_RESULT putBack =
      m_loaded ? clientnet::RequestOpeningAdd(NetPara(), *m_loaded) : clientnet::_NET_RESULT{};
  bool back = putBack.status >= 0;
  std::optional<std::vector<_OPENING_ROW>> rows;
  if (clientnet::AnswerLost(putBack) && (rows = LookUp())) {
    back = HeldFigure(*rows) == clientnet::MoneyText(m_loaded->SumofMoney);
  }
  if (back) {
    clientui::ShowIfFailed(this, refusal);
    return;
  }
  const bool mayBeBack = clientnet::AnswerLost(putBack) && !rows;
  m_unsettled = Unsettled{typed, mayBeBack ? Old::kMayBeBack : Old::kDeleted, false};
  const QString old =
      mayBeBack ? OldFigure() : QString::fromUtf8(kEquityOldNotPutBackText).arg(Figure(m_loaded->SumofMoney));
  ui::MessageBox(this, QString::fromUtf8(kEquityRefusedText).arg(QString::fromStdString(refusal.message), old));
}

// After a "确定" that may have changed the ledger without storing the typed figure, leaving
// could lose the balance without a word (the platform would then show 0.00): what the server
// holds is asked first.
void CEquityOpeningDlg::OnCancel() {
  if (!m_unsettled) {
    EndDialog(ui::IDCANCEL);
    return;
  }
  QString question;
  if (const std::optional<std::vector<_OPENING_ROW>> rows = LookUp()) {
    const std::optional<std::string> held = HeldFigure(*rows);
    if (held == clientnet::MoneyText(m_unsettled->typed)) {
      ui::MessageBox(this, QString::fromUtf8(kEquityStoredText).arg(Name(), QString::fromStdString(*held)));
      EndDialog(ui::IDOK);
      return;
    }
    const std::optional<std::string> opened =
        m_loaded ? std::optional(clientnet::MoneyText(m_loaded->SumofMoney)) : std::nullopt;
    if (held == opened) {
      EndDialog(ui::IDCANCEL);
      return;
    }
    question = QString::fromUtf8(kEquityLeaveNotStoredQuestion).arg(Name(), HeldText(*rows));
  } else {
    question = Unknown(kEquityLeaveUnknownQuestion);
  }
  if (ui::MessageBox(this, question, ui::kDefaultCaption, ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) ==
      ui::IDYES)
    EndDialog(ui::IDCANCEL);
}

std::optional<std::vector<_OPENING_ROW>> CEquityOpeningDlg::LookUp() const {
  std::vector<_OPENING_ROW> rows;
  if (clientnet::RequestOpeningList(NetPara(), "CUR", m_entry.ledger, &rows).status < 0) return std::nullopt;
  return rows;
}

QString CEquityOpeningDlg::Name() const {
  QString name = QString::fromUtf8(m_entry.label);
  name.chop(1);  // the label's "："
  return name;
}

QString CEquityOpeningDlg::OldFigure() const {
  if (!m_loaded) return QString::fromUtf8(kEquityNoOldText);
  const char* text = kEquityOldMayBeGoneText;
  switch (m_unsettled->old) {
    case Old::kMayBeDeleted: break;
    case Old::kDeleted: text = kEquityOldGoneText; break;
    case Old::kMayBeBack: text = kEquityOldMayBeBackText; break;
  }
  return QString::fromUtf8(text).arg(Figure(m_loaded->SumofMoney));
}

QString CEquityOpeningDlg::Unknown(const char* text) const {
  const QString old = OldFigure();
  const QString typed =
      QString::fromUtf8(m_unsettled->typedMayBeStored ? kEquityTypedMayBeStoredText : kEquityTypedNotStoredText)
          .arg(Figure(m_unsettled->typed));
  return QString::fromUtf8(text).arg(Name(), old, typed);
}

// The old figure is deleted by now, or may be: what the server holds is asked again rather
// than guessed, and said, for the platform shows it once the dialog ends.
bool CEquityOpeningDlg::SayWhatIsStored() {
  const std::optional<std::vector<_OPENING_ROW>> rows = LookUp();
  if (!rows) {
    ui::MessageBox(this, Unknown(kEquityUnknownText));
    return false;
  }
  const std::string typedText = clientnet::MoneyText(m_unsettled->typed);
  if (HeldFigure(*rows) == typedText) {
    ui::MessageBox(this, QString::fromUtf8(kEquityStoredText).arg(Name(), QString::fromStdString(typedText)));
    return true;
  }
  ui::MessageBox(this, QString::fromUtf8(kEquityNotStoredText).arg(Name(), HeldText(*rows)));
  return false;
}

}  // namespace velk::opening
