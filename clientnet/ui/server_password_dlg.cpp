// The server's password asked for; see server_password_dlg.h.
#include "clientnet/ui/server_password_dlg.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "clientnet/net_service_para.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {

CServerPasswordDlg::CServerPasswordDlg(QWidget* parent, const std::string& userName, bool refusedBefore)
    : ui::CDialog(parent) {
  setWindowTitle(QString::fromUtf8(kServerPasswordCaption));
  auto* layout = new QVBoxLayout(this);
  // The words differ only in their first sentence: the "again" text says the password just given
  // was refused too.
  auto* words = new QLabel(QString::fromUtf8(refusedBefore ? kServerPasswordAgainText : kServerPasswordText));
  words->setWordWrap(true);
  words->setMinimumWidth(420);
  layout->addWidget(words);
  QFormLayout* form = ui::AddForm(layout);
  form->addRow(QStringLiteral("当前用户："), new QLabel(QString::fromStdString(userName)));
  // The same width limit as the record's Password field, so the password given fits the record
  // that requests sign with.
  constexpr std::size_t kWidth = sizeof(clientnet::_NETSERVICE_PARA::Password);
  m_password = ui::AddPasswordField(form, QStringLiteral("现在的密码："), IDC_SERVER_PASSWORD, kWidth);
  ui::AddOkCancelRow(layout);
}

bool CServerPasswordDlg::OnInitDialog() {
  m_password->setFocus();
  return true;
}

// The text as typed; an empty field gives an empty string, not nothing.
std::string CServerPasswordDlg::Password() const { return ui::TextOf(m_password); }

std::optional<std::string> AskServersPassword(const std::string& userName, bool refusedBefore) {
  // Held for the dialog's whole modal run, so while it is open it counts as an open box and
  // failures that come meanwhile are held back.
  const ui::QuestionOpen open;
  CServerPasswordDlg dialog(QApplication::activeWindow(), userName, refusedBefore);
  // Any end other than IDOK, such as 取消 or closing the window, gives std::nullopt; the caller then
  // has no password to go on with.
  if (dialog.DoModal() != ui::IDOK) return std::nullopt;
  return dialog.Password();
}

}  // namespace velk::clientui
