// The colours a report list gives single cells: a list of (row, column, colour) entries in
// the order they were set. A look-up scans from the oldest entry and the first entry for the
// cell wins, so colouring a cell a second time changes nothing until the list is cleared
// (which the report list does when all its rows are deleted).
#pragma once

#include <vector>

#include "platform/ui/colors.h"

namespace velk::ui {

class CellColorList {
 public:
  void Add(int column, int row, COLORREF color) { m_entries.push_back({row, column, color}); }
  bool Find(int column, int row, COLORREF& color) const;
  void Clear() { m_entries.clear(); }
  bool empty() const { return m_entries.empty(); }

 private:
  struct Entry {
    int row;
    int column;
    COLORREF color;
  };
  std::vector<Entry> m_entries;
};

}  // namespace velk::ui
