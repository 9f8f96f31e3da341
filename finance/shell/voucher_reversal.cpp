// See voucher_reversal.h.
#include "finance/shell/voucher_reversal.h"

#include "platform/text/number.h"

namespace velk::finance {

// The period is the first six characters and the number the last six. Id "202401000123" gives
// "冲正202401-000123号". An id of six or fewer characters is used whole in both places.
std::string ReversalSummary(const std::string& voucherId) {
  const std::string period = voucherId.substr(0, 6);
  const std::string number = voucherId.size() > 6 ? voucherId.substr(voucherId.size() - 6) : voucherId;
  return "冲正" + period + "-" + number + "号";
}

VoucherLines ReversalOf(const VoucherLines& posted) {
  VoucherLines out;
  out.reserve(posted.size());
  for (const clientnet::_VOUCHERLINE& line : posted) {
    clientnet::_VOUCHERLINE r = line;
    r.Descript = ReversalSummary(line.VoucherId);
    r.Amount = -line.Amount;
    r.SumofMoney = text::FromCents(-text::ToCents(line.SumofMoney));
    // XOR flips the bit of value 2 only on lines that book a bill; lines without a bill id keep
    // their flag.
    if (!line.BillId.empty()) r.Flag = static_cast<std::uint8_t>(line.Flag ^ kReversalFlipBit);
    r.ReverseId = line.VoucherId;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace velk::finance
