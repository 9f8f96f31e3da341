// See menu_builder.h.
#include "finance/shell/menu_builder.h"

#include <QMenu>
#include <QMenuBar>

namespace velk::finance {

// Recurses into each pop-up, so a tree of any depth becomes nested submenus; actions come from
// actionFor instead of being made here.
void FillMenu(QMenu* menu, const std::vector<MenuNode>& entries, const ActionFor& actionFor) {
  for (const MenuNode& n : entries) {
    if (n.IsSeparator())
      menu->addSeparator();
    else if (n.IsPopup())
      FillMenu(menu->addMenu(QString::fromStdString(n.text)), n.children, actionFor);
    else
      menu->addAction(actionFor(n));
  }
}

void FillMenuBar(QMenuBar* bar, const std::vector<MenuNode>& entries, const ActionFor& actionFor) {
  for (const MenuNode& n : entries) {
    // A separator at bar level is skipped, so only pop-ups and commands reach the bar.
    if (n.IsPopup())
      FillMenu(bar->addMenu(QString::fromStdString(n.text)), n.children, actionFor);
    else if (!n.IsSeparator())
      bar->addAction(actionFor(n));
  }
}

}  // namespace velk::finance
