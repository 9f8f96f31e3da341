// The date control; see date_ctrl_ex.h.
#include "clientnet/ui/date_ctrl_ex.h"

#include <string_view>

namespace velk::clientui {
namespace {

clock::DateTime FromQDate(const QDate& d) {
  clock::DateTime out;
  clock::MakeDate(d.year(), d.month(), d.day(), out);
  return out;
}

}  // namespace

CDateCtrlEx::CDateCtrlEx(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setCalendarPopup(true);
  const clock::DateTime now = clock::Now();
  SetByProgram(QDate(now.year, now.month, now.day));
  connect(this, &QDateEdit::dateChanged, this, [this] {
    if (!m_settingByProgram) emit DateTimeChange();
  });
}

void CDateCtrlEx::SetByProgram(const QDate& date) {
  m_settingByProgram = true;
  setDate(date);
  m_settingByProgram = false;
  m_reported = this->date();
}

bool CDateCtrlEx::SetDateByString(const char* date) {
  clock::DateTime parsed;
  if (date == nullptr || !clock::ParseDate(std::string_view(date), parsed)) return false;
  return SetDateTime(parsed) != 0;
}

int CDateCtrlEx::SetDateTime(const clock::DateTime& date) {
  const QDate d(date.year, date.month, date.day);
  if (!d.isValid() || d < minimumDate() || d > maximumDate()) return 0;
  SetByProgram(d);
  return 1;
}

clock::DateTime CDateCtrlEx::GetDateTime() const { return FromQDate(date()); }
int CDateCtrlEx::GetYear() const { return date().year(); }
int CDateCtrlEx::GetMonth() const { return date().month(); }
int CDateCtrlEx::GetDay() const { return date().day(); }

clock::DateTime CDateCtrlEx::GetFirstDateInCurMonth() const {
  const QDate d = date();
  return FromQDate(QDate(d.year(), d.month(), 1));
}

clock::DateTime CDateCtrlEx::GetLastDateInCurMonth() const {
  const QDate d = date();
  return FromQDate(QDate(d.year(), d.month(), d.daysInMonth()));
}

int CDateCtrlEx::IsDateChanged() {
  const bool changed = date() != m_reported;
  m_reported = date();
  return changed ? 1 : 0;
}

}  // namespace velk::clientui
