// The requests that change the books: the base records, bills and their verification,
// sub-accounts and registers, opening balances and the establishing of the accounts,
// vouchers, and the moves of the financial date. Every other request only reads.
//
// Both sides need the list: the server refuses these on a closed year's archive, and a
// client that sent one and got no answer must not call it failed, since the server may have
// stored it. The change of a password (91002) is not in the list: it changes the credential
// store, not the books, and sending it twice does no harm.
#pragma once

#include <span>

namespace velk::wire {

std::span<const int> RequestsThatChangeData();
bool ChangesData(int requestNo);

}  // namespace velk::wire
