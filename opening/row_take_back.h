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
// is; when the list fails too the row goes into the editor all the same, with a word
// (kRowTakeBackUnknownText): the server refuses a second row of a key, so "添加" can never store
// it twice, while dropping it could lose a figure the user no longer sees anywhere.
//
//   switch (TakeBackRow(this, key)) { ... }
#pragma once

#include "clientnet/opening_requests.h"

class QWidget;

namespace velk::opening {

inline constexpr const char* kRowNotTakenBackText =
    "网络通讯错误：接受应答超时！这一行初始数据没有取回，仍保存在服务器上，请核实！";
inline constexpr const char* kRowTakeBackUnknownText =
    "网络通讯错误：接受应答超时！无法确认这一行初始数据是否已经取回，已将其内容放入编辑区。"
    "请先查看列表：仍在列表中的数据不必重新添加。";

enum class TakeBack {
  kTaken,    // gone from the server: into the editor, and the list filled again
  kInDoubt,  // unknown, said: into the editor; the list, which could not be read, stays
  kKept,     // still stored, said: nothing changes
};

// `key`: the ledger and the four ids the delete carries (the others 0).
TakeBack TakeBackRow(QWidget* parent, const clientnet::_OPENING_ROW& key);

}  // namespace velk::opening
