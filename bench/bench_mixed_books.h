// The books and the requests of the mixed load (bench_mixed_load, bench_open_loop): a year of
// 10,000 vouchers (bench_year_books.h) with 5,000 business relations in the charge of 50
// members, and the mix of 16 requests every client runs in turn (MixedRequest): four voucher
// saves (50501, a four-line sale on account on the last day of the year), the whole relation
// list (20243), two lists of a member's relations (20142), four customers' detail ledger books
// (50585), two balance sheets (50591) and three vouchers read back (50542). Header only: each
// bench is one program.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_books.h"
#include "bench/bench_served_books.h"
#include "bench/bench_year_books.h"
#include "platform/text/field.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/tree_records.h"
#include "wire/voucher_line.h"
#include "wire/voucher_records.h"

namespace velk::bench {

namespace mixed_books {
inline constexpr int kVouchers = 10000, kRelations = 5000, kChargeMembers = 50;
inline constexpr int kFirstChargeMember = 10000101;
inline constexpr const char* kSaveDate = "2024-12-31";
inline constexpr int kMixLength = 16;
}  // namespace mixed_books

// The year, 5,000 more relations with Chinese names, and what a sale needs to be saved on
// the last day of the year: the storage areas, goods costs and a signed-in session.
class MixedBooks {
 public:
  explicit MixedBooks(int vouchers = mixed_books::kVouchers) : year(vouchers) {
    using namespace mixed_books;
    testing::TestServer& server = year.server;
    {
      const auto lock = server.dba().LockDatabase();
      store::Database& db = server.dba().current();
      db.Begin();
      db.Exec("update SystemPara set CurrentAccDate=?", kSaveDate);
      for (int s = 0; s < year_books::kStores; ++s)
        db.Exec(
            "insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
            "values(1405,?,'库区','',1)",
            11 + s);
      for (int g = 0; g < year_books::kGoodsCount; ++g)
        db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,40)", year_books::kFirstGoods + g);
      for (int m = 0; m < kChargeMembers; ++m)
        db.Exec(
            "insert into Members(MemberId,MemberName,Style,ParentId,WorkState,Flag) "
            "values(?,?,32,0,1,0)",
            kFirstChargeMember + m, "业务员" + std::to_string(m));
      static constexpr const char* kWords[] = {"华", "信", "达", "恒", "丰", "源", "盛", "鑫",
                                               "隆", "泰", "安", "和", "瑞", "祥", "兴", "通"};
      for (int r = 0; r < kRelations; ++r) {
        std::string name;
        for (int n = r, i = 0; i < 4; ++i, n /= 16) name += kWords[(n + i * 7) % 16];
        name += "商贸有限公司" + std::to_string(r);
        db.Exec(
            "insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId,"
            "CardId,Address,postcode,Remark,Flag) values(?,?,32,0,?,'','某市某路1号',"
            "'100000','',0)",
            21000001 + r, name, kFirstChargeMember + r % kChargeMembers);
      }
      db.Commit();
    }
    server.Login();  // the session timestamp carries the financial date
  }

  YearBooks year;
};

// Sends one request of the session (number, body, client kind) and reads its answer into
// `into`, whose body's memory a client keeps from one answer to the next (RawRequestInto):
// the test server of the bench's own process, or a kestrune process.
using Ask =
    std::function<void(int requestNo, const std::vector<char>& body, char clientKind, testing::RawAnswer& into)>;

namespace mixed_books {

inline std::vector<char> SaleBody(int n) {
  using namespace year_books;
  std::vector<wire::VoucherLineFields> lines = SaleOnAccount<wire::VoucherLineFields>(
      kFirstCustomer + n % kCustomers, kFirstGoods + n % kGoodsCount, 11 + n % kStores, wire::VFLAG_RECV);
  for (wire::VoucherLineFields& l : lines) {
    l.TabId = 1;
    l.ServiceDate = kSaveDate;
  }
  return wire::MakeVoucherBody(lines).value();
}

inline std::vector<char> IdBody(int id) {
  std::vector<char> body(sizeof(wire::_ID_BODY), '\0');
  text::FieldWriter(body).Int(0, sizeof(wire::_ID_BODY::Id), id);
  return body;
}

// One of the year's vouchers: the n-th month's serial n % 800 + 1.
inline std::vector<char> VoucherQueryBody(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "2024%02d%06d", n % 12 + 1, n % 800 + 1);
  std::vector<char> body(sizeof(wire::_VOUCHER_QUERY_BODY), '\0');
  text::FieldWriter(body).Text(0, sizeof(wire::_VOUCHER_QUERY_BODY::VoucherId), id);
  return body;
}

using Request = void (*)(const Ask& ask, int n, testing::RawAnswer& into);

inline void Save(const Ask& ask, int n, testing::RawAnswer& into) {
  ask(wire::REQ_VOUCHER_SAVE, SaleBody(n), '5', into);
}
inline void RelationList(const Ask& ask, int, testing::RawAnswer& into) {
  ask(wire::REQ_BSRL_DETAIL_LIST, {}, '4', into);
}
inline void MembersRelations(const Ask& ask, int n, testing::RawAnswer& into) {
  ask(wire::REQ_BSRL_OF_CHARGE_LIST, IdBody(kFirstChargeMember + n % kChargeMembers), '4', into);
}
inline void CustomerBook(const Ask& ask, int n, testing::RawAnswer& into) {
  using namespace year_books;
  ask(wire::REQ_LEDGER_DETAIL_BOOK, LedgerBookBody(2, kFirstCustomer + n % kCustomers, wire::LEDGER_RECEIVABLE, 0), '5',
      into);
}
inline void BalanceSheet(const Ask& ask, int, testing::RawAnswer& into) {
  ask(wire::REQ_BALANCE_SHEET, BalanceSheetBody("2024-06-30"), '5', into);
}
inline void VoucherQuery(const Ask& ask, int n, testing::RawAnswer& into) {
  ask(wire::REQ_VOUCHER_QUERY, VoucherQueryBody(n), '5', into);
}

struct Step {
  Request request;
  const char* what;
};

inline constexpr Step kSave{Save, "50501 voucher save"}, kRelationList{RelationList, "20243 relation list"},
    kMembersRelations{MembersRelations, "20142 a member's relations"},
    kCustomerBook{CustomerBook, "50585 customer's detail book"}, kBalanceSheet{BalanceSheet, "50591 balance sheet"},
    kVoucherQuery{VoucherQuery, "50542 voucher read back"};

inline constexpr Step kMix[kMixLength] = {
    kSave, kRelationList,     kCustomerBook, kBalanceSheet,  //
    kSave, kMembersRelations, kCustomerBook, kVoucherQuery,  //
    kSave, kCustomerBook,     kBalanceSheet, kVoucherQuery,  //
    kSave, kMembersRelations, kCustomerBook, kVoucherQuery,  //
};

}  // namespace mixed_books

// The n-th request of the mix (n taken modulo its length; n also varies the bodies).
inline void MixedRequest(const Ask& ask, int n, testing::RawAnswer& into) {
  mixed_books::kMix[n % mixed_books::kMixLength].request(ask, n, into);
}
// What the n-th request of the mix asks for: its number and name.
inline const char* MixedRequestName(int n) { return mixed_books::kMix[n % mixed_books::kMixLength].what; }

// A year of `vouchers` mixed vouchers served by the kestrune program at `binary`.
struct ServedMixedBooks {
  ServedMixedBooks(int vouchers, const std::string& binary)
      : books(vouchers), served(books.year.server, binary, SchemaFor(binary)) {}
  MixedBooks books;
  ServedBooks served;
};

}  // namespace velk::bench
