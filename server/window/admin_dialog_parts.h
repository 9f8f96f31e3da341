// Pieces every administration dialog is made of: password edits (text hidden, at most 20
// GBK bytes), labelled rows, the OK/Cancel row (ids 1 and 2), the error box of a refused
// operation (captioned "错误", information icon) and the edit text as the UTF-8 the
// operations take.
#pragma once

#include <QString>

#include <string>

class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace velk::ui {
class CDialog;
}

namespace velk::server {

inline constexpr int kPasswordLimit = 20;  // GBK bytes
inline constexpr const char* kErrorCaption = "错误";

QString Q(const char* utf8);
std::string TextOf(const QLineEdit* edit);

QLineEdit* MakePasswordEdit(int id);
// Adds "label | edit" as the next row of the grid.
void AddLabelledRow(QGridLayout* grid, const char* label, QWidget* field);
// A row with OK "确定" (default) and Cancel (text as given), ids IDOK and IDCANCEL.
void AddOkCancelRow(QBoxLayout* layout, const char* cancelText = "取消");
// An explanatory text that wraps.
QWidget* MakeNote(const char* text);

void ShowOperationError(QWidget* parent, const std::string& message);
// Ends the dialog after its operation: with IDOK when it succeeded (result >= 0), else with
// IDCANCEL once the operation's message has been shown.
void EndAfterOperation(ui::CDialog* dlg, int result, const std::string& message);

}  // namespace velk::server
