// A property sheet's page; see property_page.h.
#include "platform/ui/property_page.h"

#include "platform/ui/notice_event.h"

namespace velk::ui {

CPropertyPage::CPropertyPage(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {}

void CPropertyPage::Activate() {
  if (!m_initialized) {
    m_initialized = true;
    OnInitDialog();
    ShowNewControls();
  }
  OnSetActive();
}

// Controls laid into a page that is already on screen would show only once the event loop
// runs (Qt queues their showing): the user's next click, or a test's, would miss them.
void CPropertyPage::ShowNewControls() {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
}

void CPropertyPage::customEvent(QEvent* event) {
  if (const NoticeSet* notices = NoticesOf(event)) {
    OnRefreshNotice(*notices);
    return;
  }
  QWidget::customEvent(event);
}

}  // namespace velk::ui
