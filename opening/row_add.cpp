// See row_add.h.
#include "opening/row_add.h"

#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"

namespace velk::opening {

bool AddRow(QWidget* parent, const clientnet::_OPENING_ROW& row, const std::function<void()>& fillRows) {
  const clientnet::_NET_RESULT added = clientnet::RequestOpeningAdd(NetPara(), row);
  if (added.status >= 0) return true;
  if (clientnet::AnswerLost(added)) fillRows();
  clientui::ShowIfFailed(parent, added);
  return false;
}

}  // namespace velk::opening
