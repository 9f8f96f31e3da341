// The thread's session upkeep; see session_upkeep.h.
#include "clientnet/session_upkeep.h"

namespace velk::clientnet {

SessionUpkeep::~SessionUpkeep() = default;

}  // namespace velk::clientnet
