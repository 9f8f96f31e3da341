// CAboutDlg, dialog 100 "About Tessaro": the program's icon, "Tessaro Version 1.0" and an OK
// button (1). Opened by the sheet's command 32774; returns nothing. Also the program icon
// (resource 128) that the sheet and this box show, drawn at run time.
#pragma once

#include <QIcon>

#include "platform/ui/about_box.h"

namespace velk::bills {

inline constexpr const char* kTessaroAboutText = "Tessaro Version 1.0";

// A 32 x 32 picture of a bill with a pen. Needs the application object.
QIcon TessaroIcon();

inline constexpr ui::AboutTexts kTessaroAboutTexts{"About Tessaro", kTessaroAboutText, "确定"};
using CAboutDlg = ui::CAboutBox;

}  // namespace velk::bills
