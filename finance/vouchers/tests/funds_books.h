// The books the voucher dialog tests work on: the finance test books (finance/testing's
// FinanceBooks: the standard books made through the real requests and established, a finance
// client's session signed in by the real login), a few more records for the funds vouchers,
// and the program's context installed on that session (clientui::testing::InstalledProgram).
// Balances and open items are read back by the clients' requests (50583, 50586).
//
// Records (names as the selection trees show them):
//   members   销售部/经办甲 (style 33, in charge of 华东商贸), 出纳丁 (style 32, top level)
//   partners  华东客户/华东商贸 (in charge 经办甲), 北方工厂 (nobody in charge)
//   cash      现金柜        bank  基本户, 一般户
//   6403      增值税 (a tax)          6601  差旅费
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/testing/finance_books.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::testing {

class FundsBooks {
  FinanceBooks m_finance;  // first: the records below are made on it

 public:
  FundsBooks();

  const velk::testing::StandardBooks& books() const { return m_finance.ids(); }
  FinanceBooks& finance() { return m_finance; }
  clientui::ClientSession& session() { return m_finance.session(); }

  int cashier = 0;  // 出纳丁
  int bank2 = 0;    // 一般户 under 1002
  int vat = 0;      // 增值税 under 6403

  // The latest closing balance of a sheet key (50583), debit positive; 0 for a key without
  // lines.
  double Balance(int ledger, int sub, int member, int relation);
  // The balance of every key the lines book on, as the server keys them (its dimensions per
  // ledger), in line order.
  std::vector<double> BalancesOf(const VoucherLines& lines);
  // The open receivable items of a partner (50586).
  std::vector<clientnet::_RECEIVABLE_ITEM> OpenItems(int relation);

 private:
  clientui::testing::InstalledProgram m_installed;
};

// Paths in the selection popups.
inline const QStringList kPartnerPath = {"分管目录", "[分管]经办甲", "华东商贸"};
inline const QStringList kSupplierPath = {"分类目录", "北方工厂"};
inline const QStringList kHandlerPath = {"企业成员目录", "销售部", "经办甲"};
inline const QStringList kCashierPath = {"企业成员目录", "出纳丁"};
inline const QStringList kCashierAsCounterpartPath = {"企业成员目录", "出纳丁"};
inline const QStringList kPartnerAsCounterpartPath = {"业务关系分类目录", "华东客户", "华东商贸"};

}  // namespace velk::finance::testing
