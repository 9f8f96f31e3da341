// What a verification dialog shows of a bill; see verify_bill_lines.h.
#include "warehouse/verify/verify_bill_lines.h"

#include "clientnet/bill_row_texts.h"

namespace velk::warehouse {

VerifyHead HeadOf(const _SAS_BILLROWREC& first) {
  return {first.MakerName, first.MakerStyle, first.BsRlName, first.OpName, first.OpStyle, first.Descript};
}

std::vector<std::string> DetailCells(const VerifyBillKind& kind, const _SAS_BILLROWREC& r) {
  return clientnet::BillRowCells(r, kind.IsTrade());
}

std::vector<int> RedDetailColumns(const VerifyBillKind& kind, const _SAS_BILLROWREC& r) {
  return clientnet::RedBillRowColumns(r, kind.IsTrade());
}

ui::COLORREF DetailBackground(const VerifyBillKind& kind, int line) {
  switch (line % 3) {
    case 0: return kind.firstColor;
    case 1: return kind.secondColor;
    default: return ui::RGB(255, 255, 255);
  }
}

std::vector<std::string> RowIdsOf(const std::vector<_SAS_BILLROWREC>& rows) {
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (const _SAS_BILLROWREC& r : rows) ids.push_back(r.BillId);
  return ids;
}

}  // namespace velk::warehouse
