// The loads and the confirmation of a verification dialog, without widgets: the ids it was
// opened with are asked for every time (a bill shrunk meanwhile must not shrink what later
// loads look for), an empty answer means deleted, a failed load is no deletion and is tried
// again before anything is verified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warehouse/verify/verify_bill_state.h"

namespace velk::warehouse {
namespace {

using clientnet::_SAS_BILLROWREC;
using Confirm = VerifyBillState::Confirm;
using Loaded = VerifyBillState::Loaded;

std::vector<_SAS_BILLROWREC> Rows(std::initializer_list<const char*> ids) {
  std::vector<_SAS_BILLROWREC> rows;
  for (const char* id : ids) {
    rows.emplace_back();
    rows.back().BillId = id;
  }
  return rows;
}

using Ids = std::vector<std::string>;

struct Step {
  int status;
  std::vector<_SAS_BILLROWREC> rows;
  Loaded loaded;
  Confirm confirm;
  Ids verified;  // what a confirmation would send
};

struct StateCase {
  const char* name;
  std::vector<Step> loads;
};

TEST(VerifyBillStateTest, LoadsDecideWhatAConfirmationDoes) {
  const std::vector<StateCase> cases = {
      {"shown, then sent",
       {{3,
         Rows({"24030400001001", "24030400001002", "24030400001003"}),
         Loaded::kShown,
         Confirm::kSend,
         {"24030400001001", "24030400001002", "24030400001003"}}}},
      {"deleted meanwhile: nothing held, confirmation refused",
       {{3,
         Rows({"24030400001001", "24030400001002", "24030400001003"}),
         Loaded::kShown,
         Confirm::kSend,
         {"24030400001001", "24030400001002", "24030400001003"}},
        {0, {}, Loaded::kGone, Confirm::kRefuseGone, {}}}},
      {"a failed load keeps the rows but loads again before sending",
       {{3, Rows({"24030400001001"}), Loaded::kShown, Confirm::kSend, {"24030400001001"}},
        {-1, {}, Loaded::kFailed, Confirm::kLoadFirst, {"24030400001001"}},
        {1, Rows({"24030400001001"}), Loaded::kShown, Confirm::kSend, {"24030400001001"}}}},
      {"a failure after a deletion does not bring the rows back",
       {{0, {}, Loaded::kGone, Confirm::kRefuseGone, {}},
        {-5, {}, Loaded::kFailed, Confirm::kLoadFirst, {}},
        {0, {}, Loaded::kGone, Confirm::kRefuseGone, {}}}},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyBillState state(Rows({"24030400001001", "24030400001002", "24030400001003"}));
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& s = c.loads[i];
      EXPECT_EQ(state.TakeLoad(s.status, s.rows), s.loaded);
      EXPECT_EQ(state.NextConfirmStep(), s.confirm);
      EXPECT_EQ(state.IdsToVerify(), s.verified);
      EXPECT_EQ(state.OpenedIds(), (Ids{"24030400001001", "24030400001002", "24030400001003"}));
    }
  }
}

// A confirmation that has to load first verifies at once only what was on screen before that
// load; rows the keeper has not seen (a first load that failed showed nothing, a bill changed
// meanwhile) are shown and confirmed again.
TEST(VerifyBillStateTest, AConfirmationsOwnLoadSendsOnlyTheRowsAlreadyShown) {
  std::vector<_SAS_BILLROWREC> changed = Rows({"24030400001001"});
  changed[0].Amount = 7;
  struct Case {
    const char* name;
    std::vector<Step> before;  // the loads before the confirmation (the last one failed)
    int status;
    std::vector<_SAS_BILLROWREC> rows;
    Confirm confirm;
  };
  const Step failed{-1, {}, Loaded::kFailed, Confirm::kLoadFirst, {}};
  const Step shown{1, Rows({"24030400001001"}), Loaded::kShown, Confirm::kSend, {"24030400001001"}};
  const Step shownFailed{-1, {}, Loaded::kFailed, Confirm::kLoadFirst, {"24030400001001"}};
  const std::vector<Case> cases = {
      {"the first load failed: the rows now found were never shown",
       {failed},
       1,
       Rows({"24030400001001"}),
       Confirm::kAskAgain},
      {"the rows shown, found again unchanged", {shown, shownFailed}, 1, Rows({"24030400001001"}), Confirm::kSend},
      {"the rows shown, found changed", {shown, shownFailed}, 1, changed, Confirm::kAskAgain},
      {"the rows shown, found with a row more",
       {shown, shownFailed},
       2,
       Rows({"24030400001001", "24030400001002"}),
       Confirm::kAskAgain},
      {"the rows shown, gone now", {shown, shownFailed}, 0, {}, Confirm::kRefuseGone},
      {"the load fails again", {shown, shownFailed}, -1, {}, Confirm::kLoadFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyBillState state(Rows({"24030400001001", "24030400001002"}));
    for (const Step& s : c.before) {
      EXPECT_EQ(state.TakeLoad(s.status, s.rows), s.loaded);
      EXPECT_EQ(state.IdsToVerify(), s.verified);
    }
    ASSERT_EQ(state.NextConfirmStep(), Confirm::kLoadFirst);
    const std::vector<_SAS_BILLROWREC> onScreen = state.Rows();
    state.TakeLoad(c.status, c.rows);
    EXPECT_EQ(state.ConfirmStepAfterLoad(onScreen), c.confirm);
  }
}

// A single row handed over in single-row mode: every load asks for that row alone.
TEST(VerifyBillStateTest, ARowOpenedAloneIsAllThatIsAskedForAndVerified) {
  VerifyBillState state(Rows({"24030400001002"}));
  EXPECT_EQ(state.OpenedIds(), Ids{"24030400001002"});
  state.TakeLoad(1, Rows({"24030400001002"}));
  EXPECT_EQ(state.IdsToVerify(), Ids{"24030400001002"});
}

}  // namespace
}  // namespace velk::warehouse
