// The rows and choices of the bill-selection dialog; see bill_selection.h.
#include "finance/shell/bill_selection.h"

#include <algorithm>
#include <list>

#include "clientnet/money_text.h"
#include "clientnet/stock_bill_widest_texts.h"
#include "platform/text/number.h"

namespace velk::finance {
namespace {

// How a business type shows a line of one action type.
struct TypeShow {
  // An empty text means the line shows no business type, and neither quantity column is filled
  // either.
  const char* text = nullptr;  // nullptr: column 2 and the quantities stay empty
  COLORREF color = 0;
  // Which quantity columns, 8 and 9, receive the line's amount.
  bool in = false, out = false;
};

// Types 1, 2, 7 and 8 show every line alike; the others by the line's action type.
struct TypeRule {
  TypeShow in;   // action type 1
  TypeShow out;  // action type 2
  bool priced;   // unit price and money shown
  // True for types 1, 2, 7 and 8: `in` is used whatever the action type, and `out` is never read.
  bool sameForEveryAction;
};

// In: green, in column only. Out: blue, out column only. Both: both columns with the given colour.
constexpr TypeShow In(const char* text) { return {text, kInColor, true, false}; }
constexpr TypeShow Out(const char* text) { return {text, kOutColor, false, true}; }
constexpr TypeShow Both(const char* text, COLORREF color) { return {text, color, true, true}; }

// Indexed by business type minus one, so the array order must follow the types 1 to 9.
const TypeRule kTypeRules[] = {
    /*1*/ {In("采购入库"), In("采购入库"), true, true},
    /*2*/ {Out("销售出库"), Out("销售出库"), true, true},
    /*3*/ {In("拆并入库"), Out("拆并出库"), false, false},
    /*4*/ {In("商品增益"), Out("商品减损"), false, false},
    /*5*/ {In("商品受托"), Out("受托返还"), false, false},
    /*6*/ {In("委托返还"), Out("商品委托"), false, false},
    /*7*/ {Both("受托转采购", kInColor), Both("受托转采购", kInColor), true, true},
    /*8*/ {Both("委托转销售", kOutColor), Both("委托转销售", kOutColor), true, true},
    /*9*/ {In("调拨入库"), Out("调拨出库"), false, false},
};

const TypeRule* RuleOf(int businessType) {
  // A type of 0 or 10, for example, has no rule. Column 2, both quantities, the price and the
  // money all stay empty.
  if (businessType < 1 || businessType > static_cast<int>(std::size(kTypeRules))) return nullptr;
  return &kTypeRules[businessType - 1];
}

TypeShow ShowOf(const TypeRule& rule, int actionType) {
  if (rule.sameForEveryAction) return rule.in;
  if (actionType == 1) return rule.in;
  if (actionType == 2) return rule.out;
  // An action type other than 1 or 2 gets the empty show, with no text and no quantities.
  return {};
}

// A BillId shorter than 12 characters is its own bill number, because substr stops at the end.
std::string_view BillNumberOf(const _SAS_STOCKBILLREC& line) { return std::string_view(line.BillId).substr(0, 12); }

BillChoice Refused(ChoiceStatus status) { return {status, {}}; }

// The mark -1, meaning no selection, is out of range.
bool InRange(const std::vector<_SAS_STOCKBILLREC>& lines, int row) {
  return row >= 0 && row < static_cast<int>(lines.size());
}

}  // namespace

// Eighteen columns within a dialog as wide as a 1366x768 screen (about 1320 px): the row id,
// the figures and the times at their width, the free texts at what they hold in practice and
// the summary and remark at the red-ink references (stock_bill_widest_texts.h); the names
// of people at three characters, the business at its widest (a purchase lists the consigned
// goods turned purchase: "受托转采购").
const std::array<BillColumn, kBillColumnCount> kBillColumns = {{
    {"单据编号", kAlignCenter, 110, clientnet::kWidestRowId},
    {"操作库区", kAlignCenter, 54, clientnet::kWidestStorageArea},
    {"业务类别", kAlignCenter, 66, clientnet::kWidestBusinessText},
    {"业务方名称", kAlignLeft, 78, clientnet::kSixCharacterName},
    {"业务负责", kAlignLeft, 52},
    {"商品名称", kAlignLeft, 54, clientnet::kWidestGoodsName},
    {"规格型号", kAlignLeft, 52, clientnet::kWidestModel},
    {"单位", kAlignCenter, 44, clientnet::kWidestUnit},
    {"入库数量", kAlignRight, 52, clientnet::kWidestQuantity},
    {"出库数量", kAlignRight, 52, clientnet::kWidestQuantity},
    {"单价", kAlignRight, 60, clientnet::kWidestUnitPrice},
    {"金额", kAlignRight, 73, clientnet::kWidestMoney},
    {"摘要说明", kAlignLeft, 122, clientnet::kReversedBillReference},
    {"备注", kAlignLeft, 130, clientnet::kReversedRowReference},
    {"库审", kAlignLeft, 44},
    {"库审时间", kAlignLeft, 117, clientnet::kWidestTime},
    {"制单", kAlignLeft, 44},
    {"制单时间", kAlignLeft, 117, clientnet::kWidestTime},
}};

BillRowView ViewOfBillLine(const _SAS_STOCKBILLREC& line) {
  BillRowView v;
  auto& c = v.cells;
  // An id longer than 12 characters is split with a dash after the twelfth. A 15-character id
  // shows as its first 12 characters, "-", then the last 3. Ids of 12 or fewer show unchanged.
  c[0] = line.BillId.size() > 12 ? line.BillId.substr(0, 12) + "-" + line.BillId.substr(12) : line.BillId;
  c[1] = line.AccountName;
  c[3] = line.BsRlName;
  c[4] = line.OpName;
  c[5] = line.InvtName;
  c[6] = line.InvtModel;
  c[7] = line.InvtUnit;
  c[12] = line.Descript;
  c[13] = line.Remark;
  c[14] = line.VerifyName;
  c[15] = line.VerifyTime;
  c[16] = line.MakerName;
  c[17] = line.MakeTime;

  // Parsed only to derive the unit price and the red flag. The money cell shows the field's own
  // text.
  const double money = clientnet::MoneyOfField(line.SumofMoney);
  if (const TypeRule* rule = RuleOf(line.BusinessType)) {
    const TypeShow show = ShowOf(*rule, line.ActionType);
    if (show.text != nullptr) {
      c[2] = show.text;
      v.hasTypeColor = true;
      v.typeColor = show.color;
      const std::string amount = text::FormatInt(line.Amount);
      if (show.in) c[kInColumn] = amount;
      if (show.out) c[kOutColumn] = amount;
    }
    // Price and money depend only on the rule, not on the action type.
    if (rule->priced) {
      c[10] = clientnet::UnitPriceText(money, line.Amount);
      c[kMoneyColumn] = line.SumofMoney;
    }
  }
  // The red flags are set for every line, even one whose type has no rule.
  v.negativeAmount = line.Amount < 0;
  v.negativeMoney = clientnet::IsNegativeMoney(money);
  return v;
}

COLORREF RowBackground(int row) { return clientnet::ShadeOfRow(clientnet::kVerifiedRows, row); }

// Type 3 allows only the whole bill, and type 9 only paired lines. Every other type allows
// everything except paired lines.
bool IsBillCommandEnabled(int businessType, int command) {
  switch (businessType) {
    case 3: return command == ID_SELECT_WHOLE_BILL;
    case 9: return command == ID_SELECT_PAIRED_LINES;
    default: return command != ID_SELECT_PAIRED_LINES;
  }
}

// A plain byte comparison of the first ten characters. A VerifyTime shorter than ten characters
// compares as the shorter string, so an empty one is always takeable.
bool IsTakeable(const _SAS_STOCKBILLREC& line, std::string_view finDate) {
  return std::string_view(line.VerifyTime).substr(0, 10) <= finDate;
}

// kChosen and kNothing map to nullptr, so the caller shows no message.
const char* MessageOf(ChoiceStatus status) {
  switch (status) {
    case ChoiceStatus::kTooLate: return kLateBillText;
    case ChoiceStatus::kOddCount: return kOddSelectionText;
    case ChoiceStatus::kUnpaired: return kUnpairedText;
    default: return nullptr;
  }
}

BillChoice ChooseSingleLine(const std::vector<_SAS_STOCKBILLREC>& lines, int mark, std::string_view finDate) {
  if (!InRange(lines, mark)) return Refused(ChoiceStatus::kNothing);
  if (!IsTakeable(lines[mark], finDate)) return Refused(ChoiceStatus::kTooLate);
  return {ChoiceStatus::kChosen, {mark}};
}

BillChoice ChooseWholeBill(const std::vector<_SAS_STOCKBILLREC>& lines, int mark, std::string_view finDate) {
  if (!InRange(lines, mark)) return Refused(ChoiceStatus::kNothing);
  if (!IsTakeable(lines[mark], finDate)) return Refused(ChoiceStatus::kTooLate);
  const std::string_view bill = BillNumberOf(lines[mark]);
  int first = mark;
  while (first > 0 && BillNumberOf(lines[first - 1]) == bill) --first;
  BillChoice choice{ChoiceStatus::kChosen, {}};
  // Takes lines forward until the bill number changes. Only the marked line was date-checked.
  for (int row = first; InRange(lines, row) && BillNumberOf(lines[row]) == bill; ++row) choice.rows.push_back(row);
  return choice;
}

BillChoice ChoosePairedLines(const std::vector<_SAS_STOCKBILLREC>& lines, const std::vector<int>& selected,
                             std::string_view finDate) {
  // Zero selected rows gives kOddCount, not kNothing, so the odd-selection message is shown.
  if (selected.empty() || selected.size() % 2 != 0) return Refused(ChoiceStatus::kOddCount);
  // A std::list, so erasing one matched row leaves the other iterator valid. The out and in rows
  // are always distinct because their action types differ.
  std::list<int> work;
  for (int row : selected) {
    if (!InRange(lines, row)) return Refused(ChoiceStatus::kNothing);
    if (!IsTakeable(lines[row], finDate)) return Refused(ChoiceStatus::kTooLate);
    work.push_back(row);
  }
  BillChoice choice{ChoiceStatus::kChosen, {}};
  while (!work.empty()) {
    // Selected rows 4 (in, goods A, 5), 7 (out, A, 5), 9 (out, B, 2) and 12 (in, B, 2) give 7, 4,
    // then 9, 12. The first remaining out line is matched with the first in line of equal InvtId
    // and Amount.
    const auto out = std::find_if(work.begin(), work.end(), [&](int r) { return lines[r].ActionType == 2; });
    if (out == work.end()) return Refused(ChoiceStatus::kUnpaired);
    const _SAS_STOCKBILLREC& o = lines[*out];
    const auto in = std::find_if(work.begin(), work.end(), [&](int r) {
      return lines[r].ActionType == 1 && lines[r].InvtId == o.InvtId && lines[r].Amount == o.Amount;
    });
    // One out line without a partner refuses the whole selection; no partial choice is returned.
    if (in == work.end()) return Refused(ChoiceStatus::kUnpaired);
    choice.rows.push_back(*out);
    choice.rows.push_back(*in);
    work.erase(out);
    work.erase(in);
  }
  return choice;
}

}  // namespace velk::finance
