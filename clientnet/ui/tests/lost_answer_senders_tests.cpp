// The list of who sends each request that changes data (clientnet/ui/testing/
// lost_answer_senders.h), held against the protocol's list of writing requests.
#include "clientnet/ui/testing/lost_answer_senders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "wire/writing_requests.h"

namespace velk::clientui::testing {
namespace {

// A writing request added to the protocol was sent by a program whose lost answer nobody had
// tried: each round of trials found such a path only once users met it. Every writing request
// has a row in some program's table, or the reason why no program sends it.
TEST(LostAnswerSendersTest, EveryRequestThatChangesDataHasARowOrAReasonWhyNoProgramSendsIt) {
  std::set<int> listed;
  for (const LostAnswerSender& s : kLostAnswerSenders) {
    listed.insert(s.requestNo);
    EXPECT_TRUE(s.row != nullptr && *s.row != '\0') << s.requestNo;
    if (s.program != nullptr) {
      const std::set<std::string> programs = {"Quorvel", "Tessaro", "Dravel", "Ostrel"};
      EXPECT_TRUE(programs.count(s.program)) << s.requestNo << " " << s.program;
    }
  }
  for (int requestNo : wire::RequestsThatChangeData()) EXPECT_TRUE(listed.count(requestNo)) << requestNo;
  EXPECT_TRUE(listed.count(wire::REQ_CHANGE_PASSWORD));
}

}  // namespace
}  // namespace velk::clientui::testing
