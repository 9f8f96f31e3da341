// The figures block of the answers; see sheet_figures_record.h.
#include "server/services/sheet_figures_record.h"

#include "wire/finsheet_records.h"

namespace velk::server {

// Each field lands at the block's start plus its own offset within _SHEET_FIGURES, so the same
// block can sit at any offset of a larger record. The four quantities go through Int and the four
// sums through Money, each at its declared width.
void PutSheetFigures(text::FieldWriter& record, std::size_t offset, const SheetFigures& f) {
  using B = wire::_SHEET_FIGURES;
  const auto amount = [&](wire::FieldRef field, long long v) { record.Int(offset + field.offset, field.width, v); };
  const auto money = [&](wire::FieldRef field, double v) { record.Money(offset + field.offset, field.width, v); };
  amount(VELK_FIELD(B, OpenAmount), f.OpenAmount);
  money(VELK_FIELD(B, OpenSum), f.OpenSum);
  amount(VELK_FIELD(B, DebitAmount), f.DebitAmount);
  money(VELK_FIELD(B, DebitSum), f.DebitSum);
  amount(VELK_FIELD(B, CreditAmount), f.CreditAmount);
  money(VELK_FIELD(B, CreditSum), f.CreditSum);
  amount(VELK_FIELD(B, CloseAmount), f.CloseAmount);
  money(VELK_FIELD(B, CloseSum), f.CloseSum);
}

}  // namespace velk::server
