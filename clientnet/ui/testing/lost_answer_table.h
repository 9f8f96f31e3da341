// How a program's lost-answer table runs its rows (the rows named in lost_answer_senders.h):
// each row's request lost each way the test proxy (server/testing/holding_proxy.h) loses one,
// on the fixture's one server start.
//
//   class TessaroLostAnswerTable : public ::testing::Test, public LostOnTheWay { ... };
//   RunLostAnswerTable(*this, "Tessaro", rows, [this] { Lose(*proxy, {}); });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "clientnet/net_transact.h"
#include "clientnet/ui/testing/lost_answer_senders.h"
#include "server/testing/holding_proxy.h"

namespace velk::clientui::testing {

// How a row's request is lost: the request itself on its way (it never arrived), its answer on
// the way back (the server carried it out and committed), or with the server silent (no
// request goes out at all). The program cannot tell the first two apart; the server's books
// can. A table's fixture derives from LostOnTheWay; its rows lose their requests with Lose and
// expect what Sent() and Committed() say.
enum class Lost { kRequest, kAnswer, kSilent };

class LostOnTheWay {
 public:
  Lost lost = Lost::kAnswer;
  bool Committed() const { return lost == Lost::kAnswer; }
  bool Sent() const { return lost != Lost::kSilent; }  // the request went out whole
  // What a box says: `whenSent` once the request went out, the silent server's failure else.
  std::string Said(const std::string& whenSent) const { return Sent() ? whenSent : clientnet::MSG_NO_RESPONSE; }
  // The requests of these numbers lost the current way (a silent server answers none while
  // they are lost); nothing lost, with an empty set.
  void Lose(velk::testing::HoldingProxy& proxy, std::set<int> numbers) const {
    proxy.HoldAnswersOf(lost == Lost::kAnswer ? numbers : std::set<int>{});
    proxy.DropRequestsOf(lost == Lost::kRequest ? numbers : std::set<int>{});
    proxy.Freeze(lost == Lost::kSilent && !numbers.empty());
  }
};

// One row of a program's table: its name in the list above, the step on the fixture that
// loses the request and checks what the user meets, and, while the mend it pins is still
// being made elsewhere, why it is not run yet.
template <class Fixture>
struct LostAnswerRow {
  const char* name;
  void (Fixture::*run)();
  const char* knownFailing = nullptr;
};

// Runs the program's table on the fixture: each row with the server silent, with its request
// lost on the way there, then with its answer lost on the way back, `beforeEach` before every
// run (nothing lost, the recorder emptied); fails when a row of the program's list has no row
// in the table, and ends skipped, naming them, when rows are known to fail.
template <class Fixture>
void RunLostAnswerTable(std::type_identity_t<Fixture>& fixture, const std::string& program,
                        const std::vector<LostAnswerRow<Fixture>>& rows, const std::function<void()>& beforeEach) {
  std::set<std::string> names;
  for (const LostAnswerRow<Fixture>& row : rows) names.insert(row.name);
  EXPECT_EQ(LostAnswerRowsNotRun(program, names), std::vector<std::string>{});
  std::string notRun;
  for (const LostAnswerRow<Fixture>& row : rows) {
    if (row.knownFailing != nullptr) {
      notRun += std::string("\n  ") + row.name + ": " + row.knownFailing;
      continue;
    }
    for (Lost way : {Lost::kSilent, Lost::kRequest, Lost::kAnswer}) {
      static const char* const kWays[] = {", request lost", ", answer lost", ", server silent"};
      SCOPED_TRACE(std::string(row.name) + kWays[static_cast<int>(way)]);
      fixture.lost = way;
      beforeEach();
      (fixture.*row.run)();
    }
  }
  if (!notRun.empty()) GTEST_SKIP() << "known to fail, not run yet:" << notRun;
}

}  // namespace velk::clientui::testing
