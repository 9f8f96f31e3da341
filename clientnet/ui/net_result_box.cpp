// See net_result_box.h.
#include "clientnet/ui/net_result_box.h"

#include <QString>

#include "clientnet/refresh_round.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {

bool ShowIfFailed(QWidget* parent, const clientnet::_NET_RESULT& result) {
  if (result.status >= 0) return false;
  // A refresh that failed behind a question waits for the answer, quietly.
  if (ui::MessageBoxOpen() && clientnet::RefreshRound::Hold()) return true;
  if (!clientnet::RefreshRound::TakeShowing(result)) return true;  // the refresh has said it once
  ui::MessageBox(parent, QString::fromStdString(result.message), ui::kDefaultCaption,
                 ui::MB_OK | ui::MB_ICONINFORMATION);
  return true;
}

}  // namespace velk::clientui
