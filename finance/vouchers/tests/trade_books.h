// The books the trade voucher dialog tests work on: finance/testing's FinanceBooks (the
// standard books established on 2024-01-02 through the real requests, a finance client's
// session signed in by the real login) with a few records more, the session installed as
// the program's, and the bills, balances and open items the tests make and read through
// the real requests (31101/32101, 50501, 50583, 50586, 32181).
//
// Records besides the standard books (names as the selection popups show them):
//   6601  差旅费 (standard) and 基本工资: pay items (their ids begin with 3)
// Paths in the popups of the id pickers and selection dialogs are kPartnerPath ... below.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/stock_requests.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/testing/finance_books.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance::testing {

class TradeBooks {
  FinanceBooks m_finance;  // first: the records below are made on it

 public:
  explicit TradeBooks(velk::testing::TestServer::ExtraHandlers extra = {});

  FinanceBooks& finance() { return m_finance; }
  const velk::testing::StandardBooks& ids() const { return m_finance.ids(); }
  clientui::ClientSession& session() { return m_finance.session(); }

  int wage = 0;  // 基本工资 under 6601

  // The maker and business date the dialogs give their lines: the session's user and date.
  VoucherMaker Maker();

  // A bill made (31101) and verified by the keeper (32101); its verified row ids.
  std::vector<std::string> VerifiedBill(int type, int relation, int paymentMode,
                                        const std::vector<wire::BillMakeRow>& rows, const std::string& descript);
  // The rows the bill selection offers for a business type (32181).
  std::vector<clientnet::_SAS_STOCKBILLREC> PendingBills(int type);
  // The latest closing balance of a key as the server keeps it for its ledger (the
  // dimensions it does not keep dropped), debit positive; 0 for a key without lines.
  double Balance(int ledger, int sub, int member, int relation, int goods = 0);
  std::int64_t Quantity(int ledger, int sub, int member, int relation, int goods);
  // The open receivable items of a partner (50586).
  std::vector<clientnet::_RECEIVABLE_ITEM> OpenItems(int relation);
  // Posts the lines (50501) and fails the test when the server refuses them.
  void Post(VoucherLines lines, const std::string& summary = "测试凭证");
  // Posts what a sale of 4 螺丝钉 on account for 120.00 at a cost of 40.00 and an operating
  // income of 80.00 book for 华东商贸 (both in 经办甲's charge): a goods-sale item and an
  // income item besides the opening one.
  void PostSaleAndIncome();
  // Posts the income of 80.00 alone: an income item besides the opening one.
  void PostIncome();

 private:
  clientnet::_VOUCHERLINE PartnerLine(int tab, int no, int ledger, int sub, int side, double money);
  clientnet::_FINSHEETLINE Latest(int ledger, int sub, int member, int relation, int goods);
  clientui::testing::InstalledProgram m_installed;
};

// Kept apart from the other voucher tests' paths (funds_books.h names some the same).
namespace paths {
inline const QStringList kPartnerPath = {"分管目录", "[分管]经办甲", "华东商贸"};
inline const QStringList kSupplierPath = {"分类目录", "北方工厂"};
inline const QStringList kHandlerPath = {"企业成员目录", "销售部", "经办甲"};
inline const QStringList kClerkPath = {"企业成员目录", "销售部", "制单乙"};
inline const QStringList kKeeperPath = {"企业成员目录", "保管丙"};
inline const QStringList kKeeperAsCounterpartPath = {"企业成员目录", "保管丙"};
inline const QStringList kPartnerAsCounterpartPath = {"业务关系分类目录", "华东客户", "华东商贸"};
}  // namespace paths

}  // namespace velk::finance::testing
