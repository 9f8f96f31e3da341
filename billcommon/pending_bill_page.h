// CPendingBillPage: a pending-bill page as the bill client's and the warehouse client's
// sheets show it, one page per family of business types, as far as the two programs' pages
// are the same. It lists the rows of the bills of its business type that await stock
// verification in the storage area the program works in, for the makers its scope names (the
// user's own bills, those of one maker chosen with "查", or every maker's: maker_scope.h). What
// a double-click on a row does, what the row's cells show and the controls right of the scope
// are the program's, in a derived class: the bill client takes the bill back into its editor
// and offers new-bill buttons (bills/pages/pending_bill_page.h), the warehouse client opens
// the verification dialog, offers "单行审核模式" and counts the rows in the page's tab
// (warehouse/pages/pending_bill_page.h).
//
// The page works on the program's context (clientnet/ui/program_context.h): its session, and
// its settings file and section, where the page writes "ActivePage" whenever it becomes
// active. What tells the programs' pages apart besides comes with PendingPageSetup.
//
// Controls (ids from the setup): [a label before the scope,] the scope combo (its first entry
// selected at start), the maker choice (maker_choice.h), the program's controls, and below
// them the bill list (grid lines, rows 23 pixels high, each row on its shade of three by
// list row).
// Requests: 31141-31161 (the list: at every activation, scope change, maker pick and notice
// while the page is showing); 10143 (the maker picker).
// Notices: any notice refills the list while the page is showing; a page another has replaced
// keeps its list until it is shown again.
// A failed list shows the server's text ("提示") and keeps the rows the same list showed
// before (those of another scope, maker or storage area go), marked unread until a refill
// reads the list (clientui::CListCtrlEx::MarkUnread); a scope of a chosen maker with none
// chosen shows an empty list and sends nothing.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "billcommon/bill_list_cells.h"
#include "billcommon/maker_choice.h"
#include "billcommon/maker_scope.h"
#include "clientnet/bill_requests.h"
#include "clientnet/business_colors.h"
#include "platform/ui/list_column.h"
#include "platform/ui/property_page.h"

class QBoxLayout;
class QComboBox;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::selectlib {
struct OpenSelectionDialogs;
}

namespace velk::billcommon {

struct PendingPageIds {
  int scope;
  MakerChoiceIds maker;
  int list;
};

// What a program gives its page. The picker's slot outlives it.
struct PendingPageSetup {
  const char* caption;     // the tab's first text
  std::string activePage;  // the value this page writes
  int businessType;        // asked for with 31141-31161
  PendingPageIds ids;
  const char* scopeLabel;              // before the scope combo; nullptr: none
  std::span<const MakerScope> scopes;  // the combo's entries in order
  MemberIconIds makerIcons;
  selectlib::OpenSelectionDialogs& openDialogs;  // holds the maker picker while it runs
  std::function<int()> storageArea;              // 0 all, -1 none chosen; empty: every area
  std::vector<ui::ListColumn> columns;
  clientnet::RowShades rowColors;  // background by list row modulo 3
};

class CPendingBillPage : public ui::CPropertyPage {
  Q_OBJECT

 public:
  explicit CPendingBillPage(PendingPageSetup setup, QWidget* parent = nullptr);
  ~CPendingBillPage() override;

  // The rows shown: element n is list row n.
  const std::vector<clientnet::_SAS_BILLROWREC>& Rows() const { return m_rows; }

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

  // The program's controls, right of the scope and the maker choice.
  virtual void AddCommands(QBoxLayout* /*row*/) {}
  // The texts and text colours of a listed row.
  virtual RowCells CellsOf(const clientnet::_SAS_BILLROWREC& row) const = 0;
  // A double-click on list row `row`, which is one of Rows().
  virtual void OnRowDoubleClicked(int row) = 0;

  // Asks the server for the rows again and lists them. A refusal or no answer is shown and
  // leaves the rows of the same list as they were.
  void Refill();
  // The number of rows the last refill listed; nothing when the server refused or did not
  // answer it.
  std::optional<int> ListedCount() const { return m_listed; }
  // The rows are no longer known to be the server's (a change of them got no answer, and the
  // look for its outcome none either, `why`): they go, and the list is marked unread until a
  // refill reads it again.
  void ForgetRows(const std::string& why);
  // The scope combo's entry selected now, and another selected as the user selects it: the
  // maker choice shown or hidden, the list refilled (the entry already selected: nothing).
  int ScopeIndex() const;
  void SelectScope(int index);

 private:
  void OnScopeChange();
  void OnPickMaker();
  const MakerScope& Scope() const;
  // The list that a refill asks for.
  struct ListAsked {
    int maker;
    int area;
    friend bool operator==(const ListAsked&, const ListAsked&) = default;
  };
  void ShowRows(std::vector<clientnet::_SAS_BILLROWREC> rows, std::optional<ListAsked> of);

  PendingPageSetup m_setup;
  std::vector<clientnet::_SAS_BILLROWREC> m_rows;
  std::optional<ListAsked> m_rowsOf;  // the list m_rows came from
  std::optional<int> m_listed;
  bool m_showing = false;  // notices refill only while set

  QComboBox* m_scope = nullptr;
  std::optional<MakerChoice> m_maker;
  clientui::CListCtrlEx* m_list = nullptr;
};

}  // namespace velk::billcommon
