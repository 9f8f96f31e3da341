// See consign_stat_rows.h.
#include "finance/queries/consign_stat_rows.h"

namespace velk::finance {

const ConsignStatKind& ConsignInStat() {
  static const ConsignStatKind kind{"受托商品统计表", "委托单位", "受托数量", clientnet::StockSheet::kConsignIn,
                                    clientnet::kConsignInSide};
  return kind;
}

const ConsignStatKind& ConsignOutStat() {
  static const ConsignStatKind kind{"委托商品统计表", "受托单位", "委托数量", clientnet::StockSheet::kConsignOut,
                                    clientnet::kConsignOutSide};
  return kind;
}

ReportColumns ConsignStatColumns(const ConsignStatKind& kind) {
  return {{kind.partnerHeading, kAlignLeft, 220}, {"商品名称", kAlignLeft, 174}, {"规格型号", kAlignLeft, 200},
          {"计量单位", kAlignCenter, 60},         {"期初数量", kAlignRight, 80}, {kind.movedHeading, kAlignRight, 80},
          {"返还数量", kAlignRight, 80},          {"期末数量", kAlignRight, 80}};
}

}  // namespace velk::finance
