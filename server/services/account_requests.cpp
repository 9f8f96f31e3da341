// Registration of the account and voucher requests; see account_requests.h.
#include "server/services/account_requests.h"

#include "server/services/id_trees_registers.h"
#include "server/services/sub_accounts.h"
#include "server/services/voucher_queries.h"
#include "server/services/voucher_save.h"
#include "wire/requests.h"

namespace velk::server {

// Registers the sub-account handlers, then the id-tree and register handlers, then the three
// voucher requests; of these three, only the voucher save is given an archive plan
// (VoucherSaveArchives), which names the closed years to attach.
void RegisterAccountAndVoucherHandlers(HandlerTable& table) {
  RegisterSubAccountHandlers(table);
  RegisterIdTreeAndRegisterHandlers(table);
  table.Add(wire::REQ_VOUCHER_SAVE, HandleVoucherSave, VoucherSaveArchives);
  table.Add(wire::REQ_VOUCHER_LAST_ID, HandleVoucherLastId);
  table.Add(wire::REQ_VOUCHER_QUERY, HandleVoucherQuery);
}

}  // namespace velk::server
