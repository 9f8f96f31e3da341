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
// the way back (the server carried it out and committed), with the server silent (no request
// goes out at all), or in an outage: the answer lost, then the server silent to everything the
// program sends after it (the look for the outcome, a sign-in, a second press) until the row
// ends the loss. The program cannot tell the first two apart; the server's books can. A table's
// fixture derives from LostOnTheWay; its rows lose their requests with Lose and expect what
// Sent(), Committed() and Looked() say.
enum class Lost { kRequest, kAnswer, kSilent, kOutage };

class LostOnTheWay {
 public:
  Lost lost = Lost::kAnswer;
  bool Committed() const { return lost == Lost::kAnswer || lost == Lost::kOutage; }
  bool Sent() const { return lost != Lost::kSilent; }  // the request went out whole
  // Whether what the program sends after the lost request is answered (a look for the outcome
  // finds it): not while the server is silent, nor in an outage.
  bool Looked() const { return lost == Lost::kRequest || lost == Lost::kAnswer; }
  // What a box says: `whenSent` once the request went out, the silent server's failure else.
  std::string Said(const std::string& whenSent) const { return Sent() ? whenSent : clientnet::MSG_NO_RESPONSE; }
  // The requests of these numbers lost the current way (a silent server answers none while
  // they are lost; in an outage, none once one of their answers was held back); nothing lost,
  // and the server answering again, with an empty set.
  void Lose(velk::testing::HoldingProxy& proxy, std::set<int> numbers) const {
    const bool holding = lost == Lost::kAnswer || lost == Lost::kOutage;
    proxy.HoldAnswersOf(holding ? numbers : std::set<int>{});
    proxy.DropRequestsOf(lost == Lost::kRequest ? numbers : std::set<int>{});
    proxy.FreezeOnceHeld(lost == Lost::kOutage && !numbers.empty());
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
// lost on the way there, with its answer lost on the way back, then with its answer lost and
// the server silent after it (an outage), `beforeEach` before every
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
    for (Lost way : {Lost::kSilent, Lost::kRequest, Lost::kAnswer, Lost::kOutage}) {
      static const char* const kWays[] = {", request lost", ", answer lost", ", server silent",
                                          ", answer lost, then the server silent"};
      SCOPED_TRACE(std::string(row.name) + kWays[static_cast<int>(way)]);
      fixture.lost = way;
      beforeEach();
      (fixture.*row.run)();
    }
  }
  if (!notRun.empty()) GTEST_SKIP() << "known to fail, not run yet:" << notRun;
}

}  // namespace velk::clientui::testing
