// The procedure that the selection dialogs and the id picker share: read the tree of their
// kind, run the popup over it while a pointer of the opener's points at it, and refresh the
// open popup when the client asks. A tree that could not be read is never shown as the
// books: its failure is said, once, with the server's words (or the network's), through the
// program's box (clientnet/ui/failure_box.h); no popup opens then, and an open one keeps
// the tree it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_service_para.h"
#include "selectlib/selection_result.h"
#include "selectlib/selection_tree.h"
#include "selectlib/tree_item_rec.h"

class QWidget;

namespace velk::selectlib {

class CPopupTreeDlg;

// A caption or code as the client gave it; a null pointer is an empty text.
inline std::string TextOf(const char* text) { return text ? text : ""; }

// Reads the kind's tree; a failed read is said over `parent` and gives nothing.
std::optional<SelectionTree> ReadSelectionTree(QWidget* parent, TreeKind kind, const clientnet::_NETSERVICE_PARA& para,
                                               std::string_view code);

// The accepted entry: its position and the list it indexes (the last one the popup showed).
struct PopupChoice {
  int index = -1;
  std::vector<_TREEITEMREC> entries;
  // The chosen entry; nothing when the position lies outside the list.
  const _TREEITEMREC* Entry() const;
};

// Runs the popup modally over `entries` with the kind's image list. *slot points at the
// popup from just before it runs until it has closed (RefreshPopup reaches it through the
// slot). Nothing when it ended other than with IDOK, or when the parent window was destroyed
// while it ran (the popup went with it; the slot, which may have gone too, is left alone).
std::optional<PopupChoice> RunPopup(CPopupTreeDlg** slot, QWidget* parent, const std::string& caption, TreeKind kind,
                                    std::uint8_t mode, std::vector<_TREEITEMREC> entries);

// When a popup is open, reads the kind's tree anew, hands its entries to the popup and
// returns the tree (for the caller's record array); otherwise sends nothing and returns
// nothing. A read that failed is said over the popup, which keeps its entries, and returns
// nothing.
std::optional<SelectionTree> RefreshPopup(CPopupTreeDlg* popup, TreeKind kind, const clientnet::_NETSERVICE_PARA& para,
                                          const std::string& code);

// What an opener was given by its client.
struct SelectionSetup {
  QWidget* parent;
  const std::string& caption;
  const clientnet::_NETSERVICE_PARA& para;
  const std::string& code;
  std::uint8_t mode;
};

// What differs between the three dialogs that hand back a whole record.
template <class Record>
struct RecordDialogTraits;
template <>
struct RecordDialogTraits<_SAS_MEMBERREC> {
  static constexpr TreeKind kind = TreeKind::Members;
  static constexpr const char* allText = kAllMembersText;
  static std::vector<_SAS_MEMBERREC> Records(const SelectionTree& t) { return MemberRecords(t); }
};
template <>
struct RecordDialogTraits<_SAS_BSRELATIONDETAIL> {
  static constexpr TreeKind kind = TreeKind::BsRelations;
  static constexpr const char* allText = kAllBsRelationsText;
  static std::vector<_SAS_BSRELATIONDETAIL> Records(const SelectionTree& t) { return BsRlRecords(t); }
};
template <>
struct RecordDialogTraits<_SAS_INVENTORYREC> {
  static constexpr TreeKind kind = TreeKind::Goods;
  static constexpr const char* allText = kAllGoodsText;
  static std::vector<_SAS_INVENTORYREC> Records(const SelectionTree& t) { return InvtRecords(t); }
};

// DoSelect of a record dialog: reads, pairs a fresh record array with the entries, runs
// the popup and copies the chosen record into `out`; 1 then, 0 (and `out` untouched) when
// the read failed, the user cancelled or the chosen position has no record.
template <class Record>
int SelectRecord(const SelectionSetup& s, CPopupTreeDlg** slot, std::vector<Record>& records, Record& out) {
  using T = RecordDialogTraits<Record>;
  std::optional<SelectionTree> tree = ReadSelectionTree(s.parent, T::kind, s.para, s.code);
  if (!tree) return 0;
  records = T::Records(*tree);
  const auto choice = RunPopup(slot, s.parent, s.caption, T::kind, s.mode, std::move(tree->entries.items));
  *slot = nullptr;  // also when the popup went with its parent window
  if (!choice) return 0;
  const auto chosen = ChosenRecord(records, choice->index, T::allText);
  if (!chosen) return 0;
  out = *chosen;
  return 1;
}

// RefreshTreeItem of a record dialog: with a popup open, the records and entries anew.
template <class Record>
void RefreshRecords(const SelectionSetup& s, CPopupTreeDlg* popup, std::vector<Record>& records) {
  using T = RecordDialogTraits<Record>;
  if (auto tree = RefreshPopup(popup, T::kind, s.para, s.code)) records = T::Records(*tree);
}

}  // namespace velk::selectlib
