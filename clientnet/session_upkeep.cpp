// The thread's session upkeep; see session_upkeep.h.
#include "clientnet/session_upkeep.h"

namespace velk::clientnet {
namespace {

thread_local SessionUpkeep* t_upkeep = nullptr;

}  // namespace

SessionUpkeep::SessionUpkeep() : m_previous(t_upkeep) { t_upkeep = this; }

SessionUpkeep::~SessionUpkeep() { t_upkeep = m_previous; }

SessionUpkeep* SessionUpkeep::OfThread() { return t_upkeep; }

}  // namespace velk::clientnet
