// Test helper for the selection library's popup tree, on the dialog driver of
// platform/ui/testing: the road a user takes, through control ids only (tree 1020, buttons
// IDOK and IDCANCEL), so the library carries no test code. While a selection dialog's
// DoSelect or a picker's drop-down waits in the popup's modal loop, a step queued here runs
// against the popup (the active modal window holding tree 1020): read the tree, select an
// entry by its path of texts, press OK, double-click the entry or press Cancel.
//
//   ui::testing::DialogDriver driver;
//   ChooseInNextPopup(driver, {"商品分类目录", "电器", "电视机[TV-55][台]"});
//   ASSERT_EQ(dlg.DoSelect(rec), TRUE);
//
//   OnNextPopup(driver, [](PopupAt& p) {
//     EXPECT_EQ(p.Dump(), "...");
//     p.Act(Press::Cancel);
//   });
#pragma once

#include <QStringList>

#include <functional>
#include <string>

#include "platform/ui/testing/dialog_driver.h"

class QTreeWidget;

namespace velk::selectlib::testing {

using ui::testing::DialogDriver;

enum class Press { Ok, DoubleClick, Cancel };

// The open popup as a step sees it: its controls by id (Controls) and its tree.
class PopupAt : public ui::testing::Controls {
 public:
  explicit PopupAt(QWidget* popup) : Controls(popup) {}

  QTreeWidget* Tree() const;
  // Selects the entry at `path` (item texts from the top level down), expanding the entries
  // above it as a user would; false (nothing selected) when there is no such entry.
  bool SelectPath(const QStringList& path) const;
  // Presses OK, double-clicks the selected entry with the mouse, or presses Cancel.
  void Act(Press press) const;
  // Still open (a press the mode refused leaves it so).
  bool IsOpen() const;

  // The tree as it stands, one line per item in order, indented by two spaces per level,
  // collapsed or not.
  std::string Dump() const;
  bool IsCollapsed() const;  // no item expanded
  bool HasSelection() const;
};

// Queues `act` for the next popup tree that opens. The step must close the popup (the
// driver closes a popup left open after its patience, failing the test).
DialogDriver& OnNextPopup(DialogDriver& driver, std::function<void(PopupAt&)> act);
// The usual step: select `path` and press; a path that is not there fails the test and
// cancels the popup.
DialogDriver& ChooseInNextPopup(DialogDriver& driver, const QStringList& path, Press press = Press::Ok);
// Presses Cancel in the next popup.
DialogDriver& CancelNextPopup(DialogDriver& driver);

}  // namespace velk::selectlib::testing
