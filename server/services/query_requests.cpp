// Registration of the query and statement requests; see query_requests.h.
#include "server/services/query_requests.h"

#include "server/services/ledger_books.h"

namespace velk::server {

void RegisterQueryHandlers(HandlerTable& table) {
  RegisterLedgerBookHandlers(table);
}

}  // namespace velk::server
