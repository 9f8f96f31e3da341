// The month-end settlement, shared by the next financial day (99998) and the background
// settlement (99999). Inside the caller's transaction, in this order:
//
//   depreciation   every fixed asset with periods left whose value is above what it keeps,
//                  its units (1 when it has no count of units) times the salvage value of
//                  one unit (the register's "单个残值"):
//                  d = (value - units x salvage) / periods left, rounded to cents; credit
//                  1601 (the asset's register row loses d), debit 6601/20000001 for the
//                  asset's member, "固定资产自动折旧"; one period less. An asset at or
//                  below what it keeps books nothing and keeps its periods: depreciation
//                  never raises an asset
//   amortisation   every deferred item with periods left and money: d = money / periods
//                  left, rounded to cents; credit 1472 (the register row loses d), debit
//                  6601/20000002 for the item's member, "待摊项目摊销"; one period less
//   closing        nine passes, each over the keys of its ledger (and sub-account) whose
//                  balance on the day is not 0: the balance moves to the profit of the year
//                  (4103, sub-account 0), so the key ends at 0
//                    6601 all             "月末结转经营管理费用"   debit side
//                    6403 all             "税金及附加"             debit side
//                    6603 all             "月末结转财务费用"       debit side
//                    6001 10000001        "月末结转营业收入"       credit side
//                    6401 10000001        "月末结转营业成本"       debit side
//                    6001 10000002        "月末结转销售收入"       credit side
//                    6401 10000002        "月末结转销售成本"       debit side
//                    6301 all             "月末结转营业外收入"     credit side
//                    6711 all             "月末结转营业外成本"     debit side
//
// Every settlement entry is one voucher of two lines (tab 1, lines 1 and 2) with its own
// number (id kind 7), posted through the posting engine, dated (financial and business
// date) the closing month's last day, made by the given member at the given time, with
// quantity 0.
#pragma once

#include <string>

#include "platform/clock/clock.h"
#include "platform/store/database.h"
#include "server/services/posting_engine.h"

namespace velk::server {

// True when every entry was booked; false with the message ("分配凭证号失败！" or the
// posting engine's refusal) when one was not; what was booked before stays in the open
// transaction for the caller to roll back. `day` is "YYYY-MM-DD".
bool SettleMonth(store::Database& db, const clock::DateTime& now, int makerId, const std::string& day,
                 std::string& message);

}  // namespace velk::server
