// See query_page.h.
#include "finance/queries/query_page.h"

namespace velk::finance {

void CQueryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_initialised) return;
  m_initialised = true;
  OnInitDialog();
}

}  // namespace velk::finance
