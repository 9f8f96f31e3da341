// A column of a report list as the screens' column tables describe it: heading, alignment,
// width and, where it is wider than the heading, the widest text the column holds (a name
// as long as its field takes, a reference of fixed shape), so that the screen-fit check can
// tell a column that cuts it (list_fit.h). The tables live in the Qt-free rules beside the
// dialogs; a CListCtrlEx takes them with InsertColumns (clientnet/ui/list_ctrl_ex.h).
#pragma once

namespace velk::ui {

// The alignment of a column's texts, numbered as the list's column formats (LVCFMT_LEFT,
// LVCFMT_RIGHT, LVCFMT_CENTER). An enum of its own, so that a table whose entries put the
// width before the alignment does not compile. A right-aligned column holds figures: one it
// cannot hold shows as "###", a text of another column is shortened with "…" (cell_text.h).
enum ColumnFormat { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

struct ListColumn {
  const char* heading;
  ColumnFormat format;
  int width;                     // pixels
  const char* widest = nullptr;  // UTF-8; nullptr: no text wider than the heading
};

}  // namespace velk::ui
