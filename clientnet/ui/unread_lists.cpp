// See unread_lists.h.
#include "clientnet/ui/unread_lists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QVariant>

#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_color.h"

namespace velk::clientui {
namespace {

// The mark's text, kept on the list itself: the list may outlive the window's own state.
constexpr const char* kUnreadProperty = "velkUnreadText";

// Where a drop-down list shows text while nothing is chosen: its edit field's placeholder when
// typing is allowed, its own otherwise.
void ShowInPlaceOfTheChoice(QComboBox* list, const QString& text) {
  if (QLineEdit* edit = list->lineEdit()) {
    edit->setPlaceholderText(text);
  } else {
    list->setPlaceholderText(text);
  }
}

}  // namespace

void MarkUnread(QComboBox* list, const QString& why) {
  if (list == nullptr) return;
  const QString text = QString::fromUtf8(kUnreadListText) + why;
  list->setProperty(kUnreadProperty, text);
  QPalette palette = list->palette();
  palette.setColor(QPalette::PlaceholderText, ui::ToQColor(kUnreadTextColor));
  list->setPalette(palette);
  if (QLineEdit* edit = list->lineEdit()) edit->setPalette(palette);
  ShowInPlaceOfTheChoice(list, text);
  list->setToolTip(text);
}

void MarkRead(QComboBox* list) {
  if (list == nullptr || !IsUnread(list)) return;
  list->setProperty(kUnreadProperty, QVariant());
  ShowInPlaceOfTheChoice(list, QString());
  list->setToolTip(QString());
}

bool IsUnread(const QComboBox* list) { return list != nullptr && list->property(kUnreadProperty).isValid(); }

bool MarkIfUnread(const clientnet::QueryRead& read, std::initializer_list<CListCtrlEx*> lists) {
  if (read.ok()) return false;
  const QString why = QString::fromStdString(read.failure()->message);
  for (CListCtrlEx* list : lists) list->MarkUnread(why);
  return true;
}

bool SayIfUnread(QWidget* parent, const clientnet::QueryRead& read) {
  if (read.ok()) return false;
  ShowIfFailed(parent, *read.failure());
  return true;
}

bool SayIfUnread(QWidget* parent, const clientnet::QueryRead& read, const char* what) {
  if (read.ok()) return false;
  SayUnread(parent, *read.failure(), what);
  return true;
}

void SayUnread(QWidget* parent, const clientnet::_NET_RESULT& failure, const char* what) {
  clientnet::_NET_RESULT said = failure;
  said.message = what + said.message;
  ShowIfFailed(parent, said);
}

bool EndUnopened(ui::CDialog* dialog, const clientnet::QueryRead& read) {
  if (!SayIfUnread(dialog, read)) return false;
  dialog->EndDialog(ui::IDCANCEL);
  return true;
}

}  // namespace velk::clientui
