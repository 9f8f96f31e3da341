// The operation log and the settings of the bill client, read back from the files they write.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bills/shell/operation_log.h"
#include "bills/shell/tessaro_settings.h"

namespace velk::bills {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

clock::DateTime At(int y, int mo, int d, int h, int mi, int s) {
  clock::DateTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
  return t;
}

clientnet::_SAS_BILLROWREC Row(int type, int action) {
  clientnet::_SAS_BILLROWREC r;
  r.BusinessType = type;
  r.ActionType = action;
  r.AccountName = "一号库";
  r.InvtName = "螺丝";
  r.InvtModel = "M6";
  r.InvtUnit = "盒";
  r.Amount = -12;
  r.SumofMoney = "-45.60";
  r.BsRlName = "华东公司";
  r.OpName = "王五";
  return r;
}

class OperationLogTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string Folder() const { return dir.path().toStdString(); }
};

// The three line formats differ by a dash and a blank; readers of the log tell saving from
// taking back by them.
TEST_F(OperationLogTest, TheThreeLineFormatsKeepTheirDashAndBlankDifferences) {
  EXPECT_EQ(BillSavedLine(Row(1, 1)), "TS[A-11]:一号库 螺丝 M6 盒 -12 -45.60 华东公司 王五");
  EXPECT_EQ(BillTakenBackLine(Row(9, 2)), "TS[D-9-2]: 一号库 螺丝 M6 盒 -12 -45.60 华东公司 王五");
  EXPECT_EQ(BillTakenBackLine(Row(5, 1), false), "TS[D-5-1]:一号库 螺丝 M6 盒 -12 -45.60 华东公司 王五");
  clientnet::_SAS_BILLROWREC bare = Row(3, 2);
  bare.SumofMoney.clear();
  bare.BsRlName.clear();
  EXPECT_EQ(BillSavedLine(bare), "TS[A-32]:一号库 螺丝 M6 盒 -12   王五");
}

// The day is the server's answer's: a bill saved at 23:59:59 of the last day of a year goes
// into that year's folder and day file, and a second bill of the day is appended below.
TEST_F(OperationLogTest, LinesGoToTheFileOfTheGivenDayAndAreAppended) {
  COperationLog log(Folder());
  log.Write(At(2023, 12, 31, 23, 59, 59), "first");
  log.Write(At(2023, 12, 31, 23, 59, 59), "second");
  log.Write(At(2024, 1, 1, 0, 0, 1), "新年");
  EXPECT_EQ(log.FileOf(At(2023, 12, 31, 0, 0, 0)), Folder() + "/log/2023/2023-12-31.txt");
  EXPECT_EQ(Read(Folder() + "/log/2023/2023-12-31.txt"), "[23:59:59] first\n[23:59:59] second\n");
  EXPECT_EQ(Read(Folder() + "/log/2024/2024-01-01.txt"), "[00:00:01] 新年\n");
}

// A log that cannot be written must not disturb the save that wrote it.
TEST_F(OperationLogTest, AWriteThatCannotBeDoneIsSilent) {
  std::ofstream(Folder() + "/log") << "a file where the folder should be";
  COperationLog log(Folder());
  log.Write(At(2024, 5, 6, 7, 8, 9), "lost");
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/log/2024"));
}

class TessaroSettingsTest : public OperationLogTest {
 protected:
  std::string File() const { return Folder() + "/velk.ini"; }
};

TEST_F(TessaroSettingsTest, QuitAfterSaveBillIsWrittenAsOneOrZeroAndOtherLinesStay) {
  std::ofstream(File()) << "[Login]\nServer=10.0.0.1\n[Tessaro]\nActivePage=9\n";
  EXPECT_FALSE(ReadQuitAfterSaveBill(File()));
  WriteQuitAfterSaveBill(File(), true);
  EXPECT_TRUE(ReadQuitAfterSaveBill(File()));
  EXPECT_EQ(Read(File()), "[Login]\nServer=10.0.0.1\n[Tessaro]\nActivePage=9\nQuitAfterSaveBill=1\n");
  WriteQuitAfterSaveBill(File(), false);
  EXPECT_FALSE(ReadQuitAfterSaveBill(File()));
  EXPECT_EQ(Read(File()), "[Login]\nServer=10.0.0.1\n[Tessaro]\nActivePage=9\nQuitAfterSaveBill=0\n");
}

// Any non-zero number ticks the box, read from at most nine characters.
TEST_F(TessaroSettingsTest, QuitAfterSaveBillReadsANumberOfAtMostNineCharacters) {
  const std::pair<const char*, bool> cases[] = {{"1", true}, {"2", true},    {"-1", true},   {"0", false},
                                                {"", false}, {"yes", false}, {"7abc", true}, {"0000000001", false}};
  for (auto [value, ticked] : cases) {
    SCOPED_TRACE(value);
    std::ofstream(File()) << "[Tessaro]\nQuitAfterSaveBill=" << value << "\n";
    EXPECT_EQ(ReadQuitAfterSaveBill(File()), ticked);
  }
}

}  // namespace
}  // namespace velk::bills
