// See row_add.h.
#include "opening/row_add.h"

#include <QString>

#include "clientnet/request_call.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/ledger_rows.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace velk::opening {

bool AddRow(LedgerRows& rows, const clientnet::_OPENING_ROW& row) {
  // Nothing is sent unless ReadFirst succeeds.
  if (!rows.ReadFirst()) return false;
  const clientnet::_NET_RESULT added = clientnet::RequestOpeningAdd(NetPara(), row);
  if (added.status >= 0) return true;
  // When the answer was lost and Look returns false, the row is recorded as doubtful and a message
  // is shown, with kRowAddUnknownText as the default text; any other failure goes to ShowIfFailed.
  if (clientnet::AnswerLost(added) && !rows.Look()) {
    rows.Doubt(row);
    ui::MessageBox(rows.dialog(), ui::Q(clientnet::SaidFor(added, kRowAddUnknownText)));
    return false;
  }
  clientui::ShowIfFailed(rows.dialog(), added);
  return false;
}

}  // namespace velk::opening
