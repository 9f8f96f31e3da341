// CQueryAccBookDlg, "查询财务帐簿" (main-frame command 32811): the chart of accounts as a tree
// on the left (account_tree.h, built once when the dialog opens from the current year's
// data, CLoadAccBookProgressDlg shown meanwhile) and on the right the summary or the detail
// ledger of the selected item for the chosen year (ledger_book_rows.h). A double-click on a
// detail line opens that voucher in the voucher query dialog; when the user makes its
// reversal there, the make-voucher dialog opens with the reversing lines to post.
//
// Controls: tree 1093, splitter bar 1098 (dragged 50 pixels left or 200 right of where it
// starts, it widens or narrows the tree and the list), radio buttons 1106 "汇总帐" and 1109 "明细帐",
// book name 1025 ("帐簿名称："), year 1063 ("查询年度：": "当前年度" or the year, item data
// the year as a number), book list 1095, button 2 "退出".
// Requests: 90241 (years), 50141, 50142, 50143 (the tree) as it opens; 50584 and 50585 (the
// books, the year sent as a number) on each choice of a book. A failed request shows its text
// (clientnet/ui/unread_lists.h): one of the opening, and the dialog does not open; a book's,
// and the book list is left without rows, marked unread.
// No notices. Returns nothing.
#pragma once

#include <QString>

#include "clientnet/accbook_node.h"
#include "finance/queries/account_tree.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class CSplitterBar;

inline constexpr int IDC_ACC_TREE = 1093;
inline constexpr int IDC_ACC_SPLITTER = 1098;
inline constexpr int IDC_SUMMARY_BOOK = 1106;
inline constexpr int IDC_DETAIL_BOOK = 1109;
inline constexpr int IDC_BOOK_NAME = 1025;
inline constexpr int IDC_BOOK_YEAR = 1063;
// The book list is IDC_BOOK_LIST (1095, browse_acc_detail_dlg.h).

class CQueryAccBookDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CQueryAccBookDlg(QWidget* parent);

  // The node behind a tree item (its item data is the node's index).
  const clientnet::_ACCBOOK_NODE* NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidget* tree() const { return m_tree; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  void FillYears(clientnet::QueryRead& read);
  void MakeAccountTree(const std::string& code, clientnet::QueryRead& read);
  void AddTreeItems(QTreeWidgetItem* parent, const std::vector<AccTreeItem>& items);
  void OnSelchangedAccTree();
  void OnSummaryBook();
  void OnDetailBook();
  void OnDblclkBookList();
  // The bar was dragged by delta pixels: the tree's right edge and the list's left edge
  // move with it.
  void OnSplitterDragged(int delta);
  // The node whose book the selected item shows (its parent's for a grouping directory
  // without a sub-account); false when nothing is selected.
  bool SelectedBookNode(clientnet::_ACCBOOK_NODE& node) const;
  std::string YearCode() const;
  void ShowSummaryBook();
  void ShowDetailBook();
  // A book's read that failed: the list marked unread and the failure said; true then.
  bool ShowsUnread(const clientnet::QueryRead& read);

  AccountTree m_accTree;  // the nodes; items never move in it
  QTreeWidget* m_tree;
  CSplitterBar* m_splitter;
  QRadioButton* m_summary;
  QRadioButton* m_detail;
  QLineEdit* m_bookName;
  QComboBox* m_year;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
