// CAboutDlg, "About Quorvel": the program's icon, "Quorvel Version 1.0" and an OK button
// (1). Opened by the frame's command 57664; returns nothing. The box every program shows
// (ui::CAboutBox) with this program's texts.
#pragma once

#include "platform/ui/about_box.h"

namespace velk::finance {

inline constexpr const char* kAboutText = "Quorvel Version 1.0";
inline constexpr ui::AboutTexts kAboutTexts{"About Quorvel", kAboutText, "确定"};
using CAboutDlg = ui::CAboutBox;

}  // namespace velk::finance
