// See receivable_sheet.h.
#include "finance/queries/receivable_sheet.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "clientnet/query_read.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/browse_detail_acc_book_page.h"
#include "finance/queries/browse_receivable_list_page.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

CReceivableSheet::CReceivableSheet(const std::string& caption, QWidget* parent, int firstPage,
                                   const clientnet::_ACCBOOK_NODE& node)
    : ui::CDialog(parent), m_node(node) {
  setWindowTitle(QString::fromStdString(caption));
  auto* root = new QVBoxLayout(this);
  m_tabs = new QTabWidget;
  m_detail = new CBrowseDetailAccBookPage(m_node);
  m_items = new CBrowseReceivableListPage(m_node);
  m_tabs->addTab(m_detail, QStringLiteral("明细帐"));
  m_tabs->addTab(m_items, QStringLiteral("业务明细"));
  // Any firstPage other than 1 opens on "明细帐": 0 or 2 both give tab 0.
  m_tabs->setCurrentIndex(firstPage == 1 ? 1 : 0);
  root->addWidget(m_tabs, 1);
  ui::AddButtonRow(root, {{ui::IDOK, QStringLiteral("确定")}, {ui::IDCANCEL, QStringLiteral("取消")}});
  resize(720, 440);
}

bool CReceivableSheet::OnInitDialog() {
  clientnet::QueryRead read;
  // Only the page shown first reads now; the other reads on its own first show. Both tabs are
  // CQueryPage pages.
  static_cast<CQueryPage*>(m_tabs->currentWidget())->ReadOnce(read);
  // A failed first read is said and the sheet does not open.
  clientui::EndUnopened(this, read);
  return true;
}

}  // namespace velk::finance
