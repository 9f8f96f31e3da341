// The lists of the query dialogs described as tables: each column's heading, alignment and
// width, and each row as the texts of its cells. The Qt-free rules build these; the
// dialogs put them into their report lists (report_list.h) unchanged.
#pragma once

#include <string>
#include <vector>

namespace velk::finance {

// Alignments, numbered as the report list's column formats.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCenter = 2;

struct ReportColumn {
  const char* heading;
  int format;  // kAlign...
  int width;   // pixels
};

using ReportColumns = std::vector<ReportColumn>;
using ReportRow = std::vector<std::string>;  // one text per column; missing cells are empty

}  // namespace velk::finance
