// Books made through the real requests, as the client programs make them: opening balances
// and the establishing of the accounts. Every call goes over TCP through a ServerSession, so
// the same calls serve a TestServer and a kestrune process.
#pragma once

#include <string>
#include <vector>

#include "server/testing/server_session.h"

namespace velk::testing {

// One opening balance as the opening-accounts client enters it (50201).
struct OpeningEntry {
  int ledger = 0, sub = 0, member = 0, relation = 0, goods = 0;
  std::string money = "0.00";
  int amount = 0, periods = 0;
  std::string salvage = "0.00";
};

// 50201: one opening balance.
RawAnswer AddOpeningOn(const ServerSession& session, const OpeningEntry& e);
// 50202: establishes the accounts from the date ("YYYY-MM-DD").
RawAnswer EstablishAccountsOn(const ServerSession& session, const std::string& startDate);

}  // namespace velk::testing
