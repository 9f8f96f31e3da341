// What the page tests share: the server core in-process on the standard books, the warehouse
// client signed in as its login leaves it, its context installed on a temporary folder and
// working in 一号库 (`context`, the warehouse client's state on it), and the driver of the
// dialogs the tests open.
#pragma once

#include <gtest/gtest.h>

#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "warehouse/pages/dravel_context.h"
#include "warehouse/pages/dravel_settings.h"

namespace velk::warehouse::testing {

class KeeperInAreaOneTest : public ::testing::Test {
 protected:
  KeeperInAreaOneTest() {
    context.storageAreaId = b.area1;
    context.storageAreaName = "一号库";
  }

  QApplication* app = ui::testing::App();
  velk::testing::EstablishedServer server;
  const velk::testing::StandardBooks& b = server.books();
  clientui::ClientSession keeper = clientui::testing::SignInClient(
      server.server().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '3');
  clientui::testing::InstalledProgram program{keeper, kDravelSection};
  DravelState& context = Dravel();
  ui::testing::DialogDriver driver;
};

}  // namespace velk::warehouse::testing
