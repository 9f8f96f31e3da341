// Verification of bills into stock (32101): the warehouse keeper's confirmation that the
// goods of unverified bill rows came in or went out.
#pragma once

#include <string>
#include <vector>

#include "server/core/request_context.h"

namespace velk::server {

int HandleBillVerify(RequestContext& ctx);  // 32101

// The ArchiveLookup of 32101: the years of the verified rows that the named rows reverse.
std::vector<std::string> ReversedYears(store::Database& db, const text::FieldReader& body);

}  // namespace velk::server
