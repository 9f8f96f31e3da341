// Establishing the accounts; see start_accounts_dlg.h.
#include "opening/start_accounts_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

#include "clientnet/opening_requests.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/opening_ids.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace velk::opening {

// The dialog's note is its only warning before "确定" sends the request; there is no confirmation
// step.
CStartAccountsDlg::CStartAccountsDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("开始建帐"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      ui::MakeNote(QStringLiteral("本操作将清除掉系统中所有的库存和财务数据，请选择需要建帐的开始日期：")));
  QFormLayout* form = ui::AddForm(layout);
  m_date = ui::AddField(form, QStringLiteral("帐务起始日期："), ui::WithId(new clientui::CDateCtrlEx, IDC_START_DATE));
  ui::AddOkCancelRow(layout);
  setMinimumWidth(360);
}

void CStartAccountsDlg::OnOK() {
  const clock::DateTime d = m_date->GetDateTime();
  char date[16];
  // The date goes out as year-month-day: year 2024, month 3, day 4 gives "2024-03-04"; %4d pads
  // the year with spaces, not zeros.
  std::snprintf(date, sizeof date, "%4d-%02d-%02d", d.year, d.month, d.day);
  const clientnet::_NET_RESULT established = clientnet::RequestEstablishAccounts(NetPara(), date);
  // A lost answer is checked before ShowIfFailed because the accounts may already be established;
  // the dialog stays open, and the next "确定" finds out, since the server refuses to establish
  // twice.
  if (clientnet::AnswerLost(established)) {
    ui::MessageBox(this, ui::Q(clientnet::SaidFor(established, kEstablishInDoubtText)));
    return;
  }
  // A refusal or send failure shows its text and leaves the dialog open for another date or "取消".
  if (clientui::ShowIfFailed(this, established)) return;
  ui::MessageBox(this, QString::fromUtf8(kEstablishedText));
  // Only this success path ends the dialog with IDOK.
  EndDialog(ui::IDOK);
}

}  // namespace velk::opening
