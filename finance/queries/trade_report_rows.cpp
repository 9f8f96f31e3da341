// See trade_report_rows.h.
#include "finance/queries/trade_report_rows.h"

#include "clientnet/money_text.h"
#include "finance/queries/cent_sum.h"
#include "platform/text/number.h"

namespace velk::finance {
namespace {

// The profit cell is income minus cost: a CentSum starts at `income`, has `cost` subtracted, and
// gives its text.
std::string Profit(double income, double cost) {
  CentSum profit(income);
  profit.Subtract(cost);
  return profit.Text();
}

}  // namespace

// The widths add up to 630 (130+140+40+50+60+3×70). The purchase and customer columns sum to 630
// as well, so all three reports fill the same list width.
ReportColumns GoodsSalesColumns() {
  return {{"商品名称", kAlignLeft, 130}, {"规格型号", kAlignLeft, 140}, {"单位", kAlignCenter, 40},
          {"数量", kAlignRight, 50},     {"售价", kAlignRight, 60},     {"销售金额", kAlignRight, 70},
          {"销售成本", kAlignRight, 70}, {"销售利润", kAlignRight, 70}};
}

// The price cell is derived from the total money and the quantity rather than read from the item.
ReportRow GoodsSalesRow(const clientnet::_GOODSSALES_ITEM& item) {
  return {item.InventoryName,
          item.Model,
          item.Unit,
          text::FormatInt(item.SAmount),
          clientnet::UnitPriceText(item.SSumofMoney, item.SAmount),
          clientnet::MoneyText(item.SSumofMoney),
          clientnet::MoneyText(item.CSumofMoney),
          Profit(item.SSumofMoney, item.CSumofMoney)};
}

ReportColumns GoodsPurchaseColumns() {
  return {{"商品名称", kAlignLeft, 180}, {"规格型号", kAlignLeft, 190}, {"单位", kAlignCenter, 50},
          {"数量", kAlignRight, 60},     {"单价", kAlignRight, 70},     {"采购金额", kAlignRight, 80}};
}

// Purchases read the same SAmount and SSumofMoney fields as sales, and have no cost or profit
// cells.
ReportRow GoodsPurchaseRow(const clientnet::_GOODSSALES_ITEM& item) {
  return {item.InventoryName,
          item.Model,
          item.Unit,
          text::FormatInt(item.SAmount),
          clientnet::UnitPriceText(item.SSumofMoney, item.SAmount),
          clientnet::MoneyText(item.SSumofMoney)};
}

ReportColumns CustomerSalesColumns() {
  return {{"客户名称", kAlignLeft, 240},
          {"销售金额", kAlignRight, 130},
          {"销售成本", kAlignRight, 130},
          {"销售利润", kAlignRight, 130}};
}

// The same money, cost and profit cells as a goods sales row, keyed by the customer's name.
ReportRow CustomerSalesRow(const clientnet::_CUSTOMERSALES_ITEM& item) {
  return {item.BsRelationName, clientnet::MoneyText(item.SSumofMoney), clientnet::MoneyText(item.CSumofMoney),
          Profit(item.SSumofMoney, item.CSumofMoney)};
}

}  // namespace velk::finance
