// Which ledger book a node of the account tree stands for, and how it is asked for and
// named: the key that requests 50584 and 50585 send, the book's name above the list, its
// layout, and the year it is read from.
#pragma once

#include <string>

#include "clientnet/accbook_node.h"
#include "finance/queries/ledger_book_rows.h"

namespace velk::finance {

// A grouping directory without a sub-account (Id and SubId both 0) has no book of its own:
// its parent's node stands for it (one level up only).
bool NeedsParentBook(const clientnet::_ACCBOOK_NODE& node);

// The ledger's name, then "-" and each of sub-account, member, business relation and goods
// that the node names (id not 0), in that order.
std::string BookName(const clientnet::_ACCBOOK_NODE& node);

// Quantity columns for one goods record of 1261, 1405, 6001 or 6401, and for one fixed
// asset (1601 with a sub-account); money columns otherwise.
BookLayout DetailLayoutOf(const clientnet::_ACCBOOK_NODE& node);

// The year code the books send: the chosen year as a number ("2024", the current year
// too, which the server reads from the current books); "CUR" when no year is listed.
std::string BookYearCode(bool yearChosen, int year);

// The book of one business partner's current account on one ledger, as the partner views
// ask for it: Id = BsRelationId = the partner, Style 32, Kind 2, the ledger, no names.
clientnet::_ACCBOOK_NODE CurrentAccountNode(int partnerId, int ledgerId);

}  // namespace velk::finance
