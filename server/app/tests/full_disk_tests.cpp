// The built kestrune on a data folder whose disk fills while eight clients save vouchers and
// two read the balance sheet (a preload that leaves the folder's files no room to grow,
// full_disk.cpp), then killed with SIGKILL and started again. Most saves and a good part of
// the reads were closed without an answer, every client told "may have been stored" of saves
// that were not: a commit on the write-ahead log whose write the disk refused was taken for
// one whose commit mark may have reached the log, and the reads whose clock step stored the
// server time in that commit went with it.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/database.h"
#include "server/core/data_access_error.h"
#include "server/core/settings.h"
#include "server/testing/established_server.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/server_books.h"
#include "wire/requests.h"
#include "wire/statement_records.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kSavers = 8;
constexpr int kReaders = 2;

// Cash received against paid-in capital, of an amount no other save has: which of them the
// books hold is read from the file by it.
std::vector<char> VoucherOf(int cash, long long cents) {
  const double money = static_cast<double>(cents) / 100;
  return wire::MakeVoucherBody(Voucher({WireLine(kDebit, wire::LEDGER_CASH, cash, money),
                                        WireLine(kCredit, wire::LEDGER_PAID_IN_CAPITAL, 0, money)}))
      .value();
}

std::vector<char> BalanceSheetOn(const std::string& date) {
  using B = wire::_BALANCE_SHEET_BODY;
  std::vector<char> body(sizeof(B), '\0');
  text::FieldWriter w(body);
  w.Text(offsetof(B, Year), sizeof(B::Year), "CUR");
  w.Text(offsetof(B, Date), sizeof(B::Date), date);
  return body;
}

// The amounts of the cash lines the file holds, in cents.
std::set<long long> CashAmountsIn(const std::string& path) {
  store::Database db;
  db.Open(path, server::ServerSettings{}.dbPassword, false);
  store::Statement s = db.Prepare("select SumofMoney from Vouchers where LedgerId=?");
  s.Bind(1, wire::LEDGER_CASH);
  std::set<long long> cents;
  while (s.Step()) cents.insert(std::llround(s.Double(0) * 100));
  return cents;
}

struct Save {
  long long cents = 0;
  RawAnswer answer;
};

std::string Said(const RawAnswer& a) {
  return a.ok ? std::to_string(a.status) + " " + a.Message() : std::string("closed without an answer");
}

struct Room {
  const char* name;
  long long bytes;  // what the folder's files may still grow by once the disk is full
};

std::string PrintRoom(const ::testing::TestParamInfo<Room>& info) { return info.param.name; }

class FullDisk : public ::testing::TestWithParam<Room> {
 protected:
  EstablishedProcess books;
  KestruneProcess& process = books.process();
  const std::string full = process.workDir() + "/the-disk-is-full";

