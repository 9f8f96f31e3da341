// The pictures of the library's icons (tree_icons.h), drawn here at run time: small
// folders, persons, a building, a parcel. An image list is the opener's icon list turned
// into pictures; an entry's image is a position in it.
#pragma once

#include <QIcon>

#include <cstdint>
#include <vector>

#include "selectlib/tree_icons.h"

namespace velk::selectlib {

using ImageList = std::vector<QIcon>;

// The picture of one icon id; a null icon for an id the library does not have. Needs the
// application object.
QIcon SelectIcon(int iconId);
ImageList MakeImageList(const IconList& icons);
// The picture at an image position; a null icon for kNoImage or a position past the list.
QIcon ImageAt(const ImageList& images, std::uint8_t image);

}  // namespace velk::selectlib
