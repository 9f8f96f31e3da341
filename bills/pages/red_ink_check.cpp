// See red_ink_check.h.
#include "bills/pages/red_ink_check.h"

#include <algorithm>

#include "bills/pages/pending_bill_rows.h"
#include "wire/codes.h"

namespace velk::bills {

RedInkCheck CheckRedInk(const clientnet::_NETSERVICE_PARA& para,
                        const std::vector<clientnet::_SAS_BILLROWREC>& reversal) {
  RedInkCheck check;
  std::vector<clientnet::_SAS_BILLROWREC> listed;
  check.result =
      clientnet::RequestBillList(para, 0, wire::BusinessTypeClass(reversal.front().BusinessType), 0, &listed);
  if (check.result.status < 0) return check;
  const auto reverses = [&](const clientnet::_SAS_BILLROWREC& pending) {
    return !pending.ReverseId.empty() &&
           std::any_of(reversal.begin(), reversal.end(),
                       [&](const clientnet::_SAS_BILLROWREC& r) { return r.ReverseId == pending.ReverseId; });
  };
  const auto found = std::find_if(listed.begin(), listed.end(), reverses);
  if (found == listed.end()) {
    check.found = RedInkFound::kNone;
    return check;
  }
  check.found = RedInkFound::kPending;
  check.pendingBill = found->BillId.substr(0, kPendingBillNumberChars);
  return check;
}

}  // namespace velk::bills
