// See voucher_draft.h.
#include "finance/vouchers/voucher_draft.h"

#include <algorithm>

#include "platform/text/number.h"

namespace velk::finance {

VoucherBuilder::VoucherBuilder(VoucherMaker maker, std::string descript)
    : m_maker(std::move(maker)), m_descript(std::move(descript)) {}

VoucherBuilder& VoucherBuilder::Add(const LineValues& v) {
  // An explicit LineId is used as given. Otherwise the line's number is one more than the count of
  // lines already added with the same TabId. For example, with two lines on tab 1 and one on tab
  // 2, the next tab-1 line gets 3.
  const int lineId =
      v.LineId != 0 ? v.LineId : 1 + static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const auto& l) {
                                   return l.TabId == v.TabId;
                                 }));
  // Empty ServiceDate and Descript fall back to the maker's date and the builder's summary. The
  // money is rounded to cents, and ReverseId is always empty.
  m_lines.push_back(clientnet::MakeVoucherLine(
      v.TabId, lineId, m_maker.MemberId, m_maker.MemberStyle, m_maker.Name,
      v.ServiceDate.empty() ? m_maker.ServiceDate : v.ServiceDate, v.BillId,
      v.Descript.empty() ? m_descript : v.Descript, v.LedgerId, v.LedgerName, v.SubId, v.SubName, v.MemberId,
      v.MemberName, v.MemberStyle, v.BsRelationId, v.BsRelationName, v.InventoryId, v.InventoryName, v.InventoryModel,
      v.InventoryUnit, v.ActionType, v.Amount, text::RoundToCents(v.SumofMoney), v.Remark, /*ReverseId=*/"", v.Flag,
      v.RecvItemId));
  return *this;
}

// Every condition was already computed by the caller when the list was built. Only the first
// failed message in the given order is returned, and an empty list gives nullptr.
const char* FirstFailure(std::initializer_list<VoucherCheck> checks) {
  for (const VoucherCheck& c : checks) {
    if (c.failed) return c.message;
  }
  return nullptr;
}

}  // namespace velk::finance
