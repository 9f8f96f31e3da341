// CSalaryStatDlg, "职工薪酬统计表" (main-frame command 32813): what each employee was paid on
// each pay item over a date range, one row per employee and one column per pay item
// (salary_stat_rows.h).
//
// Controls: dates 1036 ("起始日期：") and 1038 ("截止日期：", date_pair.h), list 1083, button 2
// "关闭查询".
// Requests: on opening and after each date change the date rule counts: 50142 (ledger 6601 of
// the start's year: the pay-item columns) and 50561 (the range). A failure of either shows
// its text (clientnet/ui/unread_lists.h): on opening the dialog then does not open; after a
// date change the list keeps only the name column and no rows, marked unread.
// No notices. Returns nothing.
#pragma once

#include <vector>

#include "clientnet/account_requests.h"
#include "platform/ui/dialog.h"

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class DatePair;

class CSalaryStatDlg : public ui::CDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_SALARY_LIST = 1083;

  explicit CSalaryStatDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  void OnDatesChanged();
  void FillSalaryStat(clientnet::QueryRead& read);

  DatePair* m_dates;
  clientui::CListCtrlEx* m_list;
  std::vector<clientnet::_SUBACCOUNT_ITEM> m_salaryColumns;  // element k: list column k + 1
};

}  // namespace velk::finance
