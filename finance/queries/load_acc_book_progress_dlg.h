// CLoadAccBookProgressDlg: the small window without a caption that the account-book query
// shows while it builds its account tree: "正在获取所有帐簿目录 . . ." and the progress bar
// 1102 (0 to 100). Modeless; its opener sets the bar and repaints it after each ledger, so
// the progress shows between the blocking requests, and closes it when the tree is built.
#pragma once

#include "platform/ui/dialog.h"

class QProgressBar;

namespace velk::finance {

inline constexpr int IDC_LOAD_PROGRESS = 1102;

class CLoadAccBookProgressDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CLoadAccBookProgressDlg(QWidget* parent);

  // Sets the bar and paints the window at once.
  void ShowProgress(int percent);

 private:
  QProgressBar* m_progress;
};

}  // namespace velk::finance
