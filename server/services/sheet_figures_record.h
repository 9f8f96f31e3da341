// The eight figures of a financial-sheet sum as the answers carry them: the _SHEET_FIGURES
// block (wire/finsheet_records.h) of the key sums (50571, 50583), the expense sub-accounts
// (50572), the statement records (50591, 50592) and the goods money summary (50595).
// Quantities "%-d", money "%-.2f".
#pragma once

#include <cstddef>

#include "platform/text/field.h"
#include "server/services/financial_sheet.h"

namespace velk::server {

// Writes the figures into the block that begins at `offset` of the record.
void PutSheetFigures(text::FieldWriter& record, std::size_t offset, const SheetFigures& f);

}  // namespace velk::server
