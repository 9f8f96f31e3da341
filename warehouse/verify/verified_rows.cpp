// Whether a bill gone was verified; see verified_rows.h.
#include "warehouse/verify/verified_rows.h"

#include <cstddef>

namespace velk::warehouse {
namespace {

// Compares each column a verified row keeps from its pending row; BillId is left out because the
// verified row has a new id.
bool SameRow(const clientnet::_SAS_BILLROWREC& p, const clientnet::_SAS_STOCKBILLREC& v) {
  return p.MakerId == v.MakerId && p.MakeTime == v.MakeTime && p.BusinessType == v.BusinessType && p.OpId == v.OpId &&
         p.BsRlId == v.BsRlId && p.PaymentMode == v.PaymentMode && p.Descript == v.Descript &&
         p.ActionType == v.ActionType && p.SubId == v.SubId && p.InvtId == v.InvtId && p.Remark == v.Remark &&
         p.Amount == v.Amount && p.SumofMoney == v.SumofMoney && p.ReverseId == v.ReverseId;
}

}  // namespace

std::string MadeOn(const std::vector<clientnet::_SAS_BILLROWREC>& bill) {
  // Keeps the first ten characters of the first row's make time; an empty bill gives an empty
  // string.
  return bill.empty() ? std::string() : bill.front().MakeTime.substr(0, 10);
}

bool AllRowsVerified(const std::vector<clientnet::_SAS_BILLROWREC>& bill,
                     const std::vector<clientnet::_SAS_STOCKBILLREC>& verified) {
  // An empty bill counts as not verified.
  if (bill.empty()) return false;
  // Marks the verified rows already matched, so two identical pending rows need two identical
  // verified rows.
  std::vector<bool> taken(verified.size(), false);
  for (const clientnet::_SAS_BILLROWREC& row : bill) {
    // Takes the first unmatched verified row equal to this row; if none is left, the bill is not
    // wholly verified.
    std::size_t i = 0;
    while (i < verified.size() && (taken[i] || !SameRow(row, verified[i]))) ++i;
    if (i == verified.size()) return false;
    taken[i] = true;
  }
  return true;
}

}  // namespace velk::warehouse
