// The three base-record families (members and employee accounts, business relations,
// goods), registered together.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterBaseRecordHandlers(HandlerTable& table);

}  // namespace velk::server
