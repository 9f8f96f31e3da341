// See sheet_layout.h.
#include "platform/sheet/sheet_layout.h"

namespace velk::sheet {

const LayoutShape& ShapeOf(SheetLayout layout) {
  // Looked up by a linear scan, so the order of the entries matters only for the fallback below.
  static const LayoutShape kShapes[] = {
      {SheetLayout::ConsignIn, 8, true, "ConsignInSheet.xlsx"},
      {SheetLayout::ConsignOut, 8, true, "ConsignOutSheet.xlsx"},
      {SheetLayout::StockTaking, 15, false, "InvtSheet.xlsx"},
  };
  for (const LayoutShape& shape : kShapes) {
    if (shape.layout == layout) return shape;
  }
  // A layout with no entry here gets the first entry, the consign-in shape.
  return kShapes[0];
}

}  // namespace velk::sheet
