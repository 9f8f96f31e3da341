// The pending-bill pages' list logic without widgets: the cells and colours of a pending row
// on each page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bills/pages/pending_bill_rows.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

using clientnet::_SAS_BILLROWREC;

_SAS_BILLROWREC Pending(int type, int action, int amount, const std::string& money, int payment = 0) {
  _SAS_BILLROWREC r;
  r.BillId = "24030400012003";
  r.BusinessType = type;
  r.ActionType = action;
  r.Amount = amount;
  r.SumofMoney = money;
  r.PaymentMode = payment;
  r.BsRlName = "华东商贸";
  r.MakeTime = "2024-03-04 09:00:00";
  return r;
}

struct PendingCase {
  const PendingPageKind* page;
  _SAS_BILLROWREC row;
  std::vector<std::string> texts;
  std::vector<std::pair<int, ui::COLORREF>> colors;
};

// The trade pages show money, unit price and payment mode and colour by business type; the
// others by action type, with the party column only on the consignment pages; a code the
// page does not name leaves the category empty.
TEST(BillPageRowsTest, PendingRowsShowThePagesColumnsAndColours) {
  const ui::COLORREF g = clientnet::kInColor, b = clientnet::kOutColor, red = clientnet::kRedColor;
  const std::vector<PendingCase> cases = {
      {&kPurchasePage,
       Pending(1, 1, 5, "100.00", 2),
       {"24030400012-003", "", "商品采购", "华东商贸", "", "", "", "", "5", "20.00", "100.00", "即时银行转帐", "", "",
        "", "2024-03-04 09:00:00"},
       {{2, g}}},
      {&kPurchasePage,
       Pending(7, 3, -2, "-16.00", 9),
       {"24030400012-003", "", "受托转采购", "华东商贸", "", "", "", "", "-2", "8.00", "-16.00", "暂不确定", "", "", "",
        "2024-03-04 09:00:00"},
       {{2, g}, {8, red}, {10, red}}},
      {&kDeliveryPage,
       Pending(8, 3, 1, "0.00", 4),
       {"24030400012-003", "", "委托转销售", "华东商贸", "", "", "", "", "1", "0.00", "0.00", "记帐", "", "", "",
        "2024-03-04 09:00:00"},
       {{2, b}}},
      {&kSplitMergePage,
       Pending(3, 2, -4, "0.00"),
       {"24030400012-003", "", "拆并减少", "", "", "", "", "-4", "", "", "", "2024-03-04 09:00:00"},
       {{2, b}, {7, red}}},
      {&kConsignmentInPage,
       Pending(5, 1, 4, "0.00"),
       {"24030400012-003", "", "商品受托", "华东商贸", "", "", "", "", "4", "", "", "", "2024-03-04 09:00:00"},
       {{2, g}}},
      {&kConsignmentOutPage,
       Pending(6, 3, 4, "0.00"),
       {"24030400012-003", "", "", "华东商贸", "", "", "", "", "4", "", "", "", "2024-03-04 09:00:00"},
       {}},
      {&kAllocPage,
       Pending(9, 1, 2, "0.00"),
       {"24030400012-003", "", "调拨入库", "", "", "", "", "2", "", "", "", "2024-03-04 09:00:00"},
       {{2, g}}},
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page->className << " type " << c.row.BusinessType);
    const billcommon::RowCells cells = PendingRowCells(*c.page, c.row);
    EXPECT_EQ(cells.texts, c.texts);
    EXPECT_EQ(cells.textColors, c.colors);
    EXPECT_EQ(PendingColumns(*c.page).size(), c.texts.size());
  }
  EXPECT_STREQ(PendingColumns(kConsignmentInPage)[3].heading, "委托单位");
  EXPECT_STREQ(PendingColumns(kDeliveryPage)[1].heading, "出库库区");
}

}  // namespace
}  // namespace velk::bills
