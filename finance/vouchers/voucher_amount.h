// The zero check of every voucher dialog's Generate: an amount is zero when it is in whole
// cents. Amount fields are read with clientnet's ReadMoney (money_text.h) and shown with its
// MoneyText.
#pragma once

namespace velk::finance {

bool IsZeroAmount(double amount);

}  // namespace velk::finance
