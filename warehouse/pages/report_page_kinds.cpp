// The table of the three report pages; see report_page_kinds.h.
#include "warehouse/pages/report_page_kinds.h"

namespace velk::warehouse {
namespace {

// One-letter aliases for the column alignments keep the tables below short: text columns take L,
// the unit column C, and quantity columns R.
constexpr ui::ColumnFormat L = ui::kAlignLeft;
constexpr ui::ColumnFormat C = ui::kAlignCenter;
constexpr ui::ColumnFormat R = ui::kAlignRight;

// Fifteen columns: three of text, then the twelve right-aligned quantities of width 65, in the
// order the loop lists them.
std::vector<ui::ListColumn> StockColumns() {
  std::vector<ui::ListColumn> columns = {{"商品名称", L, 180}, {"规格型号", L, 180}, {"单位", C, 60}};
  for (const char* title : {"期初数量", "采购入库", "销售出库", "拆并增加", "拆并减少", "盘点增益", "盘点损减",
                            "商品受托", "商品委托", "调拨入库", "调拨出库", "期末数量"})
    columns.push_back({title, R, 65});
  return columns;
}

// The two consignment pages differ only in the partner column's title and the moved-quantity
// column; the other six columns are shared.
std::vector<ui::ListColumn> ConsignColumns(const char* partner, const char* moved) {
  return {{partner, L, 180},   {"商品名称", L, 180}, {"规格型号", L, 180}, {"计量单位", C, 60},
          {"期初数量", R, 70}, {moved, R, 70},       {"返还数量", R, 70},  {"期末数量", R, 70}};
}

}  // namespace

// A null consign turns on the zero-row box and leaves out the relation picker; tab 8 is the value
// stored under "ActivePage".
const ReportPageKind kInvtSheetPage{
    .tab = 8,
    .className = "CInvtSheetPage",
    .caption = "库存盘点",
    .sheet = clientnet::StockSheet::kStockTaking,
    .consign = nullptr,
    .columns = StockColumns(),
};
// Setting consign makes Query send this side's request and gives the page a relation picker.
const ReportPageKind kConsignInSheetPage{
    .tab = 9,
    .className = "CConsignInSheetPage",
    .caption = "受托统计",
    .sheet = clientnet::StockSheet::kConsignIn,
    .consign = &clientnet::kConsignInSide,
    .columns = ConsignColumns("委托单位", "受托数量"),
};
const ReportPageKind kConsignOutSheetPage{
    .tab = 10,
    .className = "CConsignOutSheetPage",
    .caption = "委托统计",
    .sheet = clientnet::StockSheet::kConsignOut,
    .consign = &clientnet::kConsignOutSide,
    .columns = ConsignColumns("受托单位", "委托数量"),
};

}  // namespace velk::warehouse
