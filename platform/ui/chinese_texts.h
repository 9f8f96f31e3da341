// The texts Qt draws itself (the standard buttons of message boxes and button boxes, the
// edit controls' context menus, the spin boxes' step items) in Chinese, as the rest of every
// window is: "确定", "取消", "是", "否", "撤销(&U)", "复制(&C)"...
//
// UseChineseTexts installs Qt's own Chinese translation of its base texts (qtbase_zh_CN.qm
// of the Debian package qt6-translations-l10n, in Qt's translations folder) and over it a
// table of our own for the standard buttons and the edit menus, so those read the same
// whether or not the translation file is installed; the rest of what Qt draws (file dialogs
// and the like) is Chinese only with the file. It also makes Chinese (China) the default
// locale, for the month and weekday names of the date controls' calendars ("十二月", "周一").
// Whatever the locale of the environment: the interface is Chinese everywhere.
//
// Every program calls it once it has its application object: the clients' shared start-up,
// the server's window and the widget tests' application (qt_test_support.h).
#pragma once

#include <QString>

namespace velk::ui {

// Returns whether Qt's translation file was found in `folder` (empty: Qt's translations
// folder) and loaded; our table is installed in any case. A later call replaces what an
// earlier one installed (tests look at the fall-back with a folder that has no file).
bool UseChineseTexts(const QString& folder = QString());

}  // namespace velk::ui
