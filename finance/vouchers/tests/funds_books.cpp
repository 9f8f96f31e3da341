// See funds_books.h.
#include "funds_books.h"

#include <gtest/gtest.h>

#include "wire/codes.h"

namespace velk::finance::testing {
namespace {

// The key a line books on: the dimensions the server keeps for its ledger.
clientnet::_FINSHEETLINE KeyOf(int ledger, int sub, int member, int relation) {
  // These are bits of the ledger's key dimensions. A sub-account, member or relation outside them
  // is zeroed, so the key matches the one the server keeps rather than every field the voucher
  // line carries.
  const int dims = wire::LedgerKeyDimensions(ledger);
  clientnet::_FINSHEETLINE key;
  key.LedgerId = ledger;
  key.SubId = wire::KeepsSubAccounts(ledger) ? sub : 0;
  key.MemberId = (dims & wire::KEYDIM_MEMBER) ? member : 0;
  key.BsRelationId = (dims & wire::KEYDIM_BSRL) ? relation : 0;
  return key;
}

}  // namespace

// Initializers run in declaration order: m_finance, then the three records made on it, then
// m_installed, so the program is installed on a session whose records already exist.
FundsBooks::FundsBooks()
    : cashier(m_finance.make().AddMember("出纳丁", wire::STYLE_MEMBER_FEMALE)),
      bank2(m_finance.make().AddSubAccount(wire::LEDGER_BANK, "一般户")),
      vat(m_finance.make().AddSubAccount(wire::LEDGER_TAXES, "增值税")),
      m_installed(m_finance.session(), "Quorvel") {}

double FundsBooks::Balance(int ledger, int sub, int member, int relation) {
  clientnet::_FINSHEETLINE line = KeyOf(ledger, sub, member, relation);
  line.CountDate = session().finDate;
  // A failed request is recorded but is not fatal; the function still returns whatever the line's
  // CloseSum holds.
  const clientnet::_NET_RESULT r = clientnet::RequestFinSheetLatest(session().para, "CUR", &line);
  EXPECT_GE(r.status, 0) << r.message;
  return line.CloseSum;
}

std::vector<double> FundsBooks::BalancesOf(const VoucherLines& lines) {
  std::vector<double> balances;
  // There is one entry per line, so two lines on the same key give two equal balances.
  for (const auto& l : lines) balances.push_back(Balance(l.LedgerId, l.SubId, l.MemberId, l.BsRelationId));
  return balances;
}

std::vector<clientnet::_RECEIVABLE_ITEM> FundsBooks::OpenItems(int relation) {
  std::vector<clientnet::_RECEIVABLE_ITEM> items;
  const clientnet::_NET_RESULT r = clientnet::RequestReceivableItems(session().para, "CUR", relation, &items);
  EXPECT_GE(r.status, 0) << r.message;
  return items;
}

}  // namespace velk::finance::testing
