// Worksheet names from captions: the spreadsheet program refuses a file whose sheet name
// breaks its rules, so every caption must come out as a name it accepts.
#include <gtest/gtest.h>

#include "platform/sheet/sheet_name.h"

namespace velk::sheet {
namespace {

TEST(SheetNameTest, CaptionsBecomeNamesTheSpreadsheetProgramAccepts) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "表";
  std::string thirtyOne;
  for (int i = 0; i < 31; ++i) thirtyOne += "表";
  std::string thirtyEmoji;  // 30 BMP characters then one outside it: 32 units, cut before it
  for (int i = 0; i < 30; ++i) thirtyEmoji += "表";
  const struct Case {
    std::string caption;
    std::string name;
  } cases[] = {
      {"受托商品统计表", "受托商品统计表"},
      {"库存盘点", "库存盘点"},
      {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
      {forty, thirtyOne},
      {thirtyEmoji + "\xF0\x9F\x93\x8A", thirtyEmoji},
      {"'引号'", "引号"},
      {"", "Sheet1"},
      {"''", "Sheet1"},
  };
  for (const Case& k : cases) EXPECT_EQ(SheetNameOf(k.caption), k.name) << k.caption;
}

}  // namespace
}  // namespace velk::sheet
