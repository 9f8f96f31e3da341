// See receivable_rows.h.
#include "finance/queries/receivable_rows.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"

namespace velk::finance {
namespace {

// Style value of an open goods sale; only items of this style fill the goods, quantity and price
// cells.
constexpr int kOpenGoodsSale = 3;

}  // namespace

const std::vector<RecvColumn>& PartnerReceivableColumns() {
  // Function-local static: built on the first call, then the same table is returned every time, so
  // callers may keep the reference.
  static const std::vector<RecvColumn> table = {
      {{"款项类别", kAlignLeft, 60}, RecvCell::kStyle},    {{"发生日期", kAlignLeft, 70}, RecvCell::kDate},
      {{"业务负责", kAlignCenter, 80}, RecvCell::kMember}, {{"未结金额", kAlignRight, 80}, RecvCell::kMoney},
      {{"商品", kAlignLeft, 220}, RecvCell::kGoods},       {{"未结数量", kAlignRight, 75}, RecvCell::kAmount},
      {{"销售单价", kAlignRight, 80}, RecvCell::kPrice},
  };
  return table;
}

const std::vector<RecvColumn>& MemberReceivableColumns() {
  static const std::vector<RecvColumn> table = {
      {{"单位名称", kAlignLeft, 150}, RecvCell::kPartner}, {{"款项类别", kAlignLeft, 60}, RecvCell::kStyle},
      {{"发生日期", kAlignLeft, 70}, RecvCell::kDate},     {{"业务负责", kAlignLeft, 80}, RecvCell::kMember},
      {{"未结金额", kAlignRight, 80}, RecvCell::kMoney},   {{"商品", kAlignLeft, 160}, RecvCell::kGoods},
      {{"未结数量", kAlignRight, 75}, RecvCell::kAmount},  {{"销售单价", kAlignRight, 70}, RecvCell::kPrice},
  };
  return table;
}

const std::vector<RecvColumn>& SearchReceivableColumns() {
  // Copies the member table and widens two entries by index: 5 is "商品" (160 to 190) and 7 is
  // "销售单价" (70 to 80), so the member table must keep that order.
  static const std::vector<RecvColumn> table = [] {
    std::vector<RecvColumn> t = MemberReceivableColumns();
    t[5].column.width = 190;
    t[7].column.width = 80;
    return t;
  }();
  return table;
}

const char* ReceivableStyleText(int style) {
  switch (style) {
    case 1: return "建帐转入";
    case 2: return "未结收入";
    case 3: return "未结销售";
    case 4: return "资金借出";
    default: return "";
  }
}

std::string ReceivableCellText(const clientnet::_RECEIVABLE_ITEM& item, RecvCell cell) {
  // The last three cells depend on the style: an item of style 2 shows its money but gets empty
  // goods, quantity and price cells.
  const bool goodsSale = item.Style == kOpenGoodsSale;
  switch (cell) {
    case RecvCell::kPartner: return item.BsRelationName;
    case RecvCell::kStyle: return ReceivableStyleText(item.Style);
    case RecvCell::kDate: return item.CountDate;
    case RecvCell::kMember: return item.MemberName;
    case RecvCell::kMoney: return clientnet::MoneyText(item.SumofMoney);
    case RecvCell::kGoods:
      // Goods text joins name, model and unit, e.g. "A", "B", "C" give "A[B][C]".
      return goodsSale ? item.InventoryName + "[" + item.Model + "][" + item.Unit + "]" : std::string();
    case RecvCell::kAmount: return goodsSale ? text::FormatInt(item.Amount) : std::string();
    case RecvCell::kPrice: return goodsSale ? clientnet::UnitPriceText(item.SumofMoney, item.Amount) : std::string();
  }
  // Reached only for a value outside the enumerators, giving an empty cell.
  return {};
}

ReportColumns ColumnsOf(const std::vector<RecvColumn>& table) {
  ReportColumns columns;
  for (const RecvColumn& c : table) columns.push_back(c.column);
  return columns;
}

ReportRow ReceivableRow(const clientnet::_RECEIVABLE_ITEM& item, const std::vector<RecvColumn>& table) {
  ReportRow row;
  // One text per table entry, so the row's cells line up with ColumnsOf of the same table.
  for (const RecvColumn& c : table) row.push_back(ReceivableCellText(item, c.cell));
  return row;
}

}  // namespace velk::finance
