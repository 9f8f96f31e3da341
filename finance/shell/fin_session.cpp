// See fin_session.h.
#include "finance/shell/fin_session.h"

namespace velk::finance {
namespace {

// Null while no ScopedFinSession is alive.
clientui::ClientSession* g_session = nullptr;

}  // namespace

clientui::ClientSession& FinSession() {
  // One default-built session, shared by every caller while none is installed.
  static clientui::ClientSession empty;
  return g_session != nullptr ? *g_session : empty;
}

bool HasFinSession() { return g_session != nullptr; }

// Nested installs unwind correctly only in reverse order.
ScopedFinSession::ScopedFinSession(clientui::ClientSession& session) : m_previous(g_session) {
  g_session = &session;
}

ScopedFinSession::~ScopedFinSession() { g_session = m_previous; }

}  // namespace velk::finance
