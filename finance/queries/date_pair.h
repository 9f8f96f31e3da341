// The start-date (1036) and end-date (1038) controls of a query dialog kept to the rule of
// date_range.h: each opens on the financial date's range; a change the user makes to either
// (a change the control reports through IsDateChanged) moves the other date where the rule
// says, then the dialog's refill runs once. Setting a date by program never counts as a
// change, so moving the other date does not refill again.
#pragma once

#include <QObject>

class QBoxLayout;

#include <functional>
#include <string>

namespace velk::clientui {
class CDateCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_START_DATE = 1036;
inline constexpr int IDC_END_DATE = 1038;

class DatePair : public QObject {
  Q_OBJECT

 public:
  // Makes the two controls (ids 1036 and 1038), owned by `owner`'s widget tree once the
  // caller lays them out; `changed` runs after each counted change.
  DatePair(QWidget* owner, std::function<void()> changed);

  clientui::CDateCtrlEx* start() const { return m_start; }
  clientui::CDateCtrlEx* end() const { return m_end; }
  // Lays the controls out in the row with their labels: "起始日期：" start "截止日期：" end.
  void AddTo(QBoxLayout* row) const;

  // End on the date ("YYYY-MM-DD"), start on the first of its month; nothing refills.
  void OpenOn(const std::string& date);

  std::string StartText() const;  // "%4d-%02d-%02d"
  std::string EndText() const;
  std::string YearText() const;  // the start's year, as the requests send it

 private:
  void OnStartChanged();
  void OnEndChanged();

  clientui::CDateCtrlEx* m_start;
  clientui::CDateCtrlEx* m_end;
  std::function<void()> m_changed;
};

}  // namespace velk::finance
