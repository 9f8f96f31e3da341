// Storing a row of a ledger dialog from its entry fields (request 50201), as "添加" does in the
// dialogs of the money, goods, fixed-asset and deferred-item ledgers.
//
// A refused add, or one that never went out, is said and the fields are kept. An add whose
// answer never came may have stored the row: the box asks the user to look before adding
// again, so the dialog's list is read again first, and shows the row when the server holds
// it; the fields are kept, and a second "添加" of the same key is refused by the server, so the
// row is never stored twice.
//
//   if (!AddRow(this, row, [this] { FillRows(); })) return;   // fields kept
#pragma once

#include <functional>

#include "clientnet/opening_requests.h"

class QWidget;

namespace velk::opening {

// True when the server stored the row and said so.
bool AddRow(QWidget* parent, const clientnet::_OPENING_ROW& row, const std::function<void()>& fillRows);

}  // namespace velk::opening
