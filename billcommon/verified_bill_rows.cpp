// The verified-bill page's logic; see verified_bill_rows.h.
#include "billcommon/verified_bill_rows.h"

#include "clientnet/business_colors.h"
#include "clientnet/money_text.h"
#include "clientnet/stock_bill_widest_texts.h"
#include "wire/codes.h"

namespace velk::billcommon {
namespace {

// Indices into the InvtColumns order: 8 is "入库数量", 9 "出库数量" and 11 "金额". VerifiedRowCells colours
// cells by these numbers, so moving a column means changing them too.
constexpr int kInColumn = 8;
constexpr int kOutColumn = 9;
constexpr int kMoneyColumn = 11;

// Column 2 and the quantity columns of a type and direction.
struct BusinessText {
  // These defaults are what BusinessTextOf returns for an unknown type or action: empty text, no
  // colour and neither quantity column.
  const char* text = "";
  ui::COLORREF color = 0;
  bool in = false;   // the quantity in column 8
  bool out = false;  // the quantity in column 9
};

// Types whose direction names the business: the texts for action 1 (in) and 2 (out).
struct DirectedType {
  int type;
  const char* inText;
  const char* outText;
};
// Only these five types need the action to name the business. BusinessTextOf searches this table
// only after its switch has not matched one of the four fixed types.
constexpr DirectedType kDirected[] = {{wire::BT_SPLITMERGE, "拆并入库", "拆并出库"},
                                      {wire::BT_PROFITLOSS, "商品增益", "商品减损"},
                                      {wire::BT_CONSIGNIN, "商品受托", "受托返还"},
                                      {wire::BT_CONSIGNOUT, "委托返还", "商品委托"},
                                      {wire::BT_ALLOCATION, "调拨入库", "调拨出库"}};

// Example: BT_PROFITLOSS with ACT_OUT gives "商品减损" in the out colour, with the quantity only in
// column 9. A listed type whose action is neither in nor out leaves the loop and gets the empty
// default.
BusinessText BusinessTextOf(int type, int action) {
  switch (type) {
    case wire::BT_PURCHASE: return {"采购入库", clientnet::kInColor, true, false};
    case wire::BT_SALES: return {"销售出库", clientnet::kOutColor, false, true};
    // The two consigned-goods conversions fill both quantity columns. Their colour follows the
    // purchase (in) or sale (out) side.
    case wire::BT_CONSIGNIN_PURCHASE: return {"受托转采购", clientnet::kInColor, true, true};
    case wire::BT_CONSIGNOUT_SALES: return {"委托转销售", clientnet::kOutColor, true, true};
    default: break;
  }
  for (const DirectedType& d : kDirected) {
    if (d.type != type) continue;
    if (action == wire::ACT_IN) return {d.inText, clientnet::kInColor, true, false};
    if (action == wire::ACT_OUT) return {d.outText, clientnet::kOutColor, false, true};
  }
  return {};
}

}  // namespace

// Eighteen columns within the page of a maximised window on a 1366x768 screen (about 1330
// px): the row id, the figures and the times at their width, the free texts at what they
// hold in practice and the summary and remark at the red-ink references
// (stock_bill_widest_texts.h); the names of people at three characters.
std::vector<ui::ListColumn> InvtColumns() {
  using namespace clientnet;
  // This order fixes the text indices VerifiedRowCells fills and the column constants above. Each
  // entry gives the header, the alignment, the width and, where given, the widest text the column
  // is sized for.
  return {{"单据编号", ui::kAlignCenter, 110, kWidestRowId},
          {"操作库区", ui::kAlignLeft, 54, kWidestStorageArea},
          {"业务类别", ui::kAlignCenter, 66, kWidestBusinessText},
          {"业务方名称", ui::kAlignLeft, 78, kSixCharacterName},
          {"业务负责", ui::kAlignLeft, 52},
          {"商品名称", ui::kAlignLeft, 54, kWidestGoodsName},
          {"规格型号", ui::kAlignLeft, 52, kWidestModel},
          {"计量单位", ui::kAlignCenter, 52, kWidestUnit},
          {"入库数量", ui::kAlignRight, 52, kWidestQuantity},
          {"出库数量", ui::kAlignRight, 52, kWidestQuantity},
          {"单价", ui::kAlignRight, 60, kWidestUnitPrice},
          {"金额", ui::kAlignRight, 73, kWidestMoney},
          {"摘要说明", ui::kAlignLeft, 122, kReversedBillReference},
          {"备注", ui::kAlignLeft, 130, kReversedRowReference},
          {"库审", ui::kAlignLeft, 44},
          {"库审时间", ui::kAlignLeft, 117, kWidestTime},
          {"制单", ui::kAlignLeft, 44},
          {"制单时间", ui::kAlignLeft, 117, kWidestTime}};
}

RowCells VerifiedRowCells(const clientnet::_SAS_STOCKBILLREC& r) {
  const BusinessText business = BusinessTextOf(r.BusinessType, r.ActionType);
  // The quantity is formatted once. It goes into column 8, column 9 or both, as BusinessTextOf
  // decides.
  const std::string quantity = std::to_string(r.Amount);
  // Only types with a payment mode show unit price and money. For other types, columns 10 and 11
  // stay empty and the money is never reddened.
  const bool trade = wire::HasPaymentMode(r.BusinessType);
  RowCells cells;
  cells.texts = {ShownRowId(r.BillId, kVerifiedBillNumberChars),
                 r.AccountName,
                 business.text,
                 r.BsRlName,
                 r.OpName,
                 r.InvtName,
                 r.InvtModel,
                 r.InvtUnit,
                 business.in ? quantity : std::string(),
                 business.out ? quantity : std::string(),
                 trade ? clientnet::UnitPriceText(clientnet::MoneyOfField(r.SumofMoney), r.Amount) : std::string(),
                 trade ? r.SumofMoney : std::string(),
                 r.Descript,
                 r.Remark,
                 r.VerifyName,
                 r.VerifyTime,
                 r.MakerName,
                 r.MakeTime};
  // Column 2 gets a colour only when the type and action resolved to a known business. An
  // unresolved row keeps the default colour.
  if (business.in || business.out) cells.textColors.push_back({2, business.color});
  // A negative quantity reddens both quantity columns, even the one left empty.
  if (r.Amount < 0) {
    cells.textColors.push_back({kInColumn, clientnet::kRedColor});
    cells.textColors.push_back({kOutColumn, clientnet::kRedColor});
  }
  if (trade && clientnet::IsNegativeMoney(clientnet::MoneyOfField(r.SumofMoney)))
    cells.textColors.push_back({kMoneyColumn, clientnet::kRedColor});
  return cells;
}

// Entries 0 to 6 list the type of the same number, and entry 7 lists allocation. For example,
// index 3 gives type 3 and index 7 gives wire::BT_ALLOCATION.
int BusinessTypeOfIndex(int index) { return index == 7 ? wire::BT_ALLOCATION : index; }

bool MayReverseSingleRow(int businessType) {
  return businessType != wire::BT_SPLITMERGE && businessType != wire::BT_ALLOCATION;
}

// Parses the money field, negates the number and formats it back.
std::string NegatedMoney(std::string_view money) { return clientnet::MoneyText(-clientnet::MoneyOfField(money)); }

// v is the row being reversed and f the first shown row of its bill. Bill-level fields come from f
// and row-level fields from v, and the maker fields keep their defaults.
clientnet::_SAS_BILLROWREC ReversalRow(const clientnet::_SAS_STOCKBILLREC& v, const clientnet::_SAS_STOCKBILLREC& f) {
  clientnet::_SAS_BILLROWREC r;
  r.OpStyle = f.OpStyle;
  r.OpId = f.OpId;
  r.OpName = f.OpName;
  r.BusinessType = v.BusinessType;
  r.BsRlId = f.BsRlId;
  r.BsRlName = f.BsRlName;
  r.PaymentMode = f.PaymentMode;
  // The summary takes only the first 12 characters of f's row id, the bill number. The remark
  // below uses v's full row id.
  r.Descript = "冲" + f.BillId.substr(0, kVerifiedBillNumberChars) + "号单";
  r.ActionType = v.ActionType;
  r.SubId = v.SubId;
  r.AccountName = v.AccountName;
  r.InvtId = v.InvtId;
  r.InvtName = v.InvtName;
  r.InvtModel = v.InvtModel;
  r.InvtUnit = v.InvtUnit;
  r.Remark = "冲" + v.BillId + "号";
  // Example: a row with quantity 5 and money "100.00" gives quantity -5 and money "-100.00".
  r.Amount = -v.Amount;
  r.SumofMoney = NegatedMoney(v.SumofMoney);
  r.ReverseId = v.BillId;
  return r;
}

std::vector<clientnet::_SAS_BILLROWREC> ReversalRows(const std::vector<clientnet::_SAS_STOCKBILLREC>& shown,
                                                     std::size_t first, std::size_t last) {
  std::vector<clientnet::_SAS_BILLROWREC> rows;
  // Every row is reversed against shown[first], so the range is taken as one bill. The size test
  // clips a last index past the end, and a first index beyond the end or after last yields no
  // rows.
  for (std::size_t i = first; i <= last && i < shown.size(); ++i) rows.push_back(ReversalRow(shown[i], shown[first]));
  return rows;
}

DateRange AfterFromDateChange(DateRange r) {
  // The year test makes a range that spans two years shrink even when from still precedes to.
  // Equal dates are left as they are.
  if (r.from.year != r.to.year || clock::CompareDateTime(r.from, r.to) > 0) {
    clock::MakeDate(r.from.year, r.from.month, clock::DaysInMonth(r.from.year, r.from.month), r.to);
  }
  return r;
}

DateRange AfterToDateChange(DateRange r) {
  // The from-date moves to day 1 of the to-date's month, and the to-date itself never changes
  // here.
  if (r.to.year != r.from.year || clock::CompareDateTime(r.from, r.to) > 0) {
    clock::MakeDate(r.to.year, r.to.month, 1, r.from);
  }
  return r;
}

PageCombo PageComboAfter(int status, int page, int pageCount) {
  // A failed query gives one item, "1", selected, whatever page and count the answer carried.
  if (status < 0) return {1, 0};
  PageCombo combo;
  combo.items = pageCount > 0 ? pageCount : 0;
  // The server's 1-based page becomes a 0-based index. For example, page 3 of 5 selects index 2,
  // while page 0 of 0 selects -1, which WantedPage turns back into page 0.
  combo.selected = page >= 1 && page <= combo.items ? page - 1 : -1;
  return combo;
}

}  // namespace velk::billcommon
