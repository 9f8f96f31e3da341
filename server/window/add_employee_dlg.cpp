// See add_employee_dlg.h.
#include "server/window/add_employee_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/text/gbk.h"
#include "platform/ui/control_id.h"
#include "platform/ui/gbk_limit.h"
#include "server/core/admin_operations.h"
#include "server/window/admin_dialog_parts.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {

CAddEmployeeDlg::CAddEmployeeDlg(CServerMainDlg* mainDlg)
    : ui::CDialog(mainDlg), m_pMainDlg(mainDlg), m_editName(new QLineEdit), m_comboSex(new QComboBox) {
  setWindowTitle(Q("添加员工"));
  ui::SetCtrlId(m_editName, IDC_EMPLOYEE_NAME);
  ui::SetCtrlId(m_comboSex, IDC_EMPLOYEE_SEX);
  // A sorted list: "男" comes before "女".
  m_comboSex->addItems({Q("男"), Q("女")});
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddLabelledRow(grid, "姓名：", m_editName);
  AddLabelledRow(grid, "性别：", m_comboSex);
  layout->addLayout(grid);
  AddOkCancelRow(layout);
}

bool CAddEmployeeDlg::OnInitDialog() {
  m_comboSex->setCurrentIndex(0);
  ui::LimitTextGbk(m_editName, kEmployeeNameLimit);
  return true;
}

void CAddEmployeeDlg::OnOK() {
  const int sex = m_comboSex->currentText() == Q("女") ? ADMIN_SEX_FEMALE : ADMIN_SEX_MALE;
  const std::string name = text::CutToGbkBytes(TextOf(m_editName), kEmployeeNameLimit);
  std::string message;
  const int result = m_pMainDlg->RunOperation(
      [&] { return m_pMainDlg->Admin().AddEmployee(name, sex, message); });
  EndAfterOperation(this, result, message);
}

}  // namespace velk::server
