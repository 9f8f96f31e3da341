// Storing a row of a ledger dialog from its entry fields (request 50201), as "添加" does in the
// dialogs of the money, goods, fixed-asset and deferred-item ledgers.
//
// A list the dialog could not read is read first (ledger_rows.h): a row whose take-back or
// add is in doubt is then seen on it, or not, before anything is sent; a list that still
// cannot be read is said and nothing is sent. A refused add, or one that never went out, is
// said and the fields are kept. An add whose answer never came may have stored the row: the
// box asks the user to look before adding again, so the dialog's list is read again first,
// and shows the row when the server holds it; the fields are kept, and a second "添加" of the
// same key is refused by the server, so the row is never stored twice. When the list does not
// come either, one box says that the row may be stored or not (kRowAddUnknownText), the list
// is emptied and marked unread, and the row is in doubt: the next "添加" reads the list first,
// "退出" asks.
//
//   if (!AddRow(m_rows, row)) return;   // fields kept
#pragma once

#include "clientnet/opening_requests.h"

namespace velk::opening {

class LedgerRows;

inline constexpr const char* kRowAddUnknownText =
    "网络通讯错误：接受应答超时！现在也无法查询服务器：这一行初始数据可能已经添加（保存在服务器上），"
    "也可能没有添加。输入的内容仍在编辑区；列表没有读到，已经清空，按“添加”时先重新读取列表，"
    "已经保存的数据不会重复添加。";

// True when the server stored the row and said so.
bool AddRow(LedgerRows& rows, const clientnet::_OPENING_ROW& row);

}  // namespace velk::opening
