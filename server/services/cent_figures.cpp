// Figures in cents; see cent_figures.h.
#include "server/services/cent_figures.h"

#include "platform/text/number.h"

namespace velk::server {

CentFigures CentFigures::Of(const SheetFigures& f) {
  // Quantities are copied unchanged; only the four sums of money become whole cents.
  return {f.OpenAmount,
          f.DebitAmount,
          f.CreditAmount,
          f.CloseAmount,
          text::ToCents(f.OpenSum),
          text::ToCents(f.DebitSum),
          text::ToCents(f.CreditSum),
          text::ToCents(f.CloseSum)};
}

void CentFigures::Add(const CentFigures& o) {
  openAmount += o.openAmount;
  debitAmount += o.debitAmount;
  creditAmount += o.creditAmount;
  closeAmount += o.closeAmount;
  // The money is added as integer cents, so adding thousands of rows gathers no rounding error.
  open += o.open;
  debit += o.debit;
  credit += o.credit;
  close += o.close;
}

SheetFigures CentFigures::ToFigures() const {
  // Cents become money again only here, once the whole sum has been taken.
  return {openAmount,
          debitAmount,
          creditAmount,
          closeAmount,
          text::FromCents(open),
          text::FromCents(debit),
          text::FromCents(credit),
          text::FromCents(close)};
}

}  // namespace velk::server
