// How a client shows a failed request: the server's text (or the transaction routine's, for
// a network failure) in the one message box, captioned "提示" with the information icon.
//
//   if (ShowIfFailed(this, RequestVoucherSave(para, &lines))) return;  // lines kept
#pragma once

#include "clientnet/net_result.h"

class QWidget;

namespace velk::clientui {

// Shows the result's message when its status is negative; true for every failure. A network
// failure is shown once per refresh round (clientnet/refresh_round.h): the round's other
// requests fail the same way without a box of their own. A round's failure that comes while
// a box is open is held, not shown over it.
bool ShowIfFailed(QWidget* parent, const clientnet::_NET_RESULT& result);

}  // namespace velk::clientui
