// The Generate messages that several voucher dialogs share. Each dialog shows the ones its
// checks need, in its own order, in a box captioned "提示" with the information icon. And
// the title most handler lookups give the member selection.
#pragma once

#include <string>

#include "platform/text/number.h"

namespace velk::finance {

inline constexpr const char* kNoHandlerText = "请选择此业务的业务负责！";          // handler list empty
inline constexpr const char* kZeroAmountText = "发生金额不能为零！";               // amount 0
inline constexpr const char* kNoReceivingDetailText = "请选择收款帐户明细科目！";  // receiving detail
inline constexpr const char* kNoPayingDetailText = "请选择支付帐户明细科目！";     // paying detail
// A goods line (row counted from 1) whose cost the books do not know.
inline std::string NoCostText(int row) {
  return "[第" + text::FormatInt(row) + "行]：系统中无该商品的成本记录，请先核定该商品的成本！";
}

inline constexpr const char* kHandlerSelectionTitle = "请选择负责经手该业务的员工或部门机构";

}  // namespace velk::finance
