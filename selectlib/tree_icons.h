// The library's icons by resource id, and the image lists that each opener gives its popup:
// an image list is a list of icon ids, and an entry's image is the position of its icon in
// the list of the opener that shows it. The pictures themselves are drawn in
// select_icons.h.
#pragma once

#include <cstdint>
#include <vector>

#include "selectlib/tree_item_rec.h"

namespace velk::selectlib {

inline constexpr int IDI_MEMBER_DIR = 1002;     // member directories and the member root
inline constexpr int IDI_MEMBER_FEMALE = 1003;  // member Style 32
inline constexpr int IDI_MEMBER = 1004;         // member Style 33
inline constexpr int IDI_UNIT = 1005;           // member Style 34
inline constexpr int IDI_BSRL_DIR = 1006;       // relation roots, directories and groups
inline constexpr int IDI_BSRL = 1007;           // business relations
inline constexpr int IDI_GOODS = 1008;          // goods records
inline constexpr int IDI_GOODS_DIR = 1009;      // goods directories and the goods root

using IconList = std::vector<int>;

inline const IconList kMemberIcons{IDI_MEMBER_DIR, IDI_MEMBER_FEMALE, IDI_MEMBER, IDI_UNIT};
inline const IconList kBsRlIcons{IDI_BSRL_DIR, IDI_BSRL};
inline const IconList kGoodsIcons{IDI_GOODS_DIR, IDI_GOODS};
inline const IconList kMemberBsRlIcons{IDI_MEMBER_DIR, IDI_MEMBER_FEMALE, IDI_MEMBER, IDI_UNIT, IDI_BSRL_DIR, IDI_BSRL};

// The position of the icon in the list; kNoImage when it is not there (or iconId is 0).
inline std::uint8_t ImageOf(const IconList& icons, int iconId) {
  for (std::size_t i = 0; i < icons.size(); ++i)
    if (icons[i] == iconId) return static_cast<std::uint8_t>(i);
  return kNoImage;
}

}  // namespace velk::selectlib
