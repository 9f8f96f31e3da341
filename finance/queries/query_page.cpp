// See query_page.h.
#include "finance/queries/query_page.h"

#include "clientnet/query_read.h"
#include "clientnet/ui/unread_lists.h"

namespace velk::finance {

void CQueryPage::ReadOnce(clientnet::QueryRead& read) {
  // The flag is set before Read, so a page reads at most once even when that read fails; the
  // sheet's early call and the first show both pass here.
  if (m_initialised) return;
  m_initialised = true;
  Read(read);
}

void CQueryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A page already read makes no new read and has nothing to say.
  if (m_initialised) return;
  clientnet::QueryRead read;
  ReadOnce(read);
  clientui::SayIfUnread(this, read);
}

}  // namespace velk::finance
