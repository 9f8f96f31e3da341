// The doubt a lost save leaves, without a dialog or a server: which results put a save in
// doubt, and what ends the doubt.
#include "clientnet/ui/save_in_doubt.h"

#include <gtest/gtest.h>

#include <string>

#include "clientnet/request_call.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::clientui {
namespace {

clientnet::_NET_RESULT ResultOf(int status, clientnet::NetFailure failure, const char* text) {
  clientnet::_NET_RESULT r;
  r.status = status;
  r.failure = failure;
  r.message = text;
  return r;
}

// Only a lost answer leaves the save in doubt: a refusal, or a request that never went out,
// stored nothing, and a dialog that then would not send again would keep the user from
// saving what the server never had.
TEST(SaveInDoubt, OnlyALostAnswerHoldsBackTheNextSave) {
  ui::testing::App();
  struct Case {
    const char* name;
    clientnet::_NET_RESULT result;
    bool lost;
  };
  const Case cases[] = {
      {"stored", ResultOf(0, clientnet::NetFailure::kNone, ""), false},
      {"refused by the server", ResultOf(-1, clientnet::NetFailure::kNone, "单据已经发生变化，请核实！"), false},
      {"never sent", ResultOf(-1, clientnet::NetFailure::kUnsent, "网络通讯失败：无法连接到服务器！"), false},
      {"answer lost", ResultOf(-1, clientnet::NetFailure::kUnanswered, clientnet::kAnswerLostText), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::MessageRecorder boxes;
    boxes.PushAnswer(ui::IDNO);
    boxes.PushAnswer(ui::IDNO);
    int checks = 0;
    CSaveInDoubt doubt("是否查看？", [&] { ++checks; });
    EXPECT_EQ(doubt.Lost(nullptr, c.result), c.lost);
    EXPECT_EQ(doubt.MaySend(nullptr), !c.lost);
    EXPECT_EQ(boxes.Count(), c.lost ? 2 : 0);
    EXPECT_EQ(checks, 0);  // No to every question
  }
}

// The check ends the doubt, whether the question offered it or the dialog's own command ran
// it; until then every save asks again.
TEST(SaveInDoubt, TheCheckSeenEndsTheDoubt) {
  ui::testing::App();
  const clientnet::_NET_RESULT lost = ResultOf(-1, clientnet::NetFailure::kUnanswered, clientnet::kAnswerLostText);
  ui::MessageRecorder boxes;
  for (int answer : {ui::IDNO, ui::IDNO, ui::IDYES, ui::IDNO}) boxes.PushAnswer(answer);
  int checks = 0;
  CSaveInDoubt doubt("是否查看？", [&] { ++checks; });
  doubt.Lost(nullptr, lost);
  EXPECT_FALSE(doubt.MaySend(nullptr));
  EXPECT_FALSE(doubt.MaySend(nullptr));  // Yes: the check instead of the save
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(doubt.MaySend(nullptr));
  doubt.Lost(nullptr, lost);
  doubt.Seen();
  EXPECT_TRUE(doubt.MaySend(nullptr));
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(boxes.Texts().at(1).toStdString(), kSaveInDoubtText + std::string("\n是否查看？"));
}

// A dialog that opens in doubt over what another request left (a bill taken back without an
// answer) says so in that request's words; once a save of its own loses its answer, the doubt
// is about that save, and saying the take-back's words then would send the user looking for
// the wrong bill.
TEST(SaveInDoubt, ADoubtCarriedInWithItsOwnWordsGivesWayToALostSaveOfTheDialogs) {
  ui::testing::App();
  const clientnet::_NET_RESULT lost = ResultOf(-1, clientnet::NetFailure::kUnanswered, clientnet::kAnswerLostText);
  ui::MessageRecorder boxes;
  for (int answer : {ui::IDNO, ui::IDYES, ui::IDNO, ui::IDNO}) boxes.PushAnswer(answer);
  CSaveInDoubt doubt("是否查看？", [] {});
  doubt.CarryOn("取回没有应答。");
  EXPECT_FALSE(doubt.MaySend(nullptr));
  EXPECT_FALSE(doubt.MaySend(nullptr));  // Yes: the check
  EXPECT_TRUE(doubt.MaySend(nullptr));
  doubt.Lost(nullptr, lost);
  EXPECT_FALSE(doubt.MaySend(nullptr));
  const QStringList asked = boxes.Texts();
  ASSERT_EQ(asked.size(), 4);
  EXPECT_EQ(asked[0].toStdString(), "取回没有应答。\n是否查看？");
  EXPECT_EQ(asked[1], asked[0]);
  EXPECT_EQ(asked[3].toStdString(), kSaveInDoubtText + std::string("\n是否查看？"));
}

}  // namespace
}  // namespace velk::clientui
