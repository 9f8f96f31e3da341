// The date control: a date picker showing "yyyy-MM-dd" (also its text), with a calendar
// pop-up. Dates go in and out as clock::DateTime (time fields 0).
//
// DateTimeChange is the change notification: it is emitted when the user changes the date,
// never when a program sets it. IsDateChanged answers whether the shown date differs from
// the one of the previous answer (or of the last set by program), and takes the shown date
// as the new reference, so a handler acts once per real change. Setting the date by program
// means SetDateTime, SetDateByString or the picker's own SetTime; QDateEdit::setDate is
// taken for a user's change.
#pragma once

#include <QDate>
#include <QDateEdit>

#include "platform/clock/clock.h"

namespace velk::clientui {

class CDateCtrlEx : public QDateEdit {
  Q_OBJECT

 public:
  explicit CDateCtrlEx(QWidget* parent = nullptr);  // shows today (the program's clock)

  bool SetDateByString(const char* date);        // "%4d-%02d-%02d"; false leaves the date as it was
  int SetDateTime(const clock::DateTime& date);  // nonzero when it names a real date
  bool SetTime(const clock::DateTime& date) { return SetDateTime(date) != 0; }
  clock::DateTime GetDateTime() const;
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  clock::DateTime GetFirstDateInCurMonth() const;
  clock::DateTime GetLastDateInCurMonth() const;
  int IsDateChanged();

 signals:
  void DateTimeChange();

 private:
  void SetByProgram(const QDate& date);

  QDate m_reported;  // the reference date of IsDateChanged
  bool m_settingByProgram = false;
};

}  // namespace velk::clientui
