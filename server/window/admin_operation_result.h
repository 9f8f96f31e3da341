// What the administration dialogs share beyond their layout (platform/ui/dialog_builders.h):
// the limit of their password edits, the error box of a refused operation (captioned "错误",
// information icon) and the way a dialog ends after its operation.
#pragma once

#include <cstddef>
#include <string>

class QWidget;

namespace velk::ui {
class CDialog;
}

namespace velk::server {

inline constexpr std::size_t kPasswordLimit = 20;  // GBK bytes
inline constexpr const char* kErrorCaption = "错误";

void ShowOperationError(QWidget* parent, const std::string& message);
// Ends the dialog after its operation: with IDOK when it succeeded (result >= 0), else with
// IDCANCEL once the operation's message has been shown.
void EndAfterOperation(ui::CDialog* dlg, int result, const std::string& message);

}  // namespace velk::server
