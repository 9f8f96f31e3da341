// CVerifiedBillPage: the verified-bill page ("已核单据") that the bill client's and the
// warehouse client's sheets show. It lists, page by page, the rows of the bills verified into
// stock in a period (which stays inside one year: the year chooses the data set), of one
// business type or all, by all makers or one chosen with "查".
//
// The page works on the program's context (clientnet/ui/program_context.h): its session,
// and its settings file and section, where the page writes "ActivePage". What tells the
// programs' pages apart comes with VerifiedPageSetup: the value of "ActivePage", the icons
// of the maker list, the program's registry of open selection dialogs (which holds the
// member picker while it runs, so that 101 refreshes it), the storage area listed (every
// area, or the one the program works in, read at every query) and whether a change of the
// maker scope queries at once or only shows or hides the maker controls. A program's own commands (the bill
// client's red-ink menu, bills/pages/invt_bill_page.h) sit on top, in a derived class.
//
// Controls: from-date 1301, to-date 1302, maker scope 1303, business type 1304, maker label
// 1305, maker list 1306, "查" 1307, label "页号：" 1308, page combo 1309, verified list 1310.
// Requests: 32141-32164 (the list; data set = the from-date's year).
// Notices: any notice queries again while the page is active.
// A failed query shows its text ("提示") and marks the list unread until its next query
// (clientnet/ui/unread_lists.h): the rows and pages of the same list stay as they were,
// another list's go and leave the single page "1". "其他制单" with no maker chosen shows an
// empty list and sends nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "billcommon/maker_choice.h"
#include "billcommon/member_icons.h"
#include "clientnet/stock_requests.h"
#include "clientnet/ui/client_startup.h"
#include "platform/ui/property_page.h"

class QComboBox;

namespace velk::clientui {
class CDateCtrlEx;
class CListCtrlEx;
}  // namespace velk::clientui

namespace velk::selectlib {
struct OpenSelectionDialogs;
}

namespace velk::billcommon {

inline constexpr int IDC_INVT_FROM_DATE = 1301;
inline constexpr int IDC_INVT_TO_DATE = 1302;
inline constexpr int IDC_INVT_SCOPE = 1303;
inline constexpr int IDC_INVT_TYPE = 1304;
inline constexpr int IDC_INVT_MAKER_LABEL = 1305;
inline constexpr int IDC_INVT_MAKER_LIST = 1306;
inline constexpr int IDC_INVT_PICK_MAKER = 1307;
inline constexpr int IDC_INVT_PAGE_LABEL = 1308;
inline constexpr int IDC_INVT_PAGE = 1309;
inline constexpr int IDC_INVT_LIST = 1310;

// What a program gives its page. The picker's slot outlives it.
struct VerifiedPageSetup {
  const char* activePage;  // the value this page writes
  MemberIconIds makerIcons;
  selectlib::OpenSelectionDialogs& openDialogs;
  std::function<int()> storageArea;  // 0 all, -1 none chosen; empty: every area
  bool scopeChangeQueries = false;   // a change of the maker scope queries at once
};

class CVerifiedBillPage : public ui::CPropertyPage {
  Q_OBJECT

 public:
  explicit CVerifiedBillPage(VerifiedPageSetup setup, QWidget* parent = nullptr);
  ~CVerifiedBillPage() override;

  // The rows shown: element i is list row i.
  const std::vector<clientnet::_SAS_STOCKBILLREC>& Rows() const { return m_rows; }

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

  clientui::CListCtrlEx* List() const { return m_list; }
  void Query();

 private:
  void OnScopeChange();
  void OnFromDateChange();
  void OnToDateChange();
  void OnPickMaker();
  void ShowPages(int items, int selected);
  // The list that a query asks for.
  struct ListAsked {
    std::string from;
    std::string to;
    int type;
    int area;
    int maker;
    int pageIndex;  // the page chosen in the combo
    friend bool operator==(const ListAsked&, const ListAsked&) = default;
  };
  void ShowRows(std::vector<clientnet::_SAS_STOCKBILLREC> rows, std::optional<ListAsked> of);

  VerifiedPageSetup m_setup;
  std::vector<clientnet::_SAS_STOCKBILLREC> m_rows;
  std::optional<ListAsked> m_rowsOf;  // the list m_rows came from
  bool m_active = false;              // notices query only while set

  clientui::CDateCtrlEx* m_from = nullptr;
  clientui::CDateCtrlEx* m_to = nullptr;
  std::string m_day;  // the system day the dates were set to
  QComboBox* m_scope = nullptr;
  QComboBox* m_type = nullptr;
  std::optional<MakerChoice> m_maker;
  QComboBox* m_page = nullptr;
  clientui::CListCtrlEx* m_list = nullptr;
};

}  // namespace velk::billcommon
