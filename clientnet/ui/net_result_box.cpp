// See net_result_box.h.
#include "clientnet/ui/net_result_box.h"

#include <QString>

#include "clientnet/refresh_round.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {

bool ShowIfFailed(QWidget* parent, const clientnet::_NET_RESULT& result) {
  if (result.status >= 0) return false;
  if (!clientnet::RefreshRound::TakeShowing(result)) return true;  // the refresh has said it once
  ui::MessageBox(parent, QString::fromStdString(result.message), ui::kDefaultCaption,
                 ui::MB_OK | ui::MB_ICONINFORMATION);
  return true;
}

bool AskToCheckLostSave(QWidget* parent, const clientnet::_NET_RESULT& result, const char* question) {
  const QString text = QString::fromStdString(result.message) + "\n" + QString::fromUtf8(question);
  return ui::MessageBox(parent, text, ui::kDefaultCaption, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

}  // namespace velk::clientui
