// See about_dlg.h.
#include "finance/shell/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "finance/shell/shell_icons.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

// A fixed box: the icon, the version text and a single OK button. Nothing here returns a value.
CAboutDlg::CAboutDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("About Quorvel"));
  auto* root = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel;
  // The program icon drawn at 32×32.
  icon->setPixmap(ShellIcon(IDI_PROGRAM).pixmap(32, 32));
  row->addWidget(icon);
  row->addSpacing(12);
  // The stretch factor 1 gives the text all spare width of the row.
  row->addWidget(new QLabel(QString::fromUtf8(kAboutText)), 1);
  root->addLayout(row);
  ui::AddButtonRow(root, {{ui::IDOK, QStringLiteral("确定"), true}});
}

}  // namespace velk::finance
