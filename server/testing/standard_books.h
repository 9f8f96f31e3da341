// The books a client test starts from, made through the real requests on a server whose
// accounts are not established yet: members, business relations and goods (each in a
// directory and at the top level), storage areas and money sub-accounts, the opening
// balances of every kind of ledger, and the accounts established. Tests name what was made
// by the ids kept here, never by numbers of their own: the server hands out the ids.
#pragma once

#include <string>
#include <vector>

#include "server/testing/books_builder.h"

namespace velk::testing {

struct StandardBooks {
  int admin = 0;          // the signed-in administrator (member "admin")
  int salesDept = 0;      // member directory "销售部"
  int handler = 0;        // "经办甲" in 销售部: handles the business, in charge of `relation`
  int clerk = 0;          // "制单乙" in 销售部
  int keeper = 0;         // "保管丙" at the top level: the warehouse keeper
  int eastDir = 0;        // business-relation directory "华东客户"
  int relation = 0;       // "华东商贸" in 华东客户: a customer, consignee and consignor
  int supplier = 0;       // "北方工厂" at the top level
  int hardware = 0;       // goods directory "五金"
  int goods1 = 0;         // "螺丝钉" M4 盒, in 五金
  int goods2 = 0;         // "螺母" M4 盒, in 五金
  int goods3 = 0;         // "开关" 86型 个, at the top level
  int area1 = 0;          // storage area "一号库" (1405, 1261 and 1271)
  int area2 = 0;          // storage area "二号库"
  int cash = 0;           // "现金柜" under 1001
  int bank = 0;           // "基本户" under 1002
  int rent = 0;           // "预付房租" under 1472
  int truck = 0;          // "货车" under 1601
  int travel = 0;         // "差旅费" under 6601
  std::string startDate;  // the first financial date
};

// The opening balances, which balance: assets 68150.00 against payables 2000.00 and
// capital 66150.00. goods1 lies in both storage areas (10 pieces 100.00 in area1, 30 pieces
// 200.00 in area2: an average cost of 7.50), 3 more are held for `relation` in area1; 5
// pieces of goods2 are out with `relation`; `relation` owes 3000.00, the enterprise owes
// `supplier` 2000.00; the truck loses 90.00 a month for 36 months, the rent 100.00 a month
// for 12 months, both kept by `handler`.
std::vector<OpeningEntry> StandardOpenings(const StandardBooks& b);

// Makes the records, enters StandardOpenings and establishes the accounts on startDate.
// The session is the administrator signed in as the opening-accounts client ('4'); it is
// signed in as the finance client ('5') afterwards. A refused request fails the test.
StandardBooks MakeStandardBooks(ServerSession& session, const std::string& startDate);

}  // namespace velk::testing
