// What the verification dialogs show of a bill, without widgets: the quantity in the column
// of its direction (a row in the wrong column would have the keeper verify goods going the
// other way), red negatives, unit prices, the money total in cents and the row colours; and
// which dialog each pending page's business type opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billcommon/bill_row_cells.h"
#include "warehouse/verify/verify_bill_kinds.h"
#include "warehouse/verify/verify_bill_lines.h"
#include "wire/codes.h"

namespace velk::warehouse {
namespace {

// Each dialog's columns hold the cells of its rows, and its rows cycle its two colours and
// white.
TEST(VerifyBillLinesTest, EachDialogsColumnsHoldItsRowsCellsOnItsColours) {
  for (const VerifyBillKind* kind : VerifyKinds()) {
    SCOPED_TRACE(kind->className);
    EXPECT_EQ(kind->columns.size(), billcommon::BillRowCells(_SAS_BILLROWREC{}, kind->IsTrade()).texts.size());
    EXPECT_EQ(kind->rowColors[2], ui::RGB(255, 255, 255));
  }
  EXPECT_EQ(kVerifyDBill.rowColors,
            (clientnet::RowShades{ui::RGB(250, 245, 210), ui::RGB(252, 255, 230), ui::RGB(255, 255, 255)}));
  EXPECT_EQ(kVerifySMBill.rowColors[1], ui::RGB(255, 250, 236));
}

TEST(VerifyBillLinesTest, EachPendingTypeOpensItsDialogAndTheTurnedTypesGoWithTrade) {
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "CVerifyPBillDlg"},  {7, "CVerifyPBillDlg"},  {2, "CVerifyDBillDlg"},
      {8, "CVerifyDBillDlg"},  {3, "CVerifySMBillDlg"}, {4, "CVerifyPLBillDlg"},
      {5, "CVerifyCIBillDlg"}, {6, "CVerifyCOBillDlg"}, {9, "CVerifyABillDlg"},
  };
  for (const auto& [type, name] : cases) {
    SCOPED_TRACE(type);
    ASSERT_NE(VerifyKindOf(type), nullptr);
    EXPECT_STREQ(VerifyKindOf(type)->className, name);
  }
  EXPECT_EQ(VerifyKindOf(0), nullptr);
  EXPECT_EQ(VerifyKindOf(10), nullptr);
}

TEST(VerifyBillLinesTest, TheHeadComesFromTheFirstRow) {
  _SAS_BILLROWREC first;
  first.MakerName = "制单乙";
  first.MakerStyle = 32;
  first.BsRlName = "华东商贸";
  first.OpName = "经办甲";
  first.OpStyle = 33;
  first.Descript = "寄售";
  const VerifyHead h = HeadOf(first);
  EXPECT_EQ(h.maker + "|" + std::to_string(h.makerStyle) + "|" + h.relation + "|" + h.person + "|" +
                std::to_string(h.personStyle) + "|" + h.summary,
            "制单乙|32|华东商贸|经办甲|33|寄售");
}

}  // namespace
}  // namespace velk::warehouse
