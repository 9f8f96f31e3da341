// See voucher_amount.h.
#include "finance/vouchers/voucher_amount.h"

#include "platform/text/number.h"

namespace velk::finance {

// Compares the cent count from text::ToCents with 0, not the double itself.
bool IsZeroAmount(double amount) { return text::ToCents(amount) == 0; }

}  // namespace velk::finance
