// The four goods voucher dialogs as a table: per dialog its command of the make-voucher
// menu, the business type of the bills it imports, its family (which decides how lines are
// costed, shown, edited and booked: goods_voucher_rules.h) and its texts. CGoodsVoucherDlg
// (goods_voucher_dlg.h) is built from one entry.
//
//   command  dialog  class                       type  family       columns 4 / 5
//   32787    181     CGoodsProfitLossVoucherDlg  4     ProfitLoss   增益数量 / 减损数量
//   32812    179     CGoodsSplitVoucherDlg       3     SplitMerge   增加数量 / 减少数量
//   32862    243     CGoodsAllocVoucherDlg       9     Transfer     增加数量 / 减少数量
//   32810    172     CGoodsConsignVoucherDlg     6     Consignment  委托数量 / 返还数量
#pragma once

#include <cstdint>
#include <vector>

namespace velk::finance::goods {

// Control ids of the family.
inline constexpr int IDC_DETAIL_LIST = 1000;
inline constexpr int IDC_BILL_NUMBER = 1118;
inline constexpr int IDC_PERSON_IN_CHARGE = 1070;
inline constexpr int IDC_SUMMARY = 1094;
inline constexpr int IDC_MAKER = 1086;
inline constexpr int IDC_VERIFIER = 1121;
inline constexpr int IDC_CLIENT = 1078;  // the consignment's business partner
inline constexpr int IDC_COST_EDITOR = 1127;
inline constexpr int IDC_IMPORT_BILL = 1114;
inline constexpr int IDC_GENERATE = 1110;

enum class Family {
  ProfitLoss,   // gains and losses, each line costed on its own, gains always editable
  SplitMerge,   // decreases and increases, each line costed on its own, increases editable
  Transfer,     // out/in pairs, the in line carrying its out line's cost
  Consignment,  // goods out to a partner at cost, returns at the partner's average cost
};

struct GoodsVoucherKind {
  int commandId;  // its caption and resource: the shell's command table (voucher_commands.h)
  Family family;
  std::uint8_t businessType;  // what CSelectBillDlg lists
  const char* groupTitle;
  const char* listLabel;
  const char* column4Heading;
  const char* column5Heading;
  const char* nothingImported;  // Generate with no line
  const char* unequalSums;      // Generate when increases and decreases differ, or nullptr
};

const GoodsVoucherKind& GoodsProfitLossKind();
const GoodsVoucherKind& GoodsSplitKind();
const GoodsVoucherKind& GoodsAllocKind();
const GoodsVoucherKind& GoodsConsignKind();

std::vector<const GoodsVoucherKind*> GoodsVoucherKinds();

}  // namespace velk::finance::goods
