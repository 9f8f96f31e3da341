// For the tests that open every dialog and page of a program at its default size: shows a
// window as its program does (its first showing, where it sizes itself to its lists), makes
// each tab of its tab widgets current in turn (the pages of a property sheet too) and
// collects ListsThatDoNotFit (platform/ui/list_fit.h) of every view the user gets to see.
// The window is hidden again afterwards. The screen is the test application's (1366x768,
// qt_test_support.h).
//
//   QStringList unfit;
//   for (auto& [name, make] : table) unfit << ui::testing::UnfitListsWhenShown(make().get());
//   EXPECT_TRUE(unfit.isEmpty()) << unfit.join("\n").toStdString();
#pragma once

#include <QStringList>

class QWidget;

namespace velk::ui::testing {

QStringList UnfitListsWhenShown(QWidget* window);

}  // namespace velk::ui::testing
