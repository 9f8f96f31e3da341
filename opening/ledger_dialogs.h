// Which dialog a ledger of the main dialog opens, in one table: seventeen ledgers, each with
// the dialog of its family (money, goods, fixed assets and deferred items, owner's equity).
// A ledger without one (a ledger the server lists that has no opening dialog) opens nothing.
// A dialog whose opening could not read what it shows says so and ends at once with
// kLedgerNotShown: it changed nothing, and its opener has nothing to fill again.
#pragma once

#include <memory>

#include "platform/ui/dialog.h"

namespace velk::opening {

inline constexpr int kLedgerNotShown = ui::IDABORT;

// The ledger's dialog with the parent, or nullptr.
std::unique_ptr<ui::CDialog> MakeLedgerDialog(int ledgerId, QWidget* parent);
bool HasLedgerDialog(int ledgerId);

}  // namespace velk::opening
