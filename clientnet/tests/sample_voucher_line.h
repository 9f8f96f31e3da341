// The sample voucher line the builder tests make and the answer tests place in a record:
// every member holds a value no other member holds, so a member filled from the wrong
// argument or the wrong offset shows. ServiceDate and Flag differ between the two and are
// checked by each test itself, as are the members of the voucher (id, times, reversal).
#pragma once

#include <gtest/gtest.h>

#include "clientnet/voucher_line.h"

namespace velk::clientnet::sample {

inline _VOUCHERLINE MakeLine() {
  return MakeVoucherLine(2, 3, 10000001, 32, "张三", "2024-05-06", "202405000001001", "销售商品", 6001, "主营业务收入",
                         10000002, "商品销售", 10000003, "李四", 33, 20000001, "华东公司", 30000001, "螺丝", "M6", "盒",
                         2, -7, -1234.5, "备注", "202404000009", VFLAG_RECV | VFLAG_BILL, "R00000000001");
}

inline void ExpectLineMembers(const _VOUCHERLINE& v) {
  EXPECT_EQ(v.TabId, 2);
  EXPECT_EQ(v.LineId, 3);
  EXPECT_EQ(v.MakerId, 10000001);
  EXPECT_EQ(v.MakerStyle, 32);
  EXPECT_EQ(v.MakerName, "张三");
  EXPECT_EQ(v.BillId, "202405000001001");
  EXPECT_EQ(v.Descript, "销售商品");
  EXPECT_EQ(v.LedgerId, 6001);
  EXPECT_EQ(v.LedgerName, "主营业务收入");
  EXPECT_EQ(v.SubId, 10000002);
  EXPECT_EQ(v.SubName, "商品销售");
  EXPECT_EQ(v.MemberId, 10000003);
  EXPECT_EQ(v.MemberName, "李四");
  EXPECT_EQ(v.MemberStyle, 33);
  EXPECT_EQ(v.BsRelationId, 20000001);
  EXPECT_EQ(v.BsRelationName, "华东公司");
  EXPECT_EQ(v.InventoryId, 30000001);
  EXPECT_EQ(v.InventoryName, "螺丝");
  EXPECT_EQ(v.InventoryModel, "M6");
  EXPECT_EQ(v.InventoryUnit, "盒");
  EXPECT_EQ(v.ActionType, 2);
  EXPECT_EQ(v.Amount, -7);
  EXPECT_DOUBLE_EQ(v.SumofMoney, -1234.5);
  EXPECT_EQ(v.Remark, "备注");
  EXPECT_EQ(v.ReverseId, "202404000009");
  EXPECT_EQ(v.RecvItemId, "R00000000001");
}

}  // namespace velk::clientnet::sample
