// See date_pair.h.
#include "finance/queries/date_pair.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include "clientnet/ui/date_ctrl_ex.h"
#include "finance/queries/date_range.h"
#include "platform/ui/control_id.h"

namespace velk::finance {

// Keeps a dialog's two date controls to the date-range rule. The constructor creates them, sets
// ids 1036 and 1038 and connects their change signals. OpenOn seeds them, and each change handler
// moves the other date through date_range.cpp and then calls the dialog's callback once. The text
// accessors read the controls' current values, so YearText follows whatever start is shown.
DatePair::DatePair(QWidget* owner, std::function<void()> changed)
    : QObject(owner),
      m_start(new clientui::CDateCtrlEx(owner)),
      m_end(new clientui::CDateCtrlEx(owner)),
      m_changed(std::move(changed)) {
  ui::SetCtrlId(m_start, IDC_START_DATE);
  ui::SetCtrlId(m_end, IDC_END_DATE);
  connect(m_start, &clientui::CDateCtrlEx::DateTimeChange, this, &DatePair::OnStartChanged);
  connect(m_end, &clientui::CDateCtrlEx::DateTimeChange, this, &DatePair::OnEndChanged);
}

void DatePair::AddTo(QBoxLayout* row) const {
  row->addWidget(new QLabel(QStringLiteral("起始日期：")));
  row->addWidget(m_start);
  row->addWidget(new QLabel(QStringLiteral("截止日期：")));
  row->addWidget(m_end);
}

void DatePair::OpenOn(const std::string& date) {
  // The end control parses the text first, so the range is computed from the date as that control
  // holds it.
  m_end->SetDateByString(date.c_str());
  const DateRange range = OpeningRange(m_end->GetDateTime());
  m_start->SetDateTime(range.start);
  m_end->SetDateTime(range.end);
}

std::string DatePair::StartText() const { return clock::FormatDate(m_start->GetDateTime()); }
std::string DatePair::EndText() const { return clock::FormatDate(m_end->GetDateTime()); }
std::string DatePair::YearText() const { return YearTextOf(StartText()); }

void DatePair::OnStartChanged() {
  // Changes the control does not count, such as the SetDateTime calls here and in OpenOn, are
  // ignored; that keeps adjusting the other date from refilling a second time.
  if (!m_start->IsDateChanged()) return;
  const DateRange range = AfterStartChanged({m_start->GetDateTime(), m_end->GetDateTime()});
  m_end->SetDateTime(range.end);
  // The callback is optional; an empty function skips the refill.
  if (m_changed) m_changed();
}

void DatePair::OnEndChanged() {
  if (!m_end->IsDateChanged()) return;
  const DateRange range = AfterEndChanged({m_start->GetDateTime(), m_end->GetDateTime()});
  m_start->SetDateTime(range.start);
  if (m_changed) m_changed();
}

}  // namespace velk::finance
