// Open receivable items as the receivable lists show them: the receivable sheet's item page
// (one partner), the member receivables and the receivable search (many partners). One
// formatter makes every cell; each list is a table of which cells it shows where.
//
// Cells: partner name; the item's kind ("建帐转入" 1 taken over at the establishing of the
// accounts, "未结收入" 2 open income, "未结销售" 3 open goods sale, "资金借出" 4 funds lent
// out; no text for another kind); the date it arose; the member responsible; the open
// money; and for an open goods sale only: the goods "name[model][unit]", the open quantity
// and the unit price (open money / open quantity; empty for a quantity of 0).
#pragma once

#include <string>
#include <vector>

#include "clientnet/ledger_book_requests.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

enum class RecvCell { kPartner, kStyle, kDate, kMember, kMoney, kGoods, kAmount, kPrice };

struct RecvColumn {
  ReportColumn column;
  RecvCell cell;
};

// "款项类别" 60, "发生日期" 70, "业务负责" 80 C, "未结金额" 80 R, "商品" 220, "未结数量" 75 R,
// "销售单价" 80 R: one partner's items (the receivable sheet).
const std::vector<RecvColumn>& PartnerReceivableColumns();
// "单位名称" 150 first, "业务负责" left, "商品" 160, "销售单价" 70: a member's items.
const std::vector<RecvColumn>& MemberReceivableColumns();
// As the member's, with "商品" 190 and "销售单价" 80: the search.
const std::vector<RecvColumn>& SearchReceivableColumns();

const char* ReceivableStyleText(int style);
std::string ReceivableCellText(const clientnet::_RECEIVABLE_ITEM& item, RecvCell cell);

ReportColumns ColumnsOf(const std::vector<RecvColumn>& table);
ReportRow ReceivableRow(const clientnet::_RECEIVABLE_ITEM& item, const std::vector<RecvColumn>& table);

}  // namespace velk::finance
