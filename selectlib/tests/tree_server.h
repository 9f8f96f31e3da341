// A real server core whose three trees hold a small enterprise, made by the real requests
// (server/testing's BooksBuilder, and the detail updates 20212 and 30112 for the fields it
// leaves empty), and a connection record signed in to it as the clients' login fills it.
//
// Members       销售部 (dir): 张三 (32), 李四 (33); 财务部 (dir): 华东分公司 (34); and the
//               test server's own user "admin" at the top.
// Relations     客户 (dir): 甲公司 (in charge 张三, card id "000123", address, postcode,
//               remark), 丙工厂 (in charge 李四); 乙商行 at the top, nobody in charge.
// Goods         电器 (dir): 电视机 TV-55 台 (bar code, maker, description); 螺丝 M6 盒 at the
//               top.
#pragma once

#include <string>

#include "clientnet/net_service_para.h"
#include "selectlib/sas_records.h"
#include "server/testing/books_builder.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"

namespace velk::selectlib::testing {

struct TreeIds {
  int salesDir = 0, financeDir = 0, zhang = 0, li = 0, unit = 0;
  int customerDir = 0, jia = 0, yi = 0, bing = 0;
  int applianceDir = 0, tv = 0, screw = 0;
};

class TreeServer {
 public:
  TreeServer();

  velk::testing::TestServer server;
  velk::testing::ServerSession admin;  // another client's connection, for records made meanwhile
  velk::testing::BooksBuilder make;
  TreeIds ids;
  _SAS_BSRELATIONDETAIL jia;         // 甲公司 with every detail, as the server keeps it
  _SAS_INVENTORYREC tv;              // 电视机 likewise
  clientnet::_NETSERVICE_PARA para;  // signed in as the server's user

  // 20212: every field of the relation as the record gives it.
  void UpdateRelation(const _SAS_BSRELATIONDETAIL& r);
  // 30112: every field of the goods record as the record gives it.
  void UpdateGoods(const _SAS_INVENTORYREC& g);

  // One creating request alone, as another client would send it: the new record keeps the
  // server's default name ("新成员(1)", "业务关系(1)").
  void CreateDefaultMember();
  void CreateDefaultRelation();
};

}  // namespace velk::selectlib::testing
