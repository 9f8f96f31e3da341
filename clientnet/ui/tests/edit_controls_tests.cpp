// The money, quantity and date controls as their dialogs use them: values read directly
// after typing or leaving the control, limits, formats independent of the locale, and the
// date control's change report.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <clocale>

#include "clientnet/money_text.h"
#include "clientnet/ui/amount_edit.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/figure_field.h"
#include "clientnet/ui/money_edit.h"
#include "platform/text/number.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::clientui {
namespace {

using ui::testing::App;
using ui::testing::PressKey;

void Type(QWidget* w, const QString& keys) {
  for (QChar ch : keys) PressKey(w, 0, Qt::NoModifier, QString(ch));
}

// Voucher dialogs compute lines from the value right after typing: it must be the typed
// amount in cents, and typing that would not fit the 13-character field must be refused.
TEST(CMoneyEditTest, KeepsOnlyWhatFitsAndHoldsTheTypedAmountInCents) {
  App();
  struct Case {
    const char* typed;
    const char* shown;
    double value;
  } cases[] = {
      {"12.345", "12.34", 12.34},                                               // a third decimal is refused
      {"1a2b", "12", 12.0},                                                     // letters are refused
      {"-7.5", "-7.5", -7.5},     {"12345678901", "1234567890", 1234567890.0},  // 10 digits + ".00" fill the 13
      {"0.1", "0.1", 0.1},        {"", "", 0.0},
  };
  for (const auto& c : cases) {
    CMoneyEdit edit;
    edit.SetCtrlPara(13, 2);
    Type(&edit, c.typed);
    EXPECT_EQ(edit.text(), c.shown) << c.typed;
    EXPECT_EQ(text::ToCents(edit.m_dValue), text::ToCents(c.value)) << c.typed;
  }
}

// The editors set price = money / quantity and read the shown text back as the row's money:
// the value must be what is shown (cents), and the point a '.' whatever the user's locale.
TEST(CMoneyEditTest, SetValueAndFormatContextShowTwoDecimalsWithoutTheLocale) {
  App();
  // A German user: Qt's locale and, where installed, the C library's write "3,33".
  const QLocale savedQt;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  CMoneyEdit edit;
  edit.SetCtrlPara(13, 2);
  edit.SetValue(10.0 / 3);
  EXPECT_EQ(edit.text(), "3.33");
  EXPECT_EQ(text::ToCents(edit.m_dValue), 333);
  edit.clear();
  Type(&edit, "1234.5");
  edit.FormatContext();
  EXPECT_EQ(edit.text(), "1234.50");
  EXPECT_EQ(text::ToCents(edit.m_dValue), 123450);
  edit.clear();
  edit.FormatContext();
  EXPECT_EQ(edit.text(), "0.00");
  // A quantity of 0 times a negative price, or a typed "-0", is no negative amount.
  edit.SetValue(0 * -5.0);
  EXPECT_EQ(edit.text(), "0.00");
  edit.setText("-0");
  edit.FormatContext();
  EXPECT_EQ(edit.text(), "0.00");
  std::setlocale(LC_NUMERIC, saved.c_str());
  QLocale::setDefault(savedQt);
}

// A product of two figures wider than the field (123456 x 1,234,567,890.00) was shown whole,
// then formatting read it as no amount and wrote 0.00 over it: the range check that follows
// passed a row at 0.00. Formatting, by the dialog or by leaving the field, keeps such a
// figure and its value; a text set without a value reads as an overflow, never as 0. A field
// holding no figure at all still formats as 0.00.
TEST(CMoneyEditTest, AFigureTooWideToReadStaysWholeAndNeverReadsAsZero) {
  App();
  CMoneyEdit edit;
  edit.SetCtrlPara(13, 2);
  edit.SetValue(123456 * 1234567890.0);
  EXPECT_EQ(edit.text(), "152414813427840.00");
  edit.FormatContext();
  EXPECT_EQ(edit.text(), "152414813427840.00");
  EXPECT_EQ(edit.m_dValue, 152414813427840.0);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(edit.text(), "152414813427840.00");
  edit.setText("99999999999999.99");
  EXPECT_TRUE(clientnet::IsMoneyOverflow(edit.m_dValue));
  edit.FormatContext();
  EXPECT_EQ(edit.text(), "99999999999999.99");
  for (const char* none : {"", "-", ".", "-."}) {
    edit.setText(none);
    edit.FormatContext();
    EXPECT_EQ(edit.text(), "0.00") << none;
    EXPECT_EQ(edit.m_dValue, 0) << none;
  }
}

// Dialogs compute other fields in their kill-focus handler: by then the control must have
// formatted its text and updated its value.
TEST(CMoneyEditTest, LeavingTheControlFormatsItBeforeAnnouncingIt) {
  App();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* money = new CMoneyEdit(&window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(money);
  layout->addWidget(other);
  window.show();
  money->SetCtrlPara(13, 2);
  QString textAtSignal;
  double valueAtSignal = -1;
  QObject::connect(money, &CMoneyEdit::KillFocus, [&] {
    textAtSignal = money->text();
    valueAtSignal = money->m_dValue;
  });
  Type(money, "88.8");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(money, &out);
  EXPECT_EQ(textAtSignal, "88.80");
  EXPECT_EQ(text::ToCents(valueAtSignal), 8880);
}

// The bill editors add a row with the quantity's value: it must follow typing, be 0 when
// nothing valid is there and keep to the digits set. A typed "-" passed every dialog's "not
// zero" check as a purchase of -5: it is refused unless the caller asks for negatives.
TEST(CAmountEditTest, ValueFollowsTypingWithinTheDigitsSetAndRefusesAMinusUnlessAsked) {
  App();
  struct Case {
    const char* typed;
    bool negatives;
    const char* shown;
    int value;
  } cases[] = {
      {"1234567", false, "123456", 123456},
      {"-5", false, "5", 5},
      {"-", false, "", 0},
      {"-5", true, "-5", -5},
      {"-", true, "-", 0},
      {"12a", false, "12", 12},
      {"", false, "", 0},
  };
  for (const auto& c : cases) {
    CAmountEdit edit;
    edit.SetCtrlPara(6, c.negatives);
    Type(&edit, c.typed);
    EXPECT_EQ(edit.text(), c.shown) << c.typed;
    EXPECT_EQ(edit.m_nValue, c.value) << c.typed;
  }
  CAmountEdit edit;
  edit.SetValue(-42);  // a red-ink row's quantity, set by program
  EXPECT_EQ(edit.text(), "-42");
  EXPECT_EQ(edit.m_nValue, -42);
  edit.SetValue(42);
  EXPECT_EQ(edit.text(), "42");
  edit.SetValue(0);
  EXPECT_EQ(edit.text(), "0");
  EXPECT_EQ(edit.m_nValue, 0);
}

// Query dialogs open on g_strFinDate and the first day of its month, and re-query only when
// the control reports a real change: a date set by program is no change, a user's change is
// reported once.
TEST(CDateCtrlExTest, SetsAndReadsDatesAndReportsEachRealChangeOnce) {
  App();
  CDateCtrlEx date;
  int changes = 0;
  QObject::connect(&date, &CDateCtrlEx::DateTimeChange, [&] { ++changes; });
  ASSERT_TRUE(date.SetDateByString("2024-02-10"));
  EXPECT_EQ(date.text(), "2024-02-10");
  EXPECT_EQ(date.GetYear(), 2024);
  EXPECT_EQ(date.GetMonth(), 2);
  EXPECT_EQ(date.GetDay(), 10);
  EXPECT_EQ(clock::FormatDate(date.GetFirstDateInCurMonth()), "2024-02-01");
  EXPECT_EQ(clock::FormatDate(date.GetLastDateInCurMonth()), "2024-02-29");
  EXPECT_EQ(date.GetDateTime().dayOfWeek, 6);  // a Saturday
  EXPECT_FALSE(date.SetDateByString("2023-02-30"));
  EXPECT_FALSE(date.SetDateByString("2023-2-3"));
  EXPECT_EQ(clock::FormatDate(date.GetDateTime()), "2024-02-10");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(date.IsDateChanged(), 0);

  date.setFocus();
  date.setSelectedSection(QDateTimeEdit::DaySection);
  PressKey(&date, Qt::Key_Up);  // the user steps the day
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(date.GetDay(), 11);
  EXPECT_NE(date.IsDateChanged(), 0);
  EXPECT_EQ(date.IsDateChanged(), 0);

  clock::DateTime end;
  ASSERT_TRUE(clock::MakeDate(2024, 12, 31, end));
  EXPECT_NE(date.SetDateTime(end), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(date.IsDateChanged(), 0);
}

// A date typed into the control is the date, wherever the typing begins: the whole text
// selected (Ctrl+A), one part selected, or the cursor set into a part by a click. Typed over
// 2027-01-01 with the text selected, 2026-12-31 became 2027-12-31: the year's digits were
// dropped and each "-" moved on to the next part, so month and day took and the query showed
// the wrong year's figures. A date that cannot be read is said and the date kept, never
// another taken; keys that fit no part are refused with the bell. A button's shortcut acts
// on the typed date.
TEST(CDateCtrlExTest, WhatIsTypedIsTheDateWhereverTheTypingBegins) {
  App();
  enum Begin { kWhole, kYear, kMonth, kDay, kCursorInYear, kCursorAtEnd };
  enum End { kEnter, kFocusOut, kEscape, kShortcut };  // a button's Alt+letter
  const QString unreadable = QStringLiteral("不是有效的日期(YYYY-MM-DD)！");
  struct Case {
    Begin begin;
    const char* typed;  // '<' takes back the key before it (Backspace)
    End end;
    const char* shown;  // held date's text afterwards
    const char* message;
    int beeps;
  } cases[] = {
      {kWhole, "2026-12-31", kEnter, "2026-12-31", "", 0},
      {kWhole, "20261231", kEnter, "2026-12-31", "", 0},
      {kWhole, "2026/2/3", kFocusOut, "2026-02-03", "", 0},
      {kYear, "2026-12-31", kEnter, "2026-12-31", "", 0},
      {kYear, "2026", kEnter, "2026-01-01", "", 0},  // the part alone, the others kept
      {kCursorInYear, "2026-12-31", kEnter, "2026-12-31", "", 0},
      {kCursorInYear, "2026", kFocusOut, "2026-01-01", "", 0},
      {kMonth, "12", kEnter, "2027-12-01", "", 0},
      {kMonth, "3", kFocusOut, "2027-03-01", "", 0},
      {kDay, "31", kEnter, "2027-01-31", "", 0},
      {kMonth, "2026-12-31", kEnter, "2026-12-31", "", 0},  // a whole date typed over a later part
      {kCursorAtEnd, "2026-12-31", kEnter, "2026-12-31", "", 0},
      {kWhole, "2026-12-32<1", kEnter, "2026-12-31", "", 0},
      {kWhole, "2026-12-31-5", kEnter, "2026-12-31", "", 2},
      {kWhole, "20a26--12-31", kEnter, "2026-12-31", "", 2},
      {kWhole, "2026-12", kEscape, "2027-01-01", "", 0},
      {kDay, "31", kShortcut, "2027-01-31", "", 0},
      {kWhole, "2026-13", kShortcut, "2027-01-01", "“2026-13-01”", 0},
      {kWhole, "2026-02-30", kEnter, "2027-01-01", "“2026-02-30”", 0},
      {kMonth, "13", kFocusOut, "2027-01-01", "“2027-13-01”", 0},
      {kWhole, "202", kEnter, "2027-01-01", "“202-01-01”", 0},
      {kWhole, "1700-1-1", kEnter, "2027-01-01", "“1700-1-1”", 0},  // before the control's first date
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(static_cast<int>(c.begin)) + " " + c.typed;
    ui::MessageRecorder messages;
    BeepCounter beeps;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new CDateCtrlEx;
    auto* next = new QLineEdit;
    layout->addWidget(date);
    layout->addWidget(next);
    window.show();
    ASSERT_TRUE(date->SetDateByString("2027-01-01"));
    int changes = 0;
    QObject::connect(date, &CDateCtrlEx::DateTimeChange, [&] { ++changes; });
    date->setFocus();
    QLineEdit* edit = date->findChild<QLineEdit*>();
    switch (c.begin) {
      case kWhole: PressKey(date, Qt::Key_A, Qt::ControlModifier); break;
      case kYear: date->setSelectedSection(QDateTimeEdit::YearSection); break;
      case kMonth: date->setSelectedSection(QDateTimeEdit::MonthSection); break;
      case kDay: date->setSelectedSection(QDateTimeEdit::DaySection); break;
      case kCursorInYear: edit->setCursorPosition(2); break;
      case kCursorAtEnd: edit->setCursorPosition(10); break;
    }
    for (const char* key = c.typed; *key != 0; ++key) {
      if (*key == '<')
        PressKey(date, Qt::Key_Backspace);
      else
        PressKey(date, 0, Qt::NoModifier, QString(QChar(*key)));
    }
    switch (c.end) {
      case kEnter: PressKey(date, Qt::Key_Return); break;
      case kEscape: PressKey(date, Qt::Key_Escape); break;
      case kFocusOut: {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(date, &out);
        break;
      }
      case kShortcut: {  // what the shortcut map asks the focus widget before it acts
        QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
        QApplication::sendEvent(date, &shortcut);
        break;
      }
    }
    EXPECT_EQ(date->text().toStdString(), c.shown) << name;
    EXPECT_EQ(clock::FormatDate(date->GetDateTime()), c.shown) << name;
    EXPECT_EQ(changes, std::string(c.shown) == "2027-01-01" ? 0 : 1) << name;
    EXPECT_EQ(date->IsDateChanged(), std::string(c.shown) == "2027-01-01" ? 0 : 1) << name;
    if (*c.message != 0) {
      EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message) + unreadable}) << name;
    } else {
      EXPECT_EQ(messages.Count(), 0) << name << ": " << messages.Texts().join('|').toStdString();
    }
    EXPECT_EQ(beeps.Count(), c.beeps) << name;
  }
}

// The calendar of every date drop-down named its months and weekdays in English
// ("December", "Mon"): the programs left the locale to the environment. Under the Chinese
// texts every program installs at start-up (App() does it as they do), it names them in
// Chinese, and the control's own text keeps its "yyyy-MM-dd".
TEST(CDateCtrlExTest, TheCalendarNamesMonthsAndWeekdaysInChineseAndTheDateKeepsItsFormat) {
  App();
  CDateCtrlEx date;
  ASSERT_TRUE(date.SetDateByString("2026-12-14"));
  EXPECT_EQ(date.text(), "2026-12-14");
  QCalendarWidget* calendar = date.calendarWidget();
  ASSERT_NE(calendar, nullptr);
  calendar->setSelectedDate(QDate(2026, 12, 14));
  calendar->setCurrentPage(2026, 12);
  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), QStringLiteral("十二月"));
  auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(days, nullptr);
  QStringList heading;
  for (int column = 0; column < days->model()->columnCount(); ++column)
    heading << days->model()->index(0, column).data().toString();
  EXPECT_EQ(heading.join(' '), QStringLiteral("周日 周一 周二 周三 周四 周五 周六")) << heading.join(' ').toStdString();
}

}  // namespace
}  // namespace velk::clientui
