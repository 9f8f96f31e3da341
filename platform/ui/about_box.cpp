// See about_box.h.
#include "platform/ui/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/dialog_builders.h"

namespace velk::ui {

CAboutBox::CAboutBox(QWidget* parent, const QIcon& icon, const AboutTexts& texts) : CDialog(parent) {
  setWindowTitle(QString::fromUtf8(texts.caption));
  auto* root = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel;
  // The icon is drawn at 32 by 32 pixels, whatever sizes it holds.
  picture->setPixmap(icon.pixmap(32, 32));
  row->addWidget(picture);
  row->addSpacing(12);
  // Stretch factor 1 gives the text label the row's spare width, so the picture keeps its own
  // size.
  row->addWidget(new QLabel(QString::fromUtf8(texts.line)), 1);
  root->addLayout(row);
  AddButtonRow(root, {{IDOK, QString::fromUtf8(texts.ok), true}});
}

}  // namespace velk::ui
