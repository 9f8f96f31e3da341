// The program's context: installed for its life with the one before it coming back, the
// folder of its settings file, the program's own state made once on first use, and a stop
// with a message for a window that reaches it when none is installed (the bill client once
// made one on the working folder instead and wrote its log and settings there).
#include "clientnet/ui/program_context.h"

#include <gtest/gtest.h>

#include <string>

namespace velk::clientui {
namespace {

struct CountingState : ProgramState {
  explicit CountingState(ProgramContext& c) : section(c.Section()) { ++made; }
  std::string section;
  int uses = 0;
  static inline int made = 0;
};

struct OtherState : ProgramState {
  explicit OtherState(ProgramContext&) {}
};

TEST(ProgramContextTest, IsInstalledForItsLifeAndTheOneBeforeComesBack) {
  ClientSession outerSession, innerSession;
  clientnet::SetParaText(outerSession.para.UserName, "张三");
  outerSession.finDate = "2026-12-13";
  {
    ProgramContext outer(outerSession, "velk.ini", "Tessaro");
    EXPECT_TRUE(HasProgram());
    EXPECT_EQ(&Program(), &outer);
    EXPECT_EQ(&NetPara(), &outerSession.para);
    EXPECT_EQ(UserName(), "张三");
    EXPECT_EQ(FinDate(), "2026-12-13");
    {
      ProgramContext inner(innerSession, "velk.ini", "Dravel");
      EXPECT_EQ(&Program(), &inner);
      EXPECT_EQ(Program().Section(), "Dravel");
    }
    EXPECT_EQ(&Program(), &outer);
  }
  EXPECT_FALSE(HasProgram());
}

TEST(ProgramContextTest, TheFolderIsTheSettingsFilesFolder) {
  struct Case {
    const char* settingsFile;
    const char* folder;
  };
  const Case cases[] = {
      {"velk.ini", "."},
      {"/tmp/run/velk.ini", "/tmp/run"},
      {"./velk.ini", "."},
      {"work/velk.ini", "work"},
  };
  ClientSession session;
  for (const Case& c : cases) {
    const ProgramContext context(session, c.settingsFile, "Quorvel");
    EXPECT_EQ(context.Folder(), c.folder) << c.settingsFile;
    EXPECT_EQ(context.SettingsFile(), c.settingsFile);
  }
}

TEST(ProgramContextTest, TheProgramsStateIsMadeOnceOnFirstUseAndGoesWithTheContext) {
  ClientSession session;
  CountingState::made = 0;
  {
    ProgramContext context(session, "velk.ini", "Tessaro");
    EXPECT_EQ(CountingState::made, 0);
    ++context.Own<CountingState>().uses;
    ++Program().Own<CountingState>().uses;
    EXPECT_EQ(CountingState::made, 1);
    EXPECT_EQ(context.Own<CountingState>().uses, 2);
    EXPECT_EQ(context.Own<CountingState>().section, "Tessaro");
  }
  ProgramContext next(session, "velk.ini", "Tessaro");
  EXPECT_EQ(next.Own<CountingState>().uses, 0);
  EXPECT_EQ(CountingState::made, 2);
}

TEST(ProgramContextDeathTest, ReachingItWithNoneInstalledStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_FALSE(HasProgram());
  EXPECT_DEATH(Program(), "no program context is installed");
  EXPECT_DEATH(NetPara(), "no program context is installed");
}

TEST(ProgramContextDeathTest, AnotherProgramsStateStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ClientSession session;
  ProgramContext context(session, "velk.ini", "Tessaro");
  context.Own<CountingState>();
  EXPECT_DEATH(context.Own<OtherState>(), "another program's state");
}

}  // namespace
}  // namespace velk::clientui
