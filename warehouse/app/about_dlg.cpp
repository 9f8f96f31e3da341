// See about_dlg.h.
#include "warehouse/app/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/dialog_builders.h"
#include "warehouse/verify/warehouse_icons.h"

namespace velk::warehouse {

// Builds the box as one row holding the icon beside the text, with a single default OK button
// beneath it.
CAboutDlg::CAboutDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("About Dravel"));
  auto* root = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  row->addWidget(icon);
  row->addSpacing(12);
  // Stretch factor 1 gives the text the row's spare width while the 32 by 32 icon keeps its size.
  row->addWidget(new QLabel(QString::fromUtf8(kAboutText)), 1);
  root->addLayout(row);
  ui::AddButtonRow(root, {{ui::IDOK, QStringLiteral("OK"), true}});
}

}  // namespace velk::warehouse
