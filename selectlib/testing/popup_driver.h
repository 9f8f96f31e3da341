// Test helper for the selection library's popup tree: the road a user takes, through
// control ids only (tree 1020, buttons IDOK and IDCANCEL), so the library carries no test
// code. While a selection dialog's DoSelect or a picker's drop-down waits in the popup's
// modal loop, the code given to OnNextPopup runs against the popup (the active modal window
// that holds tree 1020): read the tree, select an entry by its path of texts, press OK,
// double-click the entry or press Cancel.
//
//   ChooseInNextPopup({"商品分类目录", "电器", "电视机[TV-55][台]"});
//   ASSERT_EQ(dlg.DoSelect(rec), TRUE);
#pragma once

#include <QStringList>

#include <functional>
#include <string>

class QTreeWidget;
class QWidget;

namespace velk::selectlib::testing {

enum class Press { Ok, DoubleClick, Cancel };

// The popup tree open now, or nullptr.
QWidget* OpenPopup();
QTreeWidget* PopupTree(QWidget* popup);

// Runs `action` once against the next popup that opens (the event loop is polled for it;
// nothing runs when none opens within 10 s). The action must close the popup, or the
// DoSelect that opened it waits on.
void OnNextPopup(std::function<void(QWidget* popup)> action);

// Selects the entry at `path` (item texts from the top level down), expanding the entries
// above it as a user would; false (nothing selected) when there is no such entry.
bool SelectPath(QWidget* popup, const QStringList& path);
// Presses OK, double-clicks the selected entry with the mouse, or presses Cancel.
void Act(QWidget* popup, Press press);

// The usual step: in the next popup, select `path` and press; a path that is not there
// fails the running test and cancels the popup.
void ChooseInNextPopup(const QStringList& path, Press press = Press::Ok);
// In the next popup, press Cancel at once.
void CancelNextPopup();

// The tree as it stands, one line per item in order, indented by two spaces per level,
// collapsed or not.
std::string DumpTree(QWidget* popup);
// No item is expanded, and none is selected.
bool IsCollapsed(QWidget* popup);
bool HasSelection(QWidget* popup);

}  // namespace velk::selectlib::testing
