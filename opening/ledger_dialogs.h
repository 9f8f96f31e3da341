// Which dialog a ledger of the main dialog opens, in one table: seventeen ledgers, each with
// the dialog of its family (money, goods, fixed assets and deferred items, owner's equity).
// A ledger without one (a ledger the server lists that has no opening dialog) opens nothing.
#pragma once

#include <memory>

#include "platform/ui/dialog.h"

namespace velk::opening {

// The ledger's dialog with the parent, or nullptr.
std::unique_ptr<ui::CDialog> MakeLedgerDialog(int ledgerId, QWidget* parent);
bool HasLedgerDialog(int ledgerId);

}  // namespace velk::opening
