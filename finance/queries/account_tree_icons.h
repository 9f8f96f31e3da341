// The two pictures of the account tree, drawn here (no image files): a closed folder for
// directories (icon 176, image 0) and a ruled sheet for leaves (icon 177, image 1).
#pragma once

#include <QIcon>

namespace velk::finance {

inline constexpr int IDI_TREE_DIRECTORY = 176;
inline constexpr int IDI_TREE_LEAF = 177;

// The picture of a tree image (kTreeImageDirectory or kTreeImageLeaf).
QIcon AccountTreeImage(int image);

}  // namespace velk::finance
