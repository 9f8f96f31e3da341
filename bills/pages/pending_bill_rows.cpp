// The pending-bill pages' list; see pending_bill_rows.h.
#include "bills/pages/pending_bill_rows.h"

#include <string>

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

std::vector<ColumnDef> PendingColumns(const PendingPageKind& page) {
  using A = ColumnAlign;
  std::vector<ColumnDef> columns{{"单据临时编号", 120, A::kLeft}, {page.areaTitle, 100, A::kLeft},
                                 {"业务类别", 70, A::kCenter}};
  if (page.HasParty()) columns.push_back({page.partyTitle, 120, A::kLeft});
  columns.insert(columns.end(), {{"业务负责", 60, A::kLeft},
                                 {"商品名称", 116, A::kLeft},
                                 {"规格型号", 140, A::kLeft},
                                 {"计量单位", 60, A::kCenter},
                                 {"数量", 40, A::kRight}});
  if (page.trade)
    columns.insert(columns.end(), {{"单价", 60, A::kRight}, {"金额", 70, A::kRight}, {"预计付款方式", 85, A::kLeft}});
  columns.insert(columns.end(), {{"摘要说明", 130, A::kLeft},
                                 {"备注", 100, A::kLeft},
                                 {"制单", 60, A::kLeft},
                                 {"制单时间", 120, A::kLeft}});
  return columns;
}

RowCells PendingRowCells(const PendingPageKind& page, const clientnet::_SAS_BILLROWREC& row) {
  RowCells cells;
  std::vector<std::string>& t = cells.texts;
  const CategoryText* category = CategoryOf(page, row);
  t = {ShownRowId(row.BillId, kPendingBillNumberChars), row.AccountName, category ? category->text : ""};
  if (category) cells.textColors.push_back({2, category->color});
  if (page.HasParty()) t.push_back(row.BsRlName);
  t.insert(t.end(), {row.OpName, row.InvtName, row.InvtModel, row.InvtUnit, std::to_string(row.Amount)});
  if (row.Amount < 0) cells.textColors.push_back({static_cast<int>(t.size()) - 1, kRedColor});
  if (page.trade) {
    t.push_back(UnitPriceText(row.Amount, row.SumofMoney));
    t.push_back(row.SumofMoney);
    if (IsNegativeMoney(row.SumofMoney)) cells.textColors.push_back({static_cast<int>(t.size()) - 1, kRedColor});
    t.emplace_back(wire::PaymentModeText(row.PaymentMode));
  }
  t.insert(t.end(), {row.Descript, row.Remark, row.MakerName, row.MakeTime});
  return cells;
}

}  // namespace velk::bills
