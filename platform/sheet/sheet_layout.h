// What each layout fixes: how many list columns it takes, whether it has the F1 heading cell,
// and the name of its file (after the workbook templates the reports were first drawn on).
#pragma once

#include "platform/sheet/sheet_content.h"

namespace velk::sheet {

struct LayoutShape {
  SheetLayout layout;
  int columns;
  bool hasF1;
  const char* fileName;
};

const LayoutShape& ShapeOf(SheetLayout layout);

}  // namespace velk::sheet
