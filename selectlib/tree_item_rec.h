// One entry of the flat list from which the popup tree is built. The builders
// (tree_builders.h) make the list from the received records; the popup shows it level by
// level by parent id (tree_fill.h) and hands back the position of the chosen entry.
#pragma once

#include <cstdint>
#include <string>

namespace velk::selectlib {

// Which tree an entry belongs to; below the top level an entry hangs under the directory of
// its tree whose id is its parent id.
inline constexpr int TREE_MEMBERS = 101;
inline constexpr int TREE_BSRL_BY_CHARGE = 201;
inline constexpr int TREE_BSRL_BY_CATEGORY = 202;
inline constexpr int TREE_GOODS = 301;

// The parent id of the library's root entries.
inline constexpr int kRootParentId = -1;
// The image of an entry whose kind has no icon in its opener's image list.
inline constexpr std::uint8_t kNoImage = 255;

struct _TREEITEMREC {
  int Id = 0;              // member, relation or goods id; 0 for a root
  std::uint8_t Style = 0;  // below 32 a directory, which may have children
  int TreeCode = 0;
  int ParentId = 0;  // kRootParentId for a root
  std::string Text;
  std::uint8_t Image = kNoImage;          // position in the opener's image list
  std::uint8_t SelectedImage = kNoImage;  // always the same as Image
};

}  // namespace velk::selectlib
