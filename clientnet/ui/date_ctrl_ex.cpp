// The date control; see date_ctrl_ex.h.
#include "clientnet/ui/date_ctrl_ex.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <string_view>

#include "clientnet/ui/figure_field.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {
namespace {

clock::DateTime FromQDate(const QDate& d) {
  clock::DateTime out;
  clock::MakeDate(d.year(), d.month(), d.day(), out);
  return out;
}

// The part where typing begins: the year when the selection spans more than one part.
TypedDate::Part StartOfTyping(const QLineEdit* edit) {
  if (!edit->hasSelectedText()) return TypedDate::PartAt(edit->cursorPosition());
  if (edit->selectedText().contains(QLatin1Char('-'))) return TypedDate::kYear;
  return TypedDate::PartAt(edit->selectionStart());
}

// What the keyboard gives as a character typed, not a command.
bool IsTypedCharacter(const QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event->text();
  return text.size() == 1 && text[0].isPrint() && !text[0].isSpace();
}

// Focus that goes to another window (a box coming up, the user switching programs) is not the
// user leaving the field.
bool LeavesTheField(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

}  // namespace

CDateCtrlEx::CDateCtrlEx(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setCalendarPopup(true);
  const clock::DateTime now = clock::Now();
  SetByProgram(QDate(now.year, now.month, now.day));
  // The picker emits dateChanged again for a date it already had (Enter does so): that is no
  // change.
  connect(this, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    const bool changed = date != m_notified;
    m_notified = date;
    if (changed && !m_settingByProgram) emit DateTimeChange();
  });
  lineEdit()->installEventFilter(this);
}

void CDateCtrlEx::SetByProgram(const QDate& date) {
  m_typing.reset();
  m_settingByProgram = true;
  setDate(date);
  m_settingByProgram = false;
  m_reported = m_notified = this->date();
  ShowHeldDate();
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

// The picker's own typing goes part by part and drops what does not fit the part it is in
// (a year typed over the whole text): typed characters are this control's.
void CDateCtrlEx::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) return QDateEdit::keyPressEvent(event);
  if (IsTypedCharacter(event)) {
    TypeKey(event->text()[0]);
    event->accept();
    return;
  }
  if (m_typing) {
    switch (event->key()) {
      case Qt::Key_Backspace:
        if (!m_typing->TakeBack()) Beep();
        ShowTyping();
        event->accept();
        return;
      case Qt::Key_Escape:
        m_typing.reset();
        ShowHeldDate();
        event->accept();
        return;
      default:
        if (!TakeTyped()) {
          event->accept();  // the box said why; Enter does not go on to the dialog
          return;
        }
    }
  }
  QDateEdit::keyPressEvent(event);
}

// A shortcut (a button's Alt+letter) acts without the focus leaving the field: it acts on the
// typed date, taken first; one that cannot be read keeps the shortcut from acting.
bool CDateCtrlEx::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && m_typing) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !TakeTyped()) {
      event->accept();
      return true;
    }
  }
  return QDateEdit::event(event);
}

void CDateCtrlEx::TypeKey(QChar key) {
  if (!m_typing) m_typing.emplace(GetDateTime(), StartOfTyping(lineEdit()));
  if (key.unicode() > 0x7f || !m_typing->Type(static_cast<char>(key.unicode()))) {
    Beep();
    if (!m_typing->Typed()) m_typing.reset();
    return;
  }
  ShowTyping();
}

// The picker is not told of the text shown: its validator would correct a typed text into a
// date of its own ("2026-02-30" into 2026-02-28) and read it part by part as it goes.
void CDateCtrlEx::ShowText(const QString& text, int cursor) {
  QLineEdit* edit = lineEdit();
  const QSignalBlocker quiet(edit);
  const QValidator* validator = edit->validator();
  edit->setValidator(nullptr);
  edit->setText(text);
  edit->setCursorPosition(cursor);
  edit->setValidator(validator);
}

void CDateCtrlEx::ShowTyping() {
  if (m_typing) ShowText(QString::fromStdString(m_typing->Shown()), m_typing->Cursor());
}

void CDateCtrlEx::ShowHeldDate() {
  const QString held = date().toString(displayFormat());
  ShowText(held, static_cast<int>(held.size()));
}

bool CDateCtrlEx::TakeTyped() {
  if (!m_typing) return true;
  const TypedDate typed = *m_typing;
  m_typing.reset();
  if (const auto read = typed.Read()) {
    const QDate d(read->year, read->month, read->day);
    if (d >= minimumDate() && d <= maximumDate()) {
      setDate(d);  // the user's change
      ShowHeldDate();
      return true;
    }
  }
  ShowHeldDate();
  ui::MessageBox(this, QStringLiteral("“%1”不是有效的日期(YYYY-MM-DD)！").arg(QString::fromStdString(typed.Shown())));
  return false;
}

void CDateCtrlEx::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  ShowTyping();  // typing that another window's activation interrupted
}

void CDateCtrlEx::focusOutEvent(QFocusEvent* event) {
  if (m_typing && LeavesTheField(event->reason())) TakeTyped();
  QDateEdit::focusOutEvent(event);
  ShowTyping();
}

void CDateCtrlEx::mousePressEvent(QMouseEvent* event) {
  if (TakeTyped()) QDateEdit::mousePressEvent(event);
}

void CDateCtrlEx::wheelEvent(QWheelEvent* event) {
  if (TakeTyped()) QDateEdit::wheelEvent(event);
}

// A click into the text ends the typing as leaving the field does.
bool CDateCtrlEx::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (watched == lineEdit() && press && m_typing && !TakeTyped()) return true;
  return QDateEdit::eventFilter(watched, event);
}

}  // namespace velk::clientui
