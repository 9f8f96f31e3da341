// The storage-area choice; see select_storage_area_dlg.h.
#include "warehouse/app/select_storage_area_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

#include "clientnet/account_requests.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog_builders.h"
#include "warehouse/pages/dravel_context.h"
#include "wire/codes.h"

namespace velk::warehouse {

CSelectStorageAreaDlg::CSelectStorageAreaDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("库区选择"));
  // No close box: Escape is the only way out without a choice.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请选择需要登录的库区：")));
  m_areas = ui::WithId(new QComboBox, IDC_STORAGE_AREAS);
  m_areas->setMinimumContentsLength(18);
  layout->addWidget(m_areas);
  ui::AddButtonRow(layout, {{ui::IDOK, QStringLiteral("确定"), true}});
}

bool CSelectStorageAreaDlg::OnInitDialog() {
  std::vector<clientnet::_SUBACCOUNT_ITEM> areas;
  // Said, not swallowed: a list of "所有库区" alone would pass for a books without areas.
  clientui::ShowIfFailed(this, clientnet::RequestSubAccList(NetPara(), "CUR", wire::LEDGER_STOCK, &areas));
  m_areas->clear();
  m_areas->addItem(QString::fromUtf8(kAllStorageAreasName), kAllStorageAreas);
  for (const clientnet::_SUBACCOUNT_ITEM& a : areas)
    m_areas->addItem(QString::fromStdString(a.AccountName), a.AccountId);
  m_areas->setCurrentIndex(-1);
  return true;
}

void CSelectStorageAreaDlg::OnOK() {
  if (m_areas->currentIndex() < 0) return;
  Dravel().storageAreaName = m_areas->currentText().toStdString();
  Dravel().storageAreaId = m_areas->currentData().toInt();
  EndDialog(ui::IDOK);
}

}  // namespace velk::warehouse
