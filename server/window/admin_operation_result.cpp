// See admin_operation_result.h.
#include "server/window/admin_operation_result.h"

#include <QString>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/result_codes.h"

namespace velk::server {

void ShowOperationError(QWidget* parent, const std::string& message) {
  // The caption kErrorCaption is a UTF-8 literal and is converted here. The box has only OK and
  // the information icon.
  ui::MessageBox(parent, QString::fromStdString(message), QString::fromUtf8(kErrorCaption),
                 ui::MB_OK | ui::MB_ICONINFORMATION);
}

void EndAfterOperation(ui::CDialog* dlg, int result, const std::string& message) {
  // Below zero: the message is shown, then the dialog ends with IDCANCEL. Zero or above ends with
  // IDOK and no box.
  if (result < 0) {
    ShowOperationError(dlg, message);
    dlg->EndDialog(ui::IDCANCEL);
    return;
  }
  dlg->EndDialog(ui::IDOK);
}

}  // namespace velk::server
