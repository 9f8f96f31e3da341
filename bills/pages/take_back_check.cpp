// See take_back_check.h.
#include "bills/pages/take_back_check.h"

#include <algorithm>

namespace velk::bills {

TakeBackCheck CheckTakeBack(const clientnet::_NETSERVICE_PARA& para, int businessType,
                            const std::vector<std::string>& rowIds) {
  std::vector<clientnet::_SAS_BILLROWREC> listed;
  TakeBackCheck check;
  check.result = clientnet::RequestBillList(para, 0, businessType, 0, &listed);
  // A failed list (status below 0) returns with found still kUnknown and result holding the
  // failure.
  if (check.result.status < 0) return check;
  // One listed row among rowIds is enough for kNotTaken, since the server deletes a bill's rows
  // all or none.
  const bool left = std::any_of(listed.begin(), listed.end(), [&](const clientnet::_SAS_BILLROWREC& r) {
    return std::find(rowIds.begin(), rowIds.end(), r.BillId) != rowIds.end();
  });
  check.found = left ? TakeBackFound::kNotTaken : TakeBackFound::kTaken;
  return check;
}

}  // namespace velk::bills
