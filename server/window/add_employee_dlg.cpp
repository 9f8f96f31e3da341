// See add_employee_dlg.h.
#include "server/window/add_employee_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/text/gbk.h"
#include "platform/ui/dialog_builders.h"
#include "server/core/admin_operations.h"
#include "server/window/admin_operation_result.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {

// The name edit is limited to kEmployeeNameLimit GBK bytes, the same limit OnOK cuts the name to.
CAddEmployeeDlg::CAddEmployeeDlg(CServerMainDlg* mainDlg) : ui::CDialog(mainDlg), m_pMainDlg(mainDlg) {
  setWindowTitle(QStringLiteral("添加员工"));
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = ui::AddForm(layout);
  m_editName = ui::AddTextField(form, "姓名：", IDC_EMPLOYEE_NAME, kEmployeeNameLimit);
  m_comboSex = ui::AddField(form, "性别：", ui::WithId(new QComboBox, IDC_EMPLOYEE_SEX));
  // A sorted list: "男" comes before "女".
  m_comboSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
  ui::AddOkCancelRow(layout);
}

bool CAddEmployeeDlg::OnInitDialog() {
  // Item 0 is "男", so each time the dialog opens, male is selected.
  m_comboSex->setCurrentIndex(0);
  return true;
}

void CAddEmployeeDlg::OnOK() {
  // The sex comes from the shown item text. Any text but "女" counts as ADMIN_SEX_MALE, so renaming
  // an item changes this mapping.
  const int sex = m_comboSex->currentText() == QStringLiteral("女") ? ADMIN_SEX_FEMALE : ADMIN_SEX_MALE;
  // The name the operation gets never exceeds kEmployeeNameLimit GBK bytes, whatever the edit
  // holds.
  const std::string name = text::CutToGbkBytes(ui::TextOf(m_editName), kEmployeeNameLimit);
  std::string message;
  // AddEmployee fills `message` through the reference capture, and EndAfterOperation shows it only
  // when `result` is negative.
  const int result = m_pMainDlg->RunOperation([&] { return m_pMainDlg->Admin().AddEmployee(name, sex, message); });
  EndAfterOperation(this, result, message);
}

}  // namespace velk::server
