// The pending-bill pages' list; see pending_bill_rows.h.
#include "bills/pages/pending_bill_rows.h"

#include <string>

#include "clientnet/money_text.h"
#include "clientnet/stock_bill_widest_texts.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

// The category of the row by the page's rule; nullptr when the page does not name it.
const CategoryText* CategoryOf(const PendingPageKind& page, const clientnet::_SAS_BILLROWREC& row) {
  const int code = page.categoryBy == CategoryBy::kBusinessType ? row.BusinessType : row.ActionType;
  for (const CategoryText& c : page.categories)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace

// The widest layout (a trade page's sixteen columns) within the page of a maximised window on
// a 1366x768 screen: the row id, the figures and the time at their width, the summary and
// remark at the red-ink references a reversal bill carries (stock_bill_widest_texts.h), the
// other free texts narrower.
std::vector<ui::ListColumn> PendingColumns(const PendingPageKind& page) {
  using namespace clientnet;
  std::vector<ui::ListColumn> columns{{"单据临时编号", ui::kAlignLeft, 103, kWidestPendingRowId},
                                      {page.areaTitle, ui::kAlignLeft, 64, kWidestStorageArea},
                                      {"业务类别", ui::kAlignCenter, 70, kWidestBusinessText}};
  if (page.HasParty()) columns.push_back({page.partyTitle, ui::kAlignLeft, 100, kSixCharacterName});
  columns.insert(columns.end(), {{"业务负责", ui::kAlignLeft, 56},
                                 {"商品名称", ui::kAlignLeft, 90, kWidestGoodsName},
                                 {"规格型号", ui::kAlignLeft, 90, kWidestModel},
                                 {"计量单位", ui::kAlignCenter, 56, kWidestUnit},
                                 {"数量", ui::kAlignRight, 43, kWidestQuantity}});
  if (page.trade)
    columns.insert(columns.end(), {{"单价", ui::kAlignRight, 60, kWidestUnitPrice},
                                   {"金额", ui::kAlignRight, 73, kWidestMoney},
                                   {"预计付款方式", ui::kAlignLeft, 84}});
  columns.insert(columns.end(), {{"摘要说明", ui::kAlignLeft, 122, kReversedBillReference},
                                 {"备注", ui::kAlignLeft, 130, kReversedRowReference},
                                 {"制单", ui::kAlignLeft, 50},
                                 {"制单时间", ui::kAlignLeft, 117, kWidestTime}});
  return columns;
}

billcommon::RowCells PendingRowCells(const PendingPageKind& page, const clientnet::_SAS_BILLROWREC& row) {
  billcommon::RowCells cells;
  std::vector<std::string>& t = cells.texts;
  const CategoryText* category = CategoryOf(page, row);
  t = {billcommon::ShownRowId(row.BillId, kPendingBillNumberChars), row.AccountName, category ? category->text : ""};
  if (category) cells.textColors.push_back({2, category->color});
  if (page.HasParty()) t.push_back(row.BsRlName);
  t.insert(t.end(), {row.OpName, row.InvtName, row.InvtModel, row.InvtUnit, std::to_string(row.Amount)});
  if (row.Amount < 0) cells.textColors.push_back({static_cast<int>(t.size()) - 1, clientnet::kRedColor});
  if (page.trade) {
    t.push_back(clientnet::UnitPriceText(clientnet::MoneyOfField(row.SumofMoney), row.Amount));
    t.push_back(row.SumofMoney);
    if (clientnet::IsNegativeMoney(clientnet::MoneyOfField(row.SumofMoney)))
      cells.textColors.push_back({static_cast<int>(t.size()) - 1, clientnet::kRedColor});
    t.emplace_back(wire::PaymentModeText(row.PaymentMode));
  }
  t.insert(t.end(), {row.Descript, row.Remark, row.MakerName, row.MakeTime});
  return cells;
}

}  // namespace velk::bills
