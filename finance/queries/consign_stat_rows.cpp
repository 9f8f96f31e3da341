// See consign_stat_rows.h.
#include "finance/queries/consign_stat_rows.h"

#include <string>

namespace velk::finance {

using clientnet::_CONSIGNSUMMARY_ITEM;

const ConsignStatKind& ConsignInStat() {
  static const ConsignStatKind kind{"受托商品统计表",
                                    "委托单位",
                                    "受托数量",
                                    sheet::SheetLayout::ConsignIn,
                                    &clientnet::RequestConsignInSummary,
                                    &_CONSIGNSUMMARY_ITEM::OpenReceived,
                                    &_CONSIGNSUMMARY_ITEM::DebitReceived,
                                    &_CONSIGNSUMMARY_ITEM::CreditReceived,
                                    &_CONSIGNSUMMARY_ITEM::CloseReceived};
  return kind;
}

const ConsignStatKind& ConsignOutStat() {
  static const ConsignStatKind kind{"委托商品统计表",
                                    "受托单位",
                                    "委托数量",
                                    sheet::SheetLayout::ConsignOut,
                                    &clientnet::RequestConsignOutSummary,
                                    &_CONSIGNSUMMARY_ITEM::OpenConsigned,
                                    &_CONSIGNSUMMARY_ITEM::CreditConsigned,
                                    &_CONSIGNSUMMARY_ITEM::DebitConsigned,
                                    &_CONSIGNSUMMARY_ITEM::CloseConsigned};
  return kind;
}

ReportColumns ConsignStatColumns(const ConsignStatKind& kind) {
  return {{kind.partnerHeading, kAlignLeft, 220}, {"商品名称", kAlignLeft, 174}, {"规格型号", kAlignLeft, 200},
          {"计量单位", kAlignCenter, 60},         {"期初数量", kAlignRight, 80}, {kind.movedHeading, kAlignRight, 80},
          {"返还数量", kAlignRight, 80},          {"期末数量", kAlignRight, 80}};
}

ReportRow ConsignStatRow(const ConsignStatKind& kind, const _CONSIGNSUMMARY_ITEM& item) {
  return {item.BsRelationName,
          item.InventoryName,
          item.Model,
          item.Unit,
          std::to_string(item.*kind.open),
          std::to_string(item.*kind.moved),
          std::to_string(item.*kind.returned),
          std::to_string(item.*kind.close)};
}

}  // namespace velk::finance
