// The change-password dialog; see modify_cur_user_pwd_dlg.h.
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "clientnet/login_requests.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {

using clientnet::_NETSERVICE_PARA;

void SayPasswordChanged(QWidget* dialog, bool doubtSettled, const QString& text, const QString& caption,
                        unsigned type) {
  // With no earlier doubt settled, nothing else is waiting to be said, so the box opens at once
  // over the still-open dialog.
  if (!doubtSettled) {
    ui::MessageBox(dialog, text, caption, type);
    return;
  }
  // Behind the queued words in the event loop, and then behind their box.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [text, caption, type] {
        // The parent is null because the dialog has already ended with IDOK by the time this runs.
        ui::AfterMessageBoxes([text, caption, type] { ui::MessageBox(nullptr, text, caption, type); });
      },
      Qt::QueuedConnection);
}

CModifyCurUserPwdDlg::CModifyCurUserPwdDlg(QWidget* parent, _NETSERVICE_PARA* para)
    : ui::CDialog(parent), m_para(para) {
  setWindowTitle(QStringLiteral("修改当前用户密码"));
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = ui::AddForm(layout);
  form->addRow(QStringLiteral("当前用户："), new QLabel(QString::fromStdString(clientnet::ParaText(m_para->UserName))));
  // All three fields share one limit, the size of the record's Password field, so the new password
  // can never be wider than the record can hold.
  constexpr std::size_t kWidth = sizeof(_NETSERVICE_PARA::Password);
  m_old = ui::AddPasswordField(form, QStringLiteral("原密码："), IDC_PWD_OLD, kWidth);
  m_new = ui::AddPasswordField(form, QStringLiteral("新密码："), IDC_PWD_NEW, kWidth);
  m_confirm = ui::AddPasswordField(form, QStringLiteral("确认新密码："), IDC_PWD_CONFIRM, kWidth);
  ui::AddOkCancelRow(layout);
}

bool CModifyCurUserPwdDlg::OnInitDialog() {
  m_old->setFocus();
  return true;
}

void CModifyCurUserPwdDlg::OnOK() {
  const std::string newPassword = m_new->text().toStdString();
  // A mismatch is caught before anything is sent; the request and the record stay untouched.
  if (m_confirm->text() != m_new->text()) {
    ui::MessageBox(this, QString::fromUtf8(kPwdMismatchText));
    m_confirm->setFocus();
    return;
  }
  // The request signs with a copy of the record that carries the old password as typed; m_para
  // changes only after the server accepts.
  _NETSERVICE_PARA signedWithOld = *m_para;
  clientnet::SetParaText(signedWithOld.Password, m_old->text().toStdString());
  // The record's password before the request, compared with it again afterwards.
  const std::string recordSignedWith = clientnet::ParaText(m_para->Password);
  const clientnet::_NET_RESULT r = clientnet::RequestChangePassword(signedWithOld, newPassword);
  // A negative status is a refusal or a failure: the record keeps its password, and the
  // old-password field is selected for retyping.
  if (r.status < 0) {
    ui::MessageBox(this, QString::fromStdString(r.message.empty() ? kPwdFailedText : r.message));
    m_old->setFocus();
    m_old->selectAll();
    return;
  }
  // If the record's password changed during the request, the program's doubt handling settled an
  // earlier change inside it, and its own words are already queued.
  const bool doubtSettled = clientnet::ParaText(m_para->Password) != recordSignedWith;
  clientnet::SetParaText(m_para->Password, newPassword);
  SayPasswordChanged(this, doubtSettled, QString::fromUtf8(kPwdChangedText), ui::kDefaultCaption,
                     ui::MB_OK | ui::MB_ICONINFORMATION);
  EndDialog(ui::IDOK);
}

}  // namespace velk::clientui
