// The requests the selection library sends, through its own copy of the client communication
// layer, reach what the program installed on its thread, as the program's own requests do: the
// answer watch hears their answers, the session upkeep goes before them, the password doubt
// sees their refusals, and they belong to the refresh round the program has open. The library
// held a copy of its own of each of these thread slots: after an outage a bill editor's goods
// were read again only once another user's change happened to arrive (the goods picker's
// answered request did not count), a picker's request refused for a password changed in
// another program did not ask for it, and a renewal of the session owed did not go before
// a picker's request. The program's side here is this test program (the static copy of
// clientnet it links), the library's liblindqor.so, as in the client programs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clientnet/answer_watch.h"
#include "clientnet/login_requests.h"
#include "clientnet/password_doubt.h"
#include "clientnet/refresh_round.h"
#include "clientnet/session_upkeep.h"
#include "selectlib/select_requests.h"
#include "tree_server.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/requests.h"

namespace velk::selectlib {
namespace {

using clientnet::_NET_RESULT;

class CountingWatch : public clientnet::AnswerWatch {
 public:
  void Answered() override { ++answers; }
  int answers = 0;
};

// Answers every request in its place, as an owed renewal that cannot be made does.
class RefusingUpkeep : public clientnet::SessionUpkeep {
 public:
  std::optional<_NET_RESULT> BeforeRequest(int requestNo, clientnet::_NETSERVICE_PARA&) override {
    asked.push_back(requestNo);
    _NET_RESULT instead;
    instead.status = -1;
    instead.message = "续期失败";
    return instead;
  }
  std::vector<int> asked;
};

class ProgramWatchersTest : public ::testing::Test {
 protected:
  // The library's goods list, as the bill editors read it.
  _NET_RESULT ReadGoods() {
    std::vector<_SAS_INVENTORYREC> goods;
    return RequestInvtList(trees.para, "CUR", wire::INVT_LIST_BY_MODEL, &goods);
  }

  testing::TreeServer trees;
};

TEST_F(ProgramWatchersTest, TheProgramsAnswerWatchHearsTheLibrarysAnswers) {
  CountingWatch watch;
  ASSERT_GT(ReadGoods().status, 0);
  EXPECT_EQ(watch.answers, 1);
}

TEST_F(ProgramWatchersTest, TheProgramsSessionUpkeepGoesBeforeTheLibrarysRequests) {
  RefusingUpkeep upkeep;
  const _NET_RESULT r = ReadGoods();
  EXPECT_EQ(upkeep.asked, std::vector<int>{wire::REQ_INVT_LIST});
  EXPECT_EQ(r.message, "续期失败");
}

TEST_F(ProgramWatchersTest, ALibrarysRequestRefusedForAPasswordChangedElsewhereAsksTheProgramsUser) {
  clientnet::_NETSERVICE_PARA record = trees.para;
  ASSERT_GE(clientnet::RequestChangePassword(trees.para, "elsewhere").status, 0);  // as another program
  int asked = 0;
  clientnet::PasswordDoubt doubt(
      record, [](const char*) {},
      [&](bool) -> std::optional<std::string> {
        ++asked;
        return "elsewhere";
      });
  std::vector<_SAS_INVENTORYREC> goods;
  EXPECT_GT(RequestInvtList(record, "CUR", wire::INVT_LIST_BY_MODEL, &goods).status, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(clientnet::ParaText(record.Password), "elsewhere");
}

TEST_F(ProgramWatchersTest, ALibrarysRequestInARoundThatLostTheServerIsNotSent) {
  clientnet::RefreshRound round;
  _NET_RESULT lost;
  lost.status = -1;
  lost.message = "网络通讯失败：未收到服务器的响应！";
  lost.failure = clientnet::NetFailure::kUnsent;
  clientnet::RefreshRound::Note(lost);
  CountingWatch watch;
  const _NET_RESULT r = ReadGoods();
  EXPECT_EQ(r.message, lost.message);
  EXPECT_EQ(watch.answers, 0) << "sent to the server";
}

}  // namespace
}  // namespace velk::selectlib
