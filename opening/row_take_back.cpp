// See row_take_back.h.
#include "opening/row_take_back.h"

#include <QString>

#include "clientnet/request_call.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/ledger_rows.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace velk::opening {

TakeBack TakeBackRow(LedgerRows& rows, const clientnet::_OPENING_ROW& key, const std::function<void()>& intoEditor) {
  QWidget* parent = rows.dialog();
  const clientnet::_NET_RESULT deleted = clientnet::RequestOpeningDelete(
      NetPara(), key.LedgerId, key.SubId, key.MemberId, key.BsRelationId, key.InventoryId);
  // An answer that came, or a request that never went out: a refusal or send failure is shown and
  // the row stays stored, otherwise the delete is done and the row goes into the editor.
  if (!clientnet::AnswerLost(deleted)) {
    if (clientui::ShowIfFailed(parent, deleted)) return TakeBack::kKept;
    intoEditor();
    return TakeBack::kTaken;
  }
  // Answer lost, so the delete may have been carried out: the ledger is listed again to find out,
  // and if that fails too the row is marked in doubt and put into the editor before the box
  // explains.
  if (!rows.Look()) {
    rows.Doubt(key);
    intoEditor();
    ui::MessageBox(parent, ui::Q(clientnet::SaidFor(deleted, kRowTakeBackUnknownText)));
    return TakeBack::kInDoubt;
  }
  // Absent from the fresh list means the delete happened, so it is taken back silently.
  if (!rows.Holds(key)) {
    intoEditor();
    return TakeBack::kTaken;
  }
  ui::MessageBox(parent, ui::Q(clientnet::SaidFor(deleted, kRowNotTakenBackText)));
  return TakeBack::kKept;
}

}  // namespace velk::opening
