// What a verification dialog shows of a bill; see verify_bill_lines.h.
#include "warehouse/verify/verify_bill_lines.h"

namespace velk::warehouse {

VerifyHead HeadOf(const _SAS_BILLROWREC& first) {
  return {first.MakerName, first.MakerStyle, first.BsRlName, first.OpName, first.OpStyle, first.Descript};
}

std::vector<std::string> RowIdsOf(const std::vector<_SAS_BILLROWREC>& rows) {
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (const _SAS_BILLROWREC& r : rows) ids.push_back(r.BillId);
  return ids;
}

}  // namespace velk::warehouse
