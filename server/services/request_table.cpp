#include "server/services/request_table.h"

namespace velk::server {

void RegisterAllHandlers(HandlerTable& table) {
  (void)table;
  // Request families register here as they are built.
}

}  // namespace velk::server
