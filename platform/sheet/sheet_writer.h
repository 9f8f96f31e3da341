// Writes one export as a new .xlsx workbook with a single sheet, named after the caller's
// caption (SheetNameOf), in a private file of its own (private_file.h):
//   A1 (and F1 where the layout has it)  the heading texts as given
//   row 2                               the list's column captions, bold
//   row i + 3, from column A            list row i
//   column widths                       the list's, in pixels
// A cell of a figures column whose text is a figure (sheet_figure.h) is written as that
// number, money (a figure with a fraction) in the format "0.00", so that a SUM over the
// column adds it up. Every other cell is written as a string with exactly the given text,
// never as a formula: a name from outside that begins with "=" stays the text it is. An
// empty text leaves its cell empty. Each call makes a new file; nothing is ever overwritten.
//
// Statuses:
//   Ok           written; `path` names the file
//   BadShape     captions or a row not as wide as the layout, F1 given to a layout
//                without it, or a layout without columns or file name; nothing is made
//   NoFolder     no private folder can be made under the temporary folder (missing, full,
//                not a folder); `error` holds errno
//   NoFile       the folder was made but not the file in it; `error` holds errno
//   WriteFailed  the workbook could not be written; `detail` says why; nothing is left
#pragma once

#include <string>

#include "platform/sheet/sheet_content.h"

namespace velk::sheet {

enum class SheetStatus { Ok, BadShape, NoFolder, NoFile, WriteFailed };

struct SheetResult {
  SheetStatus status = SheetStatus::Ok;
  std::string path;  // the written file, when Ok
  int error = 0;     // errno of NoFolder and NoFile
  std::string detail;

  bool ok() const { return status == SheetStatus::Ok; }
};

SheetResult WriteSheet(const SheetContent& content);

}  // namespace velk::sheet
