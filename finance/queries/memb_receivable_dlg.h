// CMembReceivableDlg, "<member>负责的应收帐款业务明细": the open receivable items that one
// enterprise member is responsible for, across partners (receivable_rows.h, member table);
// opened by a double-click on the member finance query's receivables figure.
//
// Controls: list 1087, button 2 "关闭查询". Request 50589 on "CUR" as it opens; a failed request
// shows its text and the dialog does not open (clientnet/ui/unread_lists.h). No notices.
// Returns nothing.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class CMembReceivableDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CMembReceivableDlg(QWidget* parent, int memberId, std::string memberName);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  int m_memberId;
  std::string m_memberName;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
