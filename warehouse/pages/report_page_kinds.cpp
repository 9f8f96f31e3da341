// The table of the three report pages; see report_page_kinds.h.
#include "warehouse/pages/report_page_kinds.h"

namespace velk::warehouse {
namespace {

constexpr ReportAlign L = ReportAlign::kLeft;
constexpr ReportAlign C = ReportAlign::kCenter;
constexpr ReportAlign R = ReportAlign::kRight;

std::vector<ReportColumn> StockColumns() {
  std::vector<ReportColumn> columns = {{"商品名称", 180, L}, {"规格型号", 180, L}, {"单位", 60, C}};
  for (const char* title : {"期初数量", "采购入库", "销售出库", "拆并增加", "拆并减少", "盘点增益", "盘点损减",
                            "商品受托", "商品委托", "调拨入库", "调拨出库", "期末数量"})
    columns.push_back({title, 65, R});
  return columns;
}

std::vector<ReportColumn> ConsignColumns(const char* partner, const char* moved) {
  return {{partner, 180, L},   {"商品名称", 180, L}, {"规格型号", 180, L}, {"计量单位", 60, C},
          {"期初数量", 70, R}, {moved, 70, R},      {"返还数量", 70, R}, {"期末数量", 70, R}};
}

}  // namespace

const ReportPageKind kInvtSheetPage{ReportKind::kStockSheet, 8, "CInvtSheetPage", "库存盘点",
                                    sheet::SheetLayout::StockTaking, StockColumns()};
const ReportPageKind kConsignInSheetPage{ReportKind::kConsignIn, 9, "CConsignInSheetPage", "受托统计",
                                         sheet::SheetLayout::ConsignIn, ConsignColumns("委托单位", "受托数量")};
const ReportPageKind kConsignOutSheetPage{ReportKind::kConsignOut, 10, "CConsignOutSheetPage", "委托统计",
                                          sheet::SheetLayout::ConsignOut, ConsignColumns("受托单位", "委托数量")};

}  // namespace velk::warehouse
