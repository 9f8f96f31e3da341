// The bill client's program-wide context; see tessaro_context.h.
#include "bills/shell/tessaro_context.h"

namespace velk::bills {
namespace {

TessaroContext* g_installed = nullptr;

}  // namespace

TessaroContext::TessaroContext(clientui::ClientSession& s, std::string f)
    : session(s), folder(std::move(f)), log(folder), m_previous(g_installed) {
  g_installed = this;
}

TessaroContext::~TessaroContext() { g_installed = m_previous; }

TessaroContext& Tessaro() {
  if (g_installed != nullptr) return *g_installed;
  static clientui::ClientSession empty;
  static TessaroContext fallback(empty);  // installs itself: later lookups find it
  return fallback;
}

}  // namespace velk::bills
