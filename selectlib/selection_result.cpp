// Records and choices handed back by a selection; see selection_result.h.
#include "selectlib/selection_result.h"

#include "wire/codes.h"

namespace velk::selectlib {
namespace {

// Per entry: a copy of its received record, else the stand-in made from the entry.
template <class Record, class StandIn>
std::vector<Record> Paired(const TreeEntries& entries, const std::vector<Record>& received, StandIn standIn) {
  // One record per entry, in entry order, so result position i always belongs to popup entry i.
  std::vector<Record> out;
  out.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // sources[i] indexes the entry's own received list; a negative or too-large value means a root
    // or group, whose record is built from the entry. For the member tree, sources {0, 1, -1} give
    // received[0], received[1], then the root's record.
    const int source = entries.sources[i];
    if (source >= 0 && static_cast<std::size_t>(source) < received.size())
      out.push_back(received[source]);
    else
      out.push_back(standIn(entries.items[i]));
  }
  return out;
}

}  // namespace

std::vector<_SAS_MEMBERREC> MemberRecords(const SelectionTree& tree) {
  // The member tree has one root, so the entry itself is not needed.
  return Paired(tree.entries, tree.members, [](const _TREEITEMREC&) {
    return _SAS_MEMBERREC{0, "企业成员", wire::STYLE_DIRECTORY, kRootParentId};
  });
}

std::vector<_SAS_BSRELATIONDETAIL> BsRlRecords(const SelectionTree& tree) {
  return Paired(tree.entries, tree.relations, [](const _TREEITEMREC& e) {
    _SAS_BSRELATIONDETAIL r;
    r.Id = e.Id;
    r.Style = e.Style;
    // A root keeps an empty name here; ChosenRecord replaces it with the all-relations text when
    // chosen.
    if (e.Id != 0) r.Name = e.Text;  // a group; a root's name is given on return
    return r;
  });
}

std::vector<_SAS_INVENTORYREC> InvtRecords(const SelectionTree& tree) {
  return Paired(tree.entries, tree.goods, [](const _TREEITEMREC&) {
    _SAS_INVENTORYREC r;
    r.Name = "商品分类目录";
    r.Style = wire::STYLE_DIRECTORY;
    r.ParentId = kRootParentId;
    return r;
  });
}

IdChoice PickerChoice(TreeKind kind, const _TREEITEMREC& entry) {
  // Starts from the picker's kind as id type; only kind 3 splits by tree, giving 1 for the member
  // tree and 2 for either relation tree.
  IdChoice c{static_cast<int>(kind), entry.Id, entry.Style, entry.Text};
  if (kind == TreeKind::MembersOrBsRelations) c.idType = entry.TreeCode == TREE_MEMBERS ? 1 : 2;
  // Non-root entries keep their text and Style as shown. A root gets its tree's all-text, and a
  // relation root is forced to directory Style, so the by-charge root of Style 2 reports Style 1.
  if (entry.Id != 0) return c;
  switch (c.idType) {
    case 1: c.name = kAllMembersText; break;
    case 2:
      c.name = kAllBsRelationsText;
      c.style = wire::STYLE_DIRECTORY;
      break;
    case 4: c.name = kAllGoodsText; break;
    default: break;
  }
  return c;
}

IdChoice MbBrChoice(const _TREEITEMREC& entry) {
  const int idType = entry.TreeCode == TREE_MEMBERS ? 1 : 2;
  IdChoice c{idType, entry.Id, entry.Style, entry.Text};
  // Unlike PickerChoice, a relation root keeps its own Style here.
  if (entry.Id == 0) c.name = idType == 1 ? kAllMembersText : kAllBsRelationsText;
  return c;
}

}  // namespace velk::selectlib
