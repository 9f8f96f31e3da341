// A property sheet's page; see property_page.h.
#include "platform/ui/property_page.h"

#include "platform/ui/notice_event.h"

namespace velk::ui {

CPropertyPage::CPropertyPage(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {}

void CPropertyPage::Activate() {
  if (!m_initialized) {
    m_initialized = true;
    OnInitDialog();
  }
  OnSetActive();
}

void CPropertyPage::customEvent(QEvent* event) {
  if (auto code = NoticeCode(event)) {
    OnRefreshNotice(*code);
    return;
  }
  QWidget::customEvent(event);
}

}  // namespace velk::ui