  // Saves and reads run from before the disk fills (each client has had an answer) until
  // `fullFor` after; then the server is killed where it stands.
  void LoadWhileTheDiskFills(std::chrono::milliseconds fullFor) {
    std::atomic<bool> stop{false};
    std::atomic<int> answeredOnce{0};
    std::vector<std::thread> clients;
    for (int s = 0; s < kSavers; ++s) {
      clients.emplace_back([&, s] {
        ServerSession session = process.Session(kAdministrator, kAdministratorPassword);
        if (session.Login() != 1) return ADD_FAILURE() << "a saver's login: " << session.lastMessage();
        std::vector<Save>& mine = saves[static_cast<std::size_t>(s)];
        for (long long n = 1; !stop.load(); ++n) {
          Save save{(s + 1) * 1000000LL + n, {}};
          save.answer = session.Request(wire::REQ_VOUCHER_SAVE, VoucherOf(books.books().cash, save.cents));
          mine.push_back(save);
          if (n == 1) ++answeredOnce;
        }
      });
    }
    for (int r = 0; r < kReaders; ++r) {
      clients.emplace_back([&, r] {
        ServerSession session = process.Session(kAdministrator, kAdministratorPassword);
        if (session.Login() != 1) return ADD_FAILURE() << "a reader's login: " << session.lastMessage();
        std::vector<RawAnswer>& mine = reads[static_cast<std::size_t>(r)];
        while (!stop.load()) {
          mine.push_back(session.Request(wire::REQ_BALANCE_SHEET, BalanceSheetOn(process.Today())));
          if (mine.size() == 1) ++answeredOnce;
        }
      });
    }
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (answeredOnce.load() < kSavers + kReaders && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(1ms);
    std::ofstream(full).put('\n');
    std::this_thread::sleep_for(fullFor);
    stop = true;
    for (std::thread& t : clients) t.join();
    process.Kill(SIGKILL);
  }

  std::vector<Save> saves[kSavers];
  std::vector<RawAnswer> reads[kReaders];
};

// A save refused for want of room is answered -2 in words that say the disk is full and
// nothing was stored, and no start finds it, the frames it wrote before the room ran out
// included; a save answered done is there after a kill and a start; a read is answered (its
// figures, or a refusal in words), never closed: no sync fails here, so no commit is in doubt.
TEST_P(FullDisk, SavesRefusedForRoomAreAnsweredNotStoredAndReadsAreAnswered) {
  ASSERT_TRUE(books.ok());
  ASSERT_EQ(process.Stop(), 0) << process.Output();
  process.FillTheDisk(GetParam().bytes, full);
  ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
  LoadWhileTheDiskFills(3s);

  process.FillTheDisk(-1, "");
  ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
  ASSERT_EQ(process.Stop(), 0) << process.Output();
  const std::set<long long> stored = CashAmountsIn(process.dataDir() + "/Current.db");

  int done = 0, refused = 0, closed = 0;
  for (const std::vector<Save>& mine : saves) {
    for (const Save& save : mine) {
      SCOPED_TRACE("the save of " + std::to_string(save.cents) + " cents: " + Said(save.answer));
      const bool there = stored.contains(save.cents);
      if (!save.answer.ok) {
        ++closed;  // its client is told it may have been stored
      } else if (save.answer.status == 0) {
        ++done;
        EXPECT_TRUE(there) << "answered done, and not there after a kill and a start";
      } else {
        ++refused;
        EXPECT_EQ(save.answer.status, wire::RESULT_DATA_ACCESS_ERROR);
        EXPECT_TRUE(save.answer.Message().starts_with(server::MSG_DISK_FULL));
        EXPECT_FALSE(there) << "answered not stored, and there after a kill and a start";
      }
    }
  }
  EXPECT_EQ(closed, 0) << "saves closed without an answer, of " << done + refused + closed << " (" << done << " done, "
                       << refused << " refused)";
  EXPECT_GT(done, 0) << "no save was stored before the disk was full";
  EXPECT_GT(refused, 0) << "no save met the full disk";
  int readsAnswered = 0, readsRefused = 0, readsClosed = 0;
  for (const std::vector<RawAnswer>& mine : reads) {
    for (const RawAnswer& read : mine) {
      SCOPED_TRACE("a balance sheet: " + Said(read));
      if (!read.ok) {
        ++readsClosed;
      } else if (read.status >= 0) {
        ++readsAnswered;
      } else {
        ++readsRefused;
        EXPECT_TRUE(read.Message().starts_with(server::MSG_DISK_FULL));
      }
    }
  }
  EXPECT_EQ(readsClosed, 0) << "reads closed without an answer, of " << readsAnswered + readsRefused + readsClosed
                            << " (" << readsRefused << " refused)";
  EXPECT_GT(readsAnswered, 0);
}

// The log's frames are 24 bytes of header and a page of 4 KiB: room that is no whole number of
// them runs out inside one, whose write is cut short as the kernel cuts it, the rest refused.
INSTANTIATE_TEST_SUITE_P(NoneOrSomeLeft, FullDisk,
                         ::testing::Values(Room{"NoRoom", 0}, Room{"RoomRunningOutInsideAFrame", 50'000}), PrintRoom);

}  // namespace
}  // namespace velk::testing
