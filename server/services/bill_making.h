// Bills not yet verified: making (31101), deleting (31121), and bringing a closed year's
// base records over for a red-ink bill (31131). Bodies in wire/bill_records.h.
#pragma once

#include <string>
#include <vector>

#include "server/core/request_context.h"

namespace velk::server {

int HandleBillMake(RequestContext& ctx);           // 31101
int HandleBillDelete(RequestContext& ctx);         // 31121
int HandleBillImportHistory(RequestContext& ctx);  // 31131

// The ArchivePlan of 31131: the year its body names.
std::vector<std::string> BillImportArchives(const text::FieldReader& body);

}  // namespace velk::server
