// CAboutDlg, "About Dravel": the program's icon, "Dravel Version 1.0" and an OK button (1).
// Opened by the sheet's menu "(&A) 关于本系统"; returns nothing.
#pragma once

#include "platform/ui/dialog.h"

namespace velk::warehouse {

inline constexpr const char* kAboutText = "Dravel Version 1.0";

class CAboutDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);
};

}  // namespace velk::warehouse
