// The date control: a date picker showing "yyyy-MM-dd" (also its text), with a calendar
// pop-up. Dates go in and out as clock::DateTime (time fields 0).
//
// DateTimeChange is the change notification: it is emitted when the user changes the date
// (a typed date once, when it is taken), never when a program sets it nor for the date the
// control already held (Enter on it). IsDateChanged answers whether the shown date differs from
// the one of the previous answer (or of the last set by program), and takes the shown date
// as the new reference, so a handler acts once per real change. Setting the date by program
// means SetDateTime, SetDateByString or the picker's own SetTime; QDateEdit::setDate is
// taken for a user's change.
//
// Typing: what the user types is the date, whichever part the selection or the cursor was in
// (typed_date.h says how the keys make the text); the field shows the keys as typed, and the
// date is taken when the typing ends: Enter (which then goes on to the dialog), leaving the
// field, a click into it, a shortcut, or any other key. A typed text that does not read as a
// date within the control's range is said in a box, and the date is kept and shown again
// (Enter and the shortcut then go no further); Escape drops the typing. The control's own stepping (the arrow keys, the
// wheel, the calendar) is as before. Another window taking the activation (a box coming up over the dialog) leaves the
// typing as it is.
#pragma once

#include <QDate>
#include <QDateEdit>

#include <optional>

#include "clientnet/ui/typed_date.h"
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

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetByProgram(const QDate& date);
  void TypeKey(QChar key);
  void ShowText(const QString& text, int cursor);
  void ShowTyping();
  void ShowHeldDate();
  // Ends the typing: the typed date taken, or said and the held one kept (false then).
  bool TakeTyped();

  QDate m_reported;  // the reference date of IsDateChanged
  QDate m_notified;  // the date of the last dateChanged
  bool m_settingByProgram = false;
  std::optional<TypedDate> m_typing;  // while the user types
};

}  // namespace velk::clientui
