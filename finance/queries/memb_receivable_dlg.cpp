// See memb_receivable_dlg.h.
#include "finance/queries/memb_receivable_dlg.h"

#include <QVBoxLayout>

#include <vector>

#include "clientnet/ledger_book_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/browse_receivable_list_page.h"
#include "finance/queries/receivable_rows.h"
#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

// Only the list and the close button are built here; the title, columns and rows are set in
// OnInitDialog.
CMembReceivableDlg::CMembReceivableDlg(QWidget* parent, int memberId, std::string memberName)
    : ui::CDialog(parent), m_memberId(memberId), m_memberName(std::move(memberName)) {
  auto* root = new QVBoxLayout(this);
  m_list = MakeReportList(IDC_RECEIVABLE_LIST, 21);
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("关闭查询")}});
  resize(820, 400);
}

// One request fetches the member's open items. On failure EndUnopened ends the dialog before it
// shows, and true is still returned. Each item becomes a row laid out by the same member column
// table used for the headings, so columns and cells stay in step.
bool CMembReceivableDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_memberName + "负责的应收帐款业务明细"));
  ResetColumns(m_list, ColumnsOf(MemberReceivableColumns()));
  clientnet::QueryRead read;
  std::vector<clientnet::_RECEIVABLE_ITEM> items;
  if (!read.Take(clientnet::RequestMemberReceivableItems(NetPara(), "CUR", m_memberId, &items))) {
    clientui::EndUnopened(this, read);
    return true;
  }
  for (const clientnet::_RECEIVABLE_ITEM& item : items)
    m_list->AppendItem(ReceivableRow(item, MemberReceivableColumns()));
  return true;
}

}  // namespace velk::finance
