// Taking a stored row of a ledger dialog back into its editor: the row is deleted on the
// server (request 50221, its five ids) and its values go into the entry fields, from where
// "添加" stores it again. The dialogs of the money, goods, fixed-asset and deferred-item
// ledgers share it.
//
// A refused delete, or one that never went out, leaves the row stored: the failure is said
// and the editor is left as it was. A delete whose answer never came may have been carried
// out, and the dialog's list would then show a row the server no longer holds while the
// editor stays empty: the ledger is listed again (50241) to find out. Gone, the row is taken
// back as if answered; still listed, that is said (kRowNotTakenBackText) and it stays where it
// is. When the list does not come either, the row goes into the editor all the same, and the
// box says that it may be deleted or still stored (kRowTakeBackUnknownText): the server
// refuses a second row of a key, so "添加" can never store it twice, while dropping it could
// lose a figure the user no longer sees anywhere. The list, not read, is emptied and marked,
// the row is in doubt (ledger_rows.h): "添加" reads the list first, "退出" asks.
//
//   if (TakeBackRow(m_rows, key, [&] { ...row into the fields... }) == TakeBack::kTaken) m_rows.Fill();
#pragma once

#include <functional>

#include "clientnet/opening_requests.h"

namespace velk::opening {

class LedgerRows;

inline constexpr const char* kRowNotTakenBackText =
    "网络通讯错误：接受应答超时！这一行初始数据没有取回，仍保存在服务器上，请核实！";
inline constexpr const char* kRowTakeBackUnknownText =
    "网络通讯错误：接受应答超时！现在也无法查询服务器：这一行初始数据可能已经取回（从服务器上删除），"
    "也可能仍保存在服务器上。它的内容已放入编辑区；列表没有读到，已经清空，按“添加”时先重新读取列表，"
    "仍保存着的数据不会重复添加。";

enum class TakeBack {
  kTaken,    // gone from the server: into the editor; the caller fills the list again
  kInDoubt,  // unknown, said: into the editor; the list, which could not be read, emptied
  kKept,     // still stored, said: nothing changes
};

// `key`: the ledger and the four ids the delete carries (the others 0); `intoEditor` puts the
// row's values into the entry fields (kTaken, kInDoubt), before any box says why.
TakeBack TakeBackRow(LedgerRows& rows, const clientnet::_OPENING_ROW& key, const std::function<void()>& intoEditor);

}  // namespace velk::opening
