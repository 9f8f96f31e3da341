// A real server core whose three trees hold a small enterprise, made by the same requests
// the administration programs send (create, then name), and a connection record signed in
// to it as the clients' login would fill it.
//
// Members       销售部 (dir): 张三 (32), 李四 (33); 财务部 (dir): 华东分公司 (34); and the
//               test server's own user "admin" at the top.
// Relations     客户 (dir): 甲公司 (in charge 张三, card id "000123", address, postcode,
//               remark), 丙工厂 (in charge 李四); 乙商行 at the top, nobody in charge.
// Goods         电器 (dir): 电视机 TV-55 台 (bar code, maker, description); 螺丝 M6 盒 at the
//               top.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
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
  TreeIds ids;
  clientnet::_NETSERVICE_PARA para;  // signed in as the server's user

  // Each makes one record by the real requests and returns its id (0 and a test failure
  // when the server refused).
  int CreateMember(int style, int parentId, const std::string& name);
  int CreateRelation(int style, int parentId, const std::string& name, int chargeId = 0,
                     const std::string& cardId = "", const std::string& address = "",
                     const std::string& postcode = "", const std::string& remark = "");
  int CreateGoodsDir(int parentId, const std::string& name);
  int CreateGoods(int parentId, const std::string& name, const std::string& model, const std::string& unit,
                  const std::string& barCode = "", const std::string& maker = "", const std::string& descript = "");

  // One creating request alone, as another client would send it: the record keeps the
  // server's default name. Returns the status.
  int CreateDefaultMember();
  int CreateDefaultRelation();

 private:
  std::vector<int> Ids(int listRequest);
  int NewId(int listRequest, const std::vector<int>& before);
  int Send(int requestNo, std::vector<char> body);

  std::map<int, std::string> m_memberNames;  // of the members made here, by id
};

}  // namespace velk::selectlib::testing
