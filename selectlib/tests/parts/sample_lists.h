// Received lists as the server would send them, small enough to read: members under two
// directories, relations with and without a member in charge under a directory and at the
// top, goods under a directory and at the top.
#pragma once

#include "selectlib/selection_tree.h"

namespace velk::selectlib::sample {

inline SelectionTree Lists() {
  SelectionTree t;
  t.members = {{11, "销售部", 1, 0}, {12, "财务部", 1, 0},       {13, "张三", 32, 11},
               {14, "李四", 33, 11}, {15, "华东分公司", 34, 12}, {16, "访客", 40, 0}};
  t.chargeMembers = {{13, "张三", 0, 0}, {14, "李四", 0, 0}};
  _SAS_BSRELATIONDETAIL dir;
  dir.Id = 21, dir.Name = "客户", dir.Style = 1;
  _SAS_BSRELATIONDETAIL a;
  a.Id = 22, a.Name = "甲公司", a.Style = 32, a.ParentId = 21, a.ChargeId = 13, a.ChargeName = "张三",
  a.ChargeStyle = 32;
  a.CardId = "000123", a.Remark = "老客户";
  _SAS_BSRELATIONDETAIL b;
  b.Id = 23, b.Name = "乙商行", b.Style = 32, b.ParentId = 0;
  _SAS_BSRELATIONDETAIL c;
  c.Id = 24, c.Name = "丙工厂", c.Style = 32, c.ParentId = 21, c.ChargeId = 14, c.ChargeName = "李四",
  c.ChargeStyle = 33;
  t.relations = {dir, a, b, c};
  _SAS_INVENTORYREC g1;
  g1.Id = 31, g1.Name = "电器", g1.Style = 1;
  _SAS_INVENTORYREC g2;
  g2.Id = 32, g2.Name = "电视机", g2.Style = 32, g2.ParentId = 31, g2.Model = "TV-55", g2.Unit = "台";
  _SAS_INVENTORYREC g3;
  g3.Id = 33, g3.Name = "螺丝", g3.Style = 32, g3.Model = "M6", g3.Unit = "盒", g3.Maker = "五金厂";
  t.goods = {g1, g2, g3};
  return t;
}

}  // namespace velk::selectlib::sample
