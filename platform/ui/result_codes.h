// Result codes of modal dialogs and message boxes, with the numbers the dialogs of this
// system have always used, so that a dialog's DoModal and a message box's answer compare
// against the same constants (IDOK, IDCANCEL, IDYES, IDNO).
#pragma once

namespace velk::ui {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

}  // namespace velk::ui
