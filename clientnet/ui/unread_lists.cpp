// See unread_lists.h.
#include "clientnet/ui/unread_lists.h"

#include <QString>

#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog.h"

namespace velk::clientui {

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

bool EndUnopened(ui::CDialog* dialog, const clientnet::QueryRead& read) {
  if (!SayIfUnread(dialog, read)) return false;
  dialog->EndDialog(ui::IDCANCEL);
  return true;
}

}  // namespace velk::clientui
