// The search for a bill gone from the pending rows among the verified rows: a row is found
// by what it holds, never by its id (a verified row has a new one), each verified row answers
// for one pending row, and rows of other bills do not count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warehouse/verify/verified_rows.h"

namespace velk::warehouse {
namespace {

using clientnet::_SAS_BILLROWREC;
using clientnet::_SAS_STOCKBILLREC;

_SAS_BILLROWREC Pending(const char* id, int goods, int quantity) {
  _SAS_BILLROWREC r;
  r.BillId = id;
  r.OpId = 7;
  r.MakerId = 5;
  r.MakeTime = "2024-03-04 09:15:02";
  r.BusinessType = 4;
  r.Descript = "盘点";
  r.ActionType = 1;
  r.SubId = 3;
  r.InvtId = goods;
  r.Amount = quantity;
  r.SumofMoney = "0.00";
  return r;
}

// The pending row as 32141 lists it once verified: every column kept, under a new id.
_SAS_STOCKBILLREC Verified(const _SAS_BILLROWREC& p, const char* id) {
  _SAS_STOCKBILLREC v;
  v.BillId = id;
  v.VerifyTime = "2024-03-05 10:00:00";
  v.OpId = p.OpId;
  v.MakerId = p.MakerId;
  v.MakeTime = p.MakeTime;
  v.BusinessType = p.BusinessType;
  v.BsRlId = p.BsRlId;
  v.PaymentMode = p.PaymentMode;
  v.Descript = p.Descript;
  v.ActionType = p.ActionType;
  v.SubId = p.SubId;
  v.InvtId = p.InvtId;
  v.Remark = p.Remark;
  v.Amount = p.Amount;
  v.SumofMoney = p.SumofMoney;
  v.ReverseId = p.ReverseId;
  return v;
}

TEST(VerifiedRowsTest, ABillIsVerifiedWhenEachOfItsRowsHasAVerifiedRowOfItsOwn) {
  const _SAS_BILLROWREC a = Pending("24030400001001", 11, 2), b = Pending("24030400001002", 12, 1);
  _SAS_BILLROWREC later = a;
  later.MakeTime = "2024-03-04 09:15:14";  // the same bill saved again after a lost answer
  _SAS_BILLROWREC more = b;
  more.Amount = 3;
  const struct {
    const char* name;
    std::vector<_SAS_BILLROWREC> bill;
    std::vector<_SAS_STOCKBILLREC> verified;
    bool found;
  } cases[] = {
      {"both rows, among another bill's",
       {a, b},
       {Verified(later, "202403000007001"), Verified(b, "202403000008002"), Verified(a, "202403000008001")},
       true},
      {"one row verified alone (single-row mode)", {b}, {Verified(b, "202403000008001")}, true},
      {"a row missing", {a, b}, {Verified(a, "202403000008001")}, false},
      {"a copy saved later is another bill", {a}, {Verified(later, "202403000007001")}, false},
      {"another quantity is another row", {b}, {Verified(more, "202403000008001")}, false},
      {"two rows alike need two verified rows", {a, a}, {Verified(a, "202403000008001")}, false},
      {"two rows alike, two verified", {a, a}, {Verified(a, "202403000008001"), Verified(a, "202403000008002")}, true},
      {"nothing verified", {a}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AllRowsVerified(c.bill, c.verified), c.found);
  }
  EXPECT_EQ(MadeOn({a, b}), "2024-03-04");
}

}  // namespace
}  // namespace velk::warehouse
