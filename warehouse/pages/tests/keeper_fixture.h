// What the page tests share: the server core in-process on the standard books, the warehouse
// client signed in as its login leaves it, its context on a temporary folder working in
// 一号库, and the driver of the dialogs the tests open.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "clientnet/ui/testing/client_sign_in.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "warehouse/pages/dravel_context.h"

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
  QTemporaryDir folder;
  DravelContext context{keeper, folder.path().toStdString() + "/velk.ini"};
  ui::testing::DialogDriver driver;
};

}  // namespace velk::warehouse::testing
