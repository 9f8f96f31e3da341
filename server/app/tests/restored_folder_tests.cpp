// The built kestrune on a data folder restored from a backup that kept Current.db and the
// credentials but not the page-size note beside the database: the start and every
// administration command open it as it is and write the note back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "server/testing/child_process.h"
#include "server/testing/kestrune_process.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

struct Road {
  const char* what;
  std::function<void(KestruneProcess&)> take;  // on the restored folder, checking it served
};

const Road kRoads[] = {
    {"an administration command",
     [](KestruneProcess& p) {
       const ProgramRun list = p.Admin({"list"});
       EXPECT_EQ(list.exitStatus, 0) << list.err;
       EXPECT_NE(list.out.find("admin"), std::string::npos) << list.out;
     }},
    {"the server's start",
     [](KestruneProcess& p) {
       ASSERT_TRUE(p.Start()) << p.lastError() << p.Output();
       EXPECT_EQ(p.Session("admin", "pw", '4').Login(), 1);
       EXPECT_EQ(p.Stop(), 0);
     }},
};

// What lies beside the restored Current.db and Identity.sys where the note would be.
struct Beside {
  const char* what;
  const char* begunNote;  // Current.db.pagesize.new, a write of the note a kill cut short; nullptr: none
};

const Beside kBesides[] = {
    {"nothing", nullptr},
    {"the start of a note's write that a kill cut short", "40"},
};

// A Current.db of 4 KiB pages copied without its note was refused as a database held by
// another process whose key does not open it, and the backup was of no use; the next
// start, or an administration command, must open it, serve from it and leave the note
// written whole, readable by its owner only as the database is (it was 0644), with no
// unfinished write of it left beside it.
TEST(RestoredFolder, ACurrentDbRestoredWithoutItsPageSizeNoteServesAndGetsTheNoteBack) {
  KestruneProcess original;
  ASSERT_TRUE(original.AddAdministrator("admin", "pw")) << original.lastError();
  ASSERT_TRUE(original.Start()) << original.lastError() << original.Output();
  ASSERT_EQ(original.Session("admin", "pw", '4').Login(), 1);
  ASSERT_EQ(original.Stop(), 0);

  for (const Beside& beside : kBesides) {
    for (const Road& road : kRoads) {
      SCOPED_TRACE(std::string(road.what) + ", beside " + beside.what);
      KestruneProcess restored;
      fs::create_directories(restored.dataDir());
      for (const char* file : {"Current.db", "Identity.sys"})
        fs::copy_file(original.dataDir() + "/" + file, restored.dataDir() + "/" + file);
      const std::string note = restored.dataDir() + "/Current.db.pagesize";
      if (beside.begunNote) std::ofstream(note + ".new") << beside.begunNote;
      road.take(restored);
      EXPECT_EQ(ReadTextFile(note), "4096\n");
      EXPECT_EQ(static_cast<int>(fs::status(note).permissions() & fs::perms::all), 0600);
      EXPECT_FALSE(fs::exists(note + ".new"));
    }
  }
}

}  // namespace
}  // namespace velk::testing
