// The program's box for the selection library; see failure_box.h.
#include "clientnet/ui/failure_box.h"

#include "clientnet/ui/net_result_box.h"

namespace velk::clientui {

void ProgramFailureBox::Show(QWidget* parent, const clientnet::_NET_RESULT& failure) { ShowIfFailed(parent, failure); }

}  // namespace velk::clientui
