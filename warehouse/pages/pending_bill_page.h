// CPendingBillPage: one of the seven pending-bill pages of the warehouse client's sheet
// (pending_page_kinds.h gives the seven; pending_bill_pages.h names them): the pending-bill
// page both bill programs share (billcommon/pending_bill_page.h) on the program context and
// Dravel(), with the scopes "所有制单" and "指定制单" after the label "检索范围：", the rows of
// the current storage area, the maker icons 136 to 138 and its tab index under "ActivePage" in
// [Dravel]. On top of it, the page shows the number of its rows in its tab and opens the
// verification dialog of its kind for a bill, or one row of it, on a double-click.
//
// Controls: 1301 the bill-row list; 1302 the scope; shown only with "指定制单": 1303 the label
// "制单方：", 1304 the chosen maker (one entry, his icon, his member id), 1305 "查" (picks him)
// -- the bill pages' maker choice (billcommon/maker_choice.h); 1306 "单行审核模式" (not on the
// split/merge page).
// Requests: 31181 (the tab's count on notices 133 and 998 once the page has been shown; the
// sheet counts the tabs of the pages never shown), 31141-31161 (the list; an activation's list
// is the tab's count), 10143 (the maker picker). A tab without a count (a failed list or
// count) shows "[?]" behind the caption.
// Notices: besides the shared refill while showing, 133 recounts the tab, and so does 998,
// which also stands for notices lost while the program was not registered.
// The open verification dialog and the maker picker get notices directly (the sheet
// refreshes the picker on 101 through Dravel().openDialogs).
#pragma once

#include "billcommon/pending_bill_page.h"
#include "warehouse/pages/pending_page_kinds.h"

class QCheckBox;

namespace velk::warehouse {

inline constexpr int IDC_PENDING_LIST = 1301;
inline constexpr int IDC_PENDING_SCOPE = 1302;
inline constexpr int IDC_PENDING_MAKER_LABEL = 1303;
inline constexpr int IDC_PENDING_MAKER = 1304;
inline constexpr int IDC_PENDING_PICK_MAKER = 1305;
inline constexpr int IDC_PENDING_SINGLE_ROW = 1306;

class CPendingBillPage : public billcommon::CPendingBillPage {
  Q_OBJECT

 public:
  explicit CPendingBillPage(const PendingPageKind& kind);
  ~CPendingBillPage() override;

  const PendingPageKind& kind() const { return m_kind; }

 protected:
  bool OnSetActive() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;
  void AddCommands(QBoxLayout* row) override;
  billcommon::RowCells CellsOf(const clientnet::_SAS_BILLROWREC& row) const override;
  void OnRowDoubleClicked(int row) override;

 private:
  void SetTabText(const std::string& text);

  const PendingPageKind& m_kind;
  QCheckBox* m_singleRow = nullptr;
};

}  // namespace velk::warehouse
