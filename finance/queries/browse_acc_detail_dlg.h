// CBrowseAccDetailDlg: a detail ledger that its opener has already fetched, shown with its
// opening row and running balance (ledger_book_rows.h); opened by the current-account
// statistics and the partner finance query on a partner's current account (50585) or on
// all its current accounts together (50587).
//
// Controls: list 1095, button 2 "返回". Caption: the title given. Sends no request, handles
// no notice, returns nothing. The lines stay the opener's.
#pragma once

#include <string>
#include <vector>

#include "clientnet/ledger_book_requests.h"
#include "finance/queries/ledger_book_rows.h"
#include "platform/ui/dialog.h"

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_BOOK_LIST = 1095;

class CBrowseAccDetailDlg : public ui::CDialog {
  Q_OBJECT

 public:
  // side: 1 the account's balance is on the debit side, 2 on the credit side.
  CBrowseAccDetailDlg(QWidget* parent, std::string title, int openAmount, double openSum,
                      const std::vector<clientnet::_LEDGERDETAIL_ITEM>* lines, int side, BookLayout layout);

 protected:
  bool OnInitDialog() override;

 private:
  std::string m_title;
  int m_openAmount;
  double m_openSum;
  const std::vector<clientnet::_LEDGERDETAIL_ITEM>* m_lines;
  int m_side;
  BookLayout m_layout;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
