// The entry-list builders; see tree_builders.h.
#include "selectlib/tree_builders.h"

#include "wire/codes.h"

namespace velk::selectlib {
namespace {

// An unknown style gives icon id 0. No image list holds 0, so ImageOf turns that into kNoImage.
int MemberIcon(int style) {
  switch (style) {
    case wire::STYLE_DIRECTORY: return IDI_MEMBER_DIR;
    case wire::STYLE_MEMBER_FEMALE: return IDI_MEMBER_FEMALE;
    case wire::STYLE_MEMBER: return IDI_MEMBER;
    case wire::STYLE_UNIT: return IDI_UNIT;
    default: return 0;
  }
}

int GoodsIcon(int style) {
  switch (style) {
    case wire::STYLE_DIRECTORY: return IDI_GOODS_DIR;
    case wire::STYLE_INVT: return IDI_GOODS;
    default: return 0;
  }
}

// Every style gets an icon here: directory styles get the directory icon and all others the
// relation icon.
int BsRlIcon(int style) { return wire::IsDirectoryStyle(style) ? IDI_BSRL_DIR : IDI_BSRL; }

// Any tree code other than members or goods, which includes both relation trees, gets the relation
// directory icon.
int RootIcon(int treeCode) {
  switch (treeCode) {
    case TREE_MEMBERS: return IDI_MEMBER_DIR;
    case TREE_GOODS: return IDI_GOODS_DIR;
    default: return IDI_BSRL_DIR;
  }
}

// One image serves as both Image and SelectedImage.
_TREEITEMREC Entry(int id, std::uint8_t style, int treeCode, int parentId, std::string text, std::uint8_t image) {
  return _TREEITEMREC{id, style, treeCode, parentId, std::move(text), image, image};
}

}  // namespace

// Items and sources are pushed together, so position i in one always matches position i in the
// other.
void TreeEntries::Add(_TREEITEMREC item, int source) {
  items.push_back(std::move(item));
  sources.push_back(source);
}

void AppendMembers(TreeEntries& out, const std::vector<_SAS_MEMBERREC>& members, const IconList& icons) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    const _SAS_MEMBERREC& m = members[i];
    out.Add(Entry(m.Id, m.Style, TREE_MEMBERS, m.ParentId, m.Name, ImageOf(icons, MemberIcon(m.Style))),
            static_cast<int>(i));
  }
}

void AppendRoot(TreeEntries& out, int treeCode, std::uint8_t style, const std::string& text, const IconList& icons) {
  out.Add(Entry(0, style, treeCode, kRootParentId, text, ImageOf(icons, RootIcon(treeCode))), kNoSource);
}

void AppendBsRlByCharge(TreeEntries& out, const std::string& rootText, const std::vector<_SAS_MEMBERREC>& chargeMembers,
                        const std::vector<_SAS_BSRELATIONDETAIL>& relations, const IconList& icons) {
  // The entries go in this order: root, then groups, then relations. Each group's parent is 0, the
  // root's id.
  AppendRoot(out, TREE_BSRL_BY_CHARGE, wire::STYLE_CHARGE_PERSON, rootText, icons);
  const std::uint8_t groupImage = ImageOf(icons, IDI_BSRL_DIR);
  for (const _SAS_MEMBERREC& m : chargeMembers) {
    // A group takes its member's id. A relation with ChargeId 32 therefore hangs under the group
    // with Id 32, and ChargeId 0 puts it under the root.
    out.Add(Entry(m.Id, wire::STYLE_CHARGE_PERSON, TREE_BSRL_BY_CHARGE, 0, kChargeGroupPrefix + m.Name, groupImage),
            kNoSource);
  }
  const std::uint8_t relationImage = ImageOf(icons, IDI_BSRL);
  for (std::size_t i = 0; i < relations.size(); ++i) {
    const _SAS_BSRELATIONDETAIL& r = relations[i];
    // The source stays the original index, so skipped directories leave gaps. For relations
    // [directory, relation], the relation's source is 1.
    if (wire::IsDirectoryStyle(r.Style)) continue;  // directories belong to the tree by category only
    out.Add(Entry(r.Id, r.Style, TREE_BSRL_BY_CHARGE, r.ChargeId, r.Name, relationImage), static_cast<int>(i));
  }
}

void AppendBsRlByCategory(TreeEntries& out, const std::string& rootText,
                          const std::vector<_SAS_BSRELATIONDETAIL>& relations, const IconList& icons) {
  AppendRoot(out, TREE_BSRL_BY_CATEGORY, wire::STYLE_DIRECTORY, rootText, icons);
  for (std::size_t i = 0; i < relations.size(); ++i) {
    const _SAS_BSRELATIONDETAIL& r = relations[i];
    // Directories are kept here, and each record hangs under its ParentId.
    out.Add(Entry(r.Id, r.Style, TREE_BSRL_BY_CATEGORY, r.ParentId, r.Name, ImageOf(icons, BsRlIcon(r.Style))),
            static_cast<int>(i));
  }
}

void AppendGoods(TreeEntries& out, const std::vector<_SAS_INVENTORYREC>& goods, const IconList& icons) {
  for (std::size_t i = 0; i < goods.size(); ++i) {
    const _SAS_INVENTORYREC& g = goods[i];
    // A record named "A" with model "M6" and unit "box" shows as "A[M6][box]". A directory shows
    // its bare name.
    std::string text = wire::IsDirectoryStyle(g.Style) ? g.Name : g.Name + "[" + g.Model + "][" + g.Unit + "]";
    out.Add(Entry(g.Id, g.Style, TREE_GOODS, g.ParentId, std::move(text), ImageOf(icons, GoodsIcon(g.Style))),
            static_cast<int>(i));
  }
}

}  // namespace velk::selectlib
