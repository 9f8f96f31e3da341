// First-entry-wins look-up of cell colours; see cell_colors.h.
#include "platform/ui/cell_colors.h"

namespace velk::ui {

bool CellColorList::Find(int column, int row, COLORREF& color) const {
  for (const Entry& e : m_entries) {
    if (e.row == row && e.column == column) {
      color = e.color;
      return true;
    }
  }
  return false;
}

}  // namespace velk::ui
