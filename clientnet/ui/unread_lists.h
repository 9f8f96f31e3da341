// How a window shows a read of the server's data that failed (clientnet/query_read.h): the
// failure said once, captioned "提示" (net_result_box.h), and nothing of the read left on
// screen as if it were the books:
// - a dialog whose opening read failed does not open: after the box DoModal returns IDCANCEL
//   at once, the dialog never shown (a dialog of empty lists read as books that hold nothing);
// - a list that an open dialog or a page refills marks itself unread (CListCtrlEx::MarkUnread)
//   until its next refill, whether it was emptied or kept the rows it had;
// - a drop-down list whose entries are read from the server (a bill editor's storage areas and
//   goods models) is left empty and marked unread: kUnreadListText and the failure stand where
//   its choice would, in the unread list's colour, and in its tool tip, until MarkRead after a
//   read that filled it. Its box may name what was not read (SayIfUnread with `what`).
//
//   bool CBalanceSheetDlg::OnInitDialog() {
//     clientnet::QueryRead read;
//     FillBalanceSheet(read);           // marks its lists when the read fails
//     clientui::EndUnopened(this, read);
//     return true;
//   }
#pragma once

#include <initializer_list>

#include "clientnet/query_read.h"

class QComboBox;
class QString;
class QWidget;

namespace velk::ui {
class CDialog;
}

namespace velk::clientui {

class CListCtrlEx;

// Marks each list unread with the read's failure; true when the read failed (the lists are
// left alone otherwise).
bool MarkIfUnread(const clientnet::QueryRead& read, std::initializer_list<CListCtrlEx*> lists);
// The drop-down lists' marks; a null list is passed over.
void MarkUnread(QComboBox* list, const QString& why);
void MarkRead(QComboBox* list);
bool IsUnread(const QComboBox* list);
// Shows the read's failure (once for a network failure in a refresh round); true when it failed.
bool SayIfUnread(QWidget* parent, const clientnet::QueryRead& read);
// The same, the failure's text after `what`, which names what was not read
// ("未能读取库区列表："); SayUnread for a failure kept beyond its read.
bool SayIfUnread(QWidget* parent, const clientnet::QueryRead& read, const char* what);
void SayUnread(QWidget* parent, const clientnet::_NET_RESULT& failure, const char* what);
// For a dialog's OnInitDialog: the read's failure shown and the dialog ended with IDCANCEL;
// true when it failed.
bool EndUnopened(ui::CDialog* dialog, const clientnet::QueryRead& read);

}  // namespace velk::clientui
