// CPendingBillPage: one of the seven pending-bill pages of the warehouse client's sheet
// (pending_page_kinds.h gives the seven; pending_bill_pages.h names them). It lists the bill
// rows of its business type that await stock verification in the current storage area, for
// every maker or one, shows their number in its tab, and opens the verification dialog of its
// kind for a bill, or one row of it, on a double-click.
//
// Controls: 1301 the bill-row list; 1302 the scope "所有制单" / "指定制单"; shown only with
// "指定制单": 1303 the label "制单方：", 1304 the chosen maker (one entry, his icon, his member
// id), 1305 "查" (picks him) -- the bill pages' maker choice (billcommon/maker_choice.h);
// 1306 "单行审核模式" (not on the split/merge page).
// Requests: 31181 (the tab's count on notices 133 and 998), 31141-31161 (the list: at every
// activation, scope change, maker pick and notice while active; an activation's list is the
// tab's count), 10143 (the maker picker). A failed list shows the server's text; a tab
// without a count (a failed list or count) shows the caption alone.
// Notices: any code refills the list while the page is active; 133 also recounts the tab, and
// so does 998, which also stands for notices lost while the program was not registered.
// The open verification dialog and the maker picker get notices directly (the sheet
// refreshes the picker on 101 through Dravel().openDialogs).
// Writes its tab index under "ActivePage" whenever it becomes active.
#pragma once

#include <optional>
#include <vector>

#include "billcommon/maker_choice.h"
#include "clientnet/bill_requests.h"
#include "platform/ui/property_page.h"
#include "warehouse/pages/pending_page_kinds.h"

class QCheckBox;
class QComboBox;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::warehouse {

inline constexpr int IDC_PENDING_LIST = 1301;
inline constexpr int IDC_PENDING_SCOPE = 1302;
inline constexpr int IDC_PENDING_MAKER_LABEL = 1303;
inline constexpr int IDC_PENDING_MAKER = 1304;
inline constexpr int IDC_PENDING_PICK_MAKER = 1305;
inline constexpr int IDC_PENDING_SINGLE_ROW = 1306;

inline constexpr int kScopeAllMakers = 0;
inline constexpr int kScopeOneMaker = 1;

class CPendingBillPage : public ui::CPropertyPage {
  Q_OBJECT

 public:
  explicit CPendingBillPage(const PendingPageKind& kind);
  ~CPendingBillPage() override;

  const PendingPageKind& kind() const { return m_kind; }
  // The rows listed, row i on line i.
  const std::vector<clientnet::_SAS_BILLROWREC>& Rows() const { return m_rows; }

  // False when the server refused or did not answer (the list is then empty).
  bool FillList();

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  void OnScopeChanged();
  void OnPickMaker();
  void OnRowDoubleClicked(int line);
  void CountPending();
  void SetTabText(const std::string& text);

  const PendingPageKind& m_kind;
  std::vector<clientnet::_SAS_BILLROWREC> m_rows;
  bool m_queryOnNotice = false;

  clientui::CListCtrlEx* m_list = nullptr;
  QComboBox* m_scope = nullptr;
  std::optional<billcommon::MakerChoice> m_maker;
  QCheckBox* m_singleRow = nullptr;
};

}  // namespace velk::warehouse
