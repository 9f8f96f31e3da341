// CAboutDlg, "About Dravel": the program's icon, "Dravel Version 1.0" and an OK button (1).
// Opened by the sheet's menu "(&A) 关于本系统"; returns nothing. The box every program shows
// (ui::CAboutBox) with this program's texts.
#pragma once

#include "platform/ui/about_box.h"

namespace velk::warehouse {

inline constexpr const char* kAboutText = "Dravel Version 1.0";
inline constexpr ui::AboutTexts kAboutTexts{"About Dravel", kAboutText, "OK"};
using CAboutDlg = ui::CAboutBox;

}  // namespace velk::warehouse
