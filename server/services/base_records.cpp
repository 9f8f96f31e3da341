// Registration of the base-record families; see base_records.h.
#include "server/services/base_records.h"

#include "server/services/business_relations.h"
#include "server/services/goods.h"
#include "server/services/members.h"

namespace velk::server {

void RegisterBaseRecordHandlers(HandlerTable& table) {
  RegisterMemberHandlers(table);
  RegisterBsRelationHandlers(table);
  RegisterGoodsHandlers(table);
}

}  // namespace velk::server
