// See browse_acc_detail_dlg.h.
#include "finance/queries/browse_acc_detail_dlg.h"

#include <QVBoxLayout>

#include "finance/queries/report_list.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

// Only the pointer is kept. The vector is read in OnInitDialog, so it must still exist when the
// dialog opens.
CBrowseAccDetailDlg::CBrowseAccDetailDlg(QWidget* parent, std::string title, int openAmount, double openSum,
                                         const std::vector<clientnet::_LEDGERDETAIL_ITEM>* lines, int side,
                                         BookLayout layout)
    : ui::CDialog(parent),
      m_title(std::move(title)),
      m_openAmount(openAmount),
      m_openSum(openSum),
      m_lines(lines),
      m_side(side),
      m_layout(layout) {
  auto* root = new QVBoxLayout(this);
  m_list = MakeReportList(IDC_BOOK_LIST, 21);
  root->addWidget(m_list, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("返回")}});
  resize(640, 420);
}

bool CBrowseAccDetailDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_title));
  // Columns and rows are built from the same side and layout, so the cells line up with their
  // headings.
  ResetColumns(m_list, DetailBookColumns(m_side, m_layout));
  // A null pointer reads as an empty static list, so the opening row still shows. The static keeps
  // the reference valid.
  static const std::vector<clientnet::_LEDGERDETAIL_ITEM> kNone;
  AppendRows(m_list, DetailBookRows(m_side, m_layout, m_openAmount, m_openSum, m_lines ? *m_lines : kNone));
  return true;
}

}  // namespace velk::finance
