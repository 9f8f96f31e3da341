// See change_server_password_dlg.h.
#include "server/window/change_server_password_dlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/message_box.h"
#include "server/core/admin_operations.h"
#include "server/window/admin_dialog_parts.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {
namespace {

constexpr const char* kNote =
    "“服务器端管理口令”用于服务器各项操作的权限验证，是整个系统权限最高的口令，通过该口令权限"
    "验证后，可对系统进行各类初始设置操作；请用户在整个系统的使用过程中妥善保管该口令，以确保系"
    "统数据的安全；系统初次安装完成时，服务器端的操作口令为空。";

}  // namespace

CChangeServerPasswordDlg::CChangeServerPasswordDlg(CServerMainDlg* mainDlg)
    : ui::CDialog(mainDlg),
      m_pMainDlg(mainDlg),
      m_editOld(MakePasswordEdit(IDC_OLD_SERVER_PASSWORD)),
      m_editNew(MakePasswordEdit(IDC_NEW_SERVER_PASSWORD)),
      m_editAgain(MakePasswordEdit(IDC_NEW_SERVER_PASSWORD_AGAIN)) {
  setWindowTitle(Q("修改服务器端管理口令"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddLabelledRow(grid, "输入原口令：", m_editOld);
  AddLabelledRow(grid, "输入新口令：", m_editNew);
  AddLabelledRow(grid, "再次输入新口令：", m_editAgain);
  layout->addLayout(grid);
  layout->addWidget(MakeNote(kNote));
  AddOkCancelRow(layout);
  resize(420, sizeHint().height());
}

void CChangeServerPasswordDlg::OnOK() {
  const std::string oldPassword = TextOf(m_editOld);
  const std::string newPassword = TextOf(m_editNew);
  std::string message;
  AdminOperations admin = m_pMainDlg->Admin();
  if (m_pMainDlg->RunOperation([&] { return admin.VerifyServerPassword(oldPassword, message); }) < 0) {
    ShowOperationError(this, message);
  } else if (newPassword != TextOf(m_editAgain)) {
    ShowOperationError(this, "两次输入的新口令不一致！");
  } else if (m_pMainDlg->RunOperation(
                 [&] { return admin.ChangeServerPassword(newPassword, message); }) < 0) {
    ShowOperationError(this, message);
  } else {
    ui::MessageBox(this, Q(kServerPasswordChangedText), Q("操作成功"),
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
  EndDialog(ui::IDOK);
}

}  // namespace velk::server
