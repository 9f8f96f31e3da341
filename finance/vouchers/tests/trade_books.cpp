// See trade_books.h.
#include "trade_books.h"

#include <gtest/gtest.h>

#include <utility>

#include "clientnet/finsheet_requests.h"
#include "wire/codes.h"

namespace velk::finance::testing {

// The members are built in declaration order: m_finance first, so its books exist before wage adds
// 基本工资 under the expense ledger through m_finance.make(), and m_installed last, installing a
// session that is already set up. Moving m_finance below wage in the header would hand wage an
// unconstructed FinanceBooks.
TradeBooks::TradeBooks(velk::testing::TestServer::ExtraHandlers extra)
    : m_finance("2024-01-02", std::move(extra)),
      wage(m_finance.make().AddSubAccount(wire::LEDGER_EXPENSE, "基本工资")),
      m_installed(m_finance.session(), "Quorvel") {}

VoucherMaker TradeBooks::Maker() {
  const clientnet::_NETSERVICE_PARA& para = session().para;
  // The user name goes through ParaText from the para's field, and the date is the session's
  // finance date rather than the clock's.
  return {para.MemberId, para.MemberStyle, clientnet::ParaText(para.UserName), session().finDate};
}

std::vector<std::string> TradeBooks::VerifiedBill(int type, int relation, int paymentMode,
                                                  const std::vector<wire::BillMakeRow>& rows,
                                                  const std::string& descript) {
  // The handler and the verifying keeper are always the standard books' own; callers choose only
  // type, partner, payment mode, rows and summary.
  return m_finance.make().MakeAndVerifyBill({.type = type,
                                             .relation = relation,
                                             .handler = ids().handler,
                                             .paymentMode = paymentMode,
                                             .descript = descript,
                                             .rows = rows},
                                            ids().keeper);
}

std::vector<clientnet::_SAS_STOCKBILLREC> TradeBooks::PendingBills(int type) {
  std::vector<clientnet::_SAS_STOCKBILLREC> lines;
  const clientnet::_NET_RESULT r = clientnet::RequestStockBillDetail(session().para, "CUR", type, &lines);
  // EXPECT rather than ASSERT: a refused request records a failure but still returns whatever
  // lines were filled, possibly none.
  EXPECT_GE(r.status, 0) << r.message;
  return lines;
}

clientnet::_FINSHEETLINE TradeBooks::Latest(int ledger, int sub, int member, int relation, int goods) {
  // Each key dimension the ledger does not keep is zeroed here, so callers may pass a member,
  // partner or goods for any ledger without the lookup missing.
  const int dims = wire::LedgerKeyDimensions(ledger);
  clientnet::_FINSHEETLINE key;
  key.CountDate = session().finDate;
  key.LedgerId = ledger;
  key.SubId = wire::KeepsSubAccounts(ledger) ? sub : 0;
  key.MemberId = (dims & wire::KEYDIM_MEMBER) ? member : 0;
  key.BsRelationId = (dims & wire::KEYDIM_BSRL) ? relation : 0;
  key.InventoryId = (dims & wire::KEYDIM_INVT) ? goods : 0;
  // The request fills the key in place, so the returned line carries the server's CloseSum and
  // CloseAmount.
  const clientnet::_NET_RESULT r = clientnet::RequestFinSheetLatest(session().para, "CUR", &key);
  EXPECT_GE(r.status, 0) << r.message;
  return key;
}

double TradeBooks::Balance(int ledger, int sub, int member, int relation, int goods) {
  return Latest(ledger, sub, member, relation, goods).CloseSum;
}

std::int64_t TradeBooks::Quantity(int ledger, int sub, int member, int relation, int goods) {
  return Latest(ledger, sub, member, relation, goods).CloseAmount;
}

std::vector<clientnet::_RECEIVABLE_ITEM> TradeBooks::OpenItems(int relation) {
  std::vector<clientnet::_RECEIVABLE_ITEM> items;
  const clientnet::_NET_RESULT r = clientnet::RequestReceivableItems(session().para, "CUR", relation, &items);
  EXPECT_GE(r.status, 0) << r.message;
  return items;
}

void TradeBooks::Post(VoucherLines lines, const std::string& summary) {
  // Every line gets the one summary, overwriting any Descript the caller set.
  for (clientnet::_VOUCHERLINE& l : lines) l.Descript = summary;
  const clientnet::_NET_RESULT r = m_finance.Post(lines);
  EXPECT_GE(r.status, 0) << r.message;
}

// A line of 华东商贸's in 经办甲's charge.
clientnet::_VOUCHERLINE TradeBooks::PartnerLine(int tab, int no, int ledger, int sub, int side, double money) {
  // The standard handler and partner are stamped over whatever Line set for them.
  clientnet::_VOUCHERLINE l = m_finance.Line(tab, no, ledger, sub, side, money);
  l.MemberId = ids().handler;
  l.BsRelationId = ids().relation;
  return l;
}

void TradeBooks::PostSaleAndIncome() {
  using namespace wire;
  const auto& b = ids();
  // Attaches the first goods and a quantity of 4 to a copy of a line.
  auto goods = [&](clientnet::_VOUCHERLINE l) {
    l.InventoryId = b.goods1;
    l.Amount = 4;
    return l;
  };
  // Tab 1 balances 120 of receivable against 120 of revenue in goods transit; tab 2 moves the 40
  // cost from area1's stock into cost in transit.
  clientnet::_VOUCHERLINE revenue = goods(PartnerLine(1, 2, LEDGER_REVENUE, SUBACC_GOODS_TRANSIT, ACTION_CREDIT, 120));
  revenue.Flag = VFLAG_RECV;
  Post({PartnerLine(1, 1, LEDGER_RECEIVABLE, 0, ACTION_DEBIT, 120), revenue,
        goods(PartnerLine(2, 1, LEDGER_COST, SUBACC_GOODS_TRANSIT, ACTION_DEBIT, 40)),
        goods(PartnerLine(2, 2, LEDGER_STOCK, b.area1, ACTION_CREDIT, 40))},
       "销售");
  // The income goes out as its own Post call, a second voucher.
  PostIncome();
}

void TradeBooks::PostIncome() {
  using namespace wire;
  // The sale's first tab again without goods: 80 to the partner's receivable and operating transit
  // revenue, flagged VFLAG_RECV.
  clientnet::_VOUCHERLINE income = PartnerLine(1, 2, LEDGER_REVENUE, SUBACC_OPERATING_TRANSIT, ACTION_CREDIT, 80);
  income.Flag = VFLAG_RECV;
  Post({PartnerLine(1, 1, LEDGER_RECEIVABLE, 0, ACTION_DEBIT, 80), income}, "营业收入");
}

}  // namespace velk::finance::testing
