// Every request number the server serves, with its handler. Each request family adds its
// handlers in its own Register function, called from RegisterAllHandlers.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterAllHandlers(HandlerTable& table);

}  // namespace velk::server
