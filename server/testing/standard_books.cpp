// See standard_books.h.
#include "server/testing/standard_books.h"

#include "wire/codes.h"

namespace velk::testing {

std::vector<OpeningEntry> StandardOpenings(const StandardBooks& b) {
  using namespace wire;
  // The assets 10000 + 50000 + 3000 + 100 + 200 + 50 + 1200 + 3600 = 68150.00 equal payable
  // 2000.00 plus capital 66150.00. Changing any amount unbalances them unless capital changes with
  // it. The consigned-in goods carry 0.00 because they are held for the relation.
  return {
      {LEDGER_CASH, b.cash, 0, 0, 0, "10000.00"},
      {LEDGER_BANK, b.bank, 0, 0, 0, "50000.00"},
      {LEDGER_RECEIVABLE, 0, 0, b.relation, 0, "3000.00"},
      {LEDGER_STOCK, b.area1, 0, 0, b.goods1, "100.00", 10},
      {LEDGER_STOCK, b.area2, 0, 0, b.goods1, "200.00", 30},
      {LEDGER_CONSIGNED_OUT, b.area1, 0, b.relation, b.goods2, "50.00", 5},
      {LEDGER_CONSIGNED_IN, b.area1, 0, b.relation, b.goods1, "0.00", 3},
      {LEDGER_DEFERRED, b.rent, b.handler, 0, 0, "1200.00", 0, 12},
      {LEDGER_FIXED_ASSET, b.truck, b.handler, 0, 0, "3600.00", 1, 36, "360.00"},
      {LEDGER_PAYABLE, 0, 0, b.supplier, 0, "2000.00"},
      {LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "66150.00"},
  };
}

StandardBooks MakeStandardBooks(ServerSession& session, const std::string& startDate) {
  // Each add goes to the server through the session, and every id stored in b is the one the
  // server handed back.
  BooksBuilder make(session);
  StandardBooks b;
  b.admin = session.memberId();
  // A directory is made before the records placed in it, because they take its returned id.
  b.salesDept = make.AddMemberDirectory("销售部");
  b.handler = make.AddMember("经办甲", wire::STYLE_MEMBER, b.salesDept);
  b.clerk = make.AddMember("制单乙", wire::STYLE_MEMBER_FEMALE, b.salesDept);
  // With no directory argument, the record is made at the top level.
  b.keeper = make.AddMember("保管丙");
  b.eastDir = make.AddRelationDirectory("华东客户");
  b.relation = make.AddRelation("华东商贸", b.handler, b.eastDir);
  b.supplier = make.AddRelation("北方工厂");
  b.hardware = make.AddGoodsDirectory("五金");
  b.goods1 = make.AddGoods("螺丝钉", "M4", "盒", b.hardware);
  b.goods2 = make.AddGoods("螺母", "M4", "盒", b.hardware);
  b.goods3 = make.AddGoods("开关", "86型", "个");
  b.area1 = make.AddStorageArea("一号库");
  b.area2 = make.AddStorageArea("二号库");
  b.cash = make.AddSubAccount(wire::LEDGER_CASH, "现金柜");
  b.bank = make.AddSubAccount(wire::LEDGER_BANK, "基本户");
  b.rent = make.AddSubAccount(wire::LEDGER_DEFERRED, "预付房租");
  b.truck = make.AddSubAccount(wire::LEDGER_FIXED_ASSET, "货车");
  b.travel = make.AddSubAccount(wire::LEDGER_EXPENSE, "差旅费", "管理费用");
  // The openings come after the records because StandardOpenings reads their ids from b.
  for (const OpeningEntry& e : StandardOpenings(b)) make.AddOpening(e);
  // startDate is set only when Establish succeeds, so an empty startDate shows the accounts were
  // not established.
  if (make.Establish(startDate)) b.startDate = startDate;
  return b;
}

}  // namespace velk::testing
