// Bills not yet verified: making (31101), deleting (31121), and bringing a closed year's
// base records over for a red-ink bill (31131). Bodies in wire/bill_records.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/core/request_context.h"

namespace velk::server {

// -3110110 for a row whose red-ink bill still waits for its verification (%1 its number, %2 its
// maker), and for a bill that reverses one verified row in two of its rows. A row reversed by
// a verified red-ink bill is refused in the verification's words (reversal_target.h).
inline constexpr std::string_view MSG_REVERSAL_PENDING =
    "这张单据已有红票保存在待审核单据中（单据临时编号：%1，制单：%2），等待库存审核，同一单据行不能再制作第二张红票！";
inline constexpr std::string_view MSG_REVERSED_TWICE_IN_BILL = "同一单据行在一张红票中只能冲销一次！";

int HandleBillMake(RequestContext& ctx);           // 31101
int HandleBillDelete(RequestContext& ctx);         // 31121
int HandleBillImportHistory(RequestContext& ctx);  // 31131

// The ArchivePlan of 31131: the year its body names.
std::vector<std::string> BillImportArchives(const text::FieldReader& body);

}  // namespace velk::server
