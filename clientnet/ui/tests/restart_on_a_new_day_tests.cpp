// A kestrune process stopped on one day and started the next morning, with a client that ran
// across the stop: its notification thread registers again, and the session it signed on the
// day before is stale.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <vector>

#include "clientnet/account_requests.h"
#include "clientnet/ui/echoscope_thread.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "platform/clock/test_time.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/books_builder.h"
#include "server/testing/kestrune_process.h"
#include "wire/notices.h"
#include "wire/status.h"

namespace velk::clientui {
namespace {

using ui::testing::App;
using ui::testing::WaitUntil;

class NoticeRecorder : public QWidget {
 public:
  std::vector<int> codes;
  bool Heard(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

 protected:
  void customEvent(QEvent* e) override {
    if (const ui::NoticeSet* notices = ui::NoticesOf(e))
      codes.insert(codes.end(), notices->Codes().begin(), notices->Codes().end());
  }
};

// A query that needs a valid session: the chart of accounts.
int Query(const ClientSession& session) {
  std::vector<clientnet::_LEDGER_ITEM> ledgers;
  return clientnet::RequestLedgerList(session.para, "CUR", 0, &ledgers).status;
}

// The start's status line ran the clock step, which found the new day and posted 998 before
// any client had registered: no client ever heard it, and the clients learnt of the day by a
// -5. A client that registers on the day the server came up on hears 998, and its session
// reloaded on it (request 91001, as the bill and warehouse clients do on 998) follows the
// new day.
TEST(RestartOnANewDayTest, AClientRegisteringAfterAStartOnANewDayHearsTheDaysNotice) {
  App();
  velk::testing::KestruneProcess server;
  server.PinClock(clock::At(2024, 3, 4, 9));
  ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
  ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();
  ASSERT_TRUE(server.EstablishAccounts("admin", "pw")) << server.lastError();
  ClientSession warehouse = testing::SignInClient(server.requestPort(), "admin", "pw", '3');
  ASSERT_EQ(warehouse.sysDate, "2024-03-04");

  NoticeRecorder window;
  window.show();
  CEchoscopeThread thread("127.0.0.1", server.notifyPort(), 1000);
  ASSERT_TRUE(thread.CreateThread());
  velk::testing::ServerSession admin = server.Session("admin", "pw", '5');
  ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
  velk::testing::BooksBuilder make(admin);
  ASSERT_TRUE(WaitUntil([&] {
    make.AddStorageArea("一号库");  // notice 150, once the thread has registered
    return WaitUntil([&] { return window.Heard(wire::NOTICE_SUBACC); }, 500);
  }));
  EXPECT_FALSE(window.Heard(wire::NOTICE_SESSION));

  ASSERT_EQ(server.Stop(), 0) << server.Output();
  server.PinClock(clock::At(2024, 3, 5, 9));
  ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();
  EXPECT_TRUE(WaitUntil([&] { return window.Heard(wire::NOTICE_SESSION); }, 20000))
      << "no 998 after the start on a new day";
  EXPECT_TRUE(window.Heard(kNoticeRegisteredAgain));
  EXPECT_EQ(Query(warehouse), wire::RESULT_STALE_TIMESTAMP);
  ASSERT_EQ(clientnet::SignIn(warehouse.para, &warehouse.sysDate, &warehouse.finDate).status, 1);
  EXPECT_EQ(warehouse.sysDate, "2024-03-05");
  EXPECT_GE(Query(warehouse), 0);
  thread.Stop();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

}  // namespace
}  // namespace velk::clientui
