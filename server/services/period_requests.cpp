// Registration of the period requests; see period_requests.h.
#include "server/services/period_requests.h"

#include "server/services/background_settlement.h"
#include "server/services/establish_accounts.h"
#include "server/services/next_financial_day.h"
#include "server/services/opening_balances.h"
#include "wire/requests.h"

namespace velk::server {

void RegisterPeriodHandlers(HandlerTable& table) {
  // This registers 50201, 50221 and 50241 through the opening-balance module's own registration.
  RegisterOpeningBalanceHandlers(table);
  table.Add(wire::REQ_ESTABLISH_ACCOUNTS, HandleEstablishAccounts);
  // Within this function, only this request is given a prepare step. PrepareNextFinDay attaches
  // the year's new archive before the handler runs.
  table.Add(wire::REQ_NEXT_FIN_DAY, HandleNextFinDay, PrepareNextFinDay);
  RegisterBackgroundSettlement(table);
}

}  // namespace velk::server
