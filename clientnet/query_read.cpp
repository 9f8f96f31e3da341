// See query_read.h.
#include "clientnet/query_read.h"

namespace velk::clientnet {

bool QueryRead::Take(const _NET_RESULT& result) {
  if (result.status >= 0) return true;
  // A later failure still returns false but leaves the first one kept for the window to report.
  if (!m_failure) m_failure = result;
  return false;
}

}  // namespace velk::clientnet
