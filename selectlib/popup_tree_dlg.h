// CPopupTreeDlg: the modal popup in which every opener of the selection library shows its
// trees. It lays the entry list out as a tree (tree_fill.h), collapsed, nothing selected,
// and hands back the position of the accepted entry.
//
// Controls: tree 1020, buttons IDOK "确定" (the default) and IDCANCEL "取消".
// Accepting (OK, Enter or a double-click in the tree): without a selected entry nothing
// happens; otherwise its position goes to the caller's integer, and the popup closes with
// IDOK unless the mode refuses the entry (SEL_ITEMS: a directory, root or group;
// SEL_DIRECTORIES: a record), in which case it stays open. Cancel closes with IDCANCEL.
// Reload, while the popup is open, replaces the entry list and lays the tree out anew,
// keeping the user's place: the branches open, the picked entry (by tree, id and kind) and
// the scroll position; later choices refer to the new list. Sends no request and handles no notice itself:
// its opener refreshes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "selectlib/select_icons.h"
#include "selectlib/tree_item_rec.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace velk::selectlib {

inline constexpr int IDC_POPUP_TREE = 1020;

class CPopupTreeDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CPopupTreeDlg(QWidget* parent, const std::string& caption, std::vector<_TREEITEMREC> entries, ImageList images,
                std::uint8_t mode, int* chosenIndex);

  void Reload(std::vector<_TREEITEMREC> entries);
  // The list the popup shows now (the last one Reload gave).
  const std::vector<_TREEITEMREC>& Entries() const { return m_entries; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void OnDblclkTree(QTreeWidgetItem* item);

  std::string m_caption;
  std::vector<_TREEITEMREC> m_entries;
  ImageList m_images;
  std::uint8_t m_mode;
  int* m_chosenIndex;
  QTreeWidget* m_tree;
};

}  // namespace velk::selectlib
