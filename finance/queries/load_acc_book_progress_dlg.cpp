// See load_acc_book_progress_dlg.h.
#include "finance/queries/load_acc_book_progress_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/ui/dialog_builders.h"

namespace velk::finance {

CLoadAccBookProgressDlg::CLoadAccBookProgressDlg(QWidget* parent) : ui::CDialog(parent) {
  // A frameless dialog, so the window has no caption bar.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("正在获取所有帐簿目录 . . .")));
  m_progress = ui::WithId(new QProgressBar, IDC_LOAD_PROGRESS);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  root->addWidget(m_progress);
  setFixedWidth(300);
}

// repaint() paints at once rather than waiting for the event loop, which gets no turn while the
// opener is blocked in its requests.
void CLoadAccBookProgressDlg::ShowProgress(int percent) {
  m_progress->setValue(percent);
  repaint();
}

}  // namespace velk::finance
