// CInvtBillPage: the bill client's verified-bill page ("已核单据"), the shared page
// (billcommon/verified_bill_page.h) on the program context and Tessaro(): every storage area,
// "ActivePage" 9 in [Tessaro], the maker icons 141, 142 and 149, a change of the maker scope
// only shows or hides the maker controls. On top of it, red-ink bills.
//
// The context menu "制作红票": a right click selects the row under the pointer; "整单红票"
// (32776) reverses that row's bill as far as it is shown on the page, "单行红票" (32775,
// greyed for split/merge and allocation rows) the row alone. The reversal rows
// (billcommon/verified_bill_rows.h) go to the server with 31131, which brings a closed year's
// records over, then into the read-only editor of the bill's type, whose save makes the
// pending red-ink bill (the editors send 31101) and closes it; the page then says that the bill
// waits for verification, and on which pending page it is listed meanwhile (kRedInkSavedText). A notice that comes
// while the menu is open queries the page again: the command then acts on the row clicked wherever the new list has it,
// and does nothing when it is no longer listed.
//
// Before a red-ink bill is made the page looks whether its verified rows are reversed already
// and then among the pending bills of its type for one that reverses the same rows
// (red_ink_check.h): a row is reversed once, and a red-ink bill whose save got no answer may be
// stored there, which the warehouse could verify only once. A row reversed is said in the
// verification's words (kRedInkReversedText), and no editor opens; the server refuses the save
// in the same words when the reversal was verified while the editor was open. A pending one
// found, it says where and whose, and no editor opens (kRedInkPendingText): the server refuses
// a second red-ink bill of a row while the first waits, in the same words; when a look
// gets no answer it says both possibilities (kRedInkUnknownText) and opens no editor. A save of
// the red-ink editor whose answer was lost offers the bill list, as every editor does: the look
// shows the pending page of the bill's type under "我的制单", where the red-ink bill is listed
// when it was stored, and the editor comes back over it with its rows
// (bills/editors/bill_editor_factory.h); a look that lists it leaves the editor sure the bill
// is stored, and its save says so instead of saving it again.
#pragma once

#include <vector>

#include "billcommon/verified_bill_page.h"
#include "clientnet/bill_requests.h"

class QPoint;

namespace velk::bills {

inline constexpr int ID_RED_INK_WHOLE_BILL = 32776;  // "整单红票"
inline constexpr int ID_RED_INK_SINGLE_ROW = 32775;  // "单行红票"
inline constexpr const char* kRedInkMenuText = "制作红票";
// A row a pending red-ink bill reverses already, which the server refuses to reverse again
// (in these words, -3110110). %1: the pending red-ink bill's number, %2: its maker.
inline constexpr const char* kRedInkPendingText =
    "这张单据已有红票保存在待审核单据中（单据临时编号：%1，制单：%2），等待库存审核，同一单据行不能再制作第二张红票！";
// A verified row reversed by a verified red-ink bill already (the server's words for a second
// reversal, at the save and at the verification).
inline constexpr const char* kRedInkReversedText = "原单据已经被冲销过，不能多次冲销！";
// Said once the red-ink bill is saved, the editor closed: this page lists it only once it is
// verified. %1: the tab of the pending page that lists it meanwhile.
inline constexpr const char* kRedInkSavedText =
    "红票已经保存，等待库存审核：审核前列在“%1”页的单据中，审核后列入已核单据。";
// After the failure of a look at the verified or the pending bills.
inline constexpr const char* kRedInkUnknownText =
    "无法确认这张单据是否已有红票：红票可能已经保存在待审核单据中，也可能没有保存。请等服务器恢复应答后再制作红票。";

class CPendingBillPage;

class CInvtBillPage : public billcommon::CVerifiedBillPage {
  Q_OBJECT

 public:
  explicit CInvtBillPage(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void OnContextMenu(const QPoint& at);
  void MakeRedInk(int row, bool wholeBill);
  // Whether a red-ink bill of the verified rows may be made: none is reversed and no red-ink
  // bill of them waits, or the user, told of the one waiting, wants another. Said when not, or
  // when it cannot be told.
  bool MayMakeRedInk(const std::vector<clientnet::_SAS_STOCKBILLREC>& reversed);
  // The sheet's pending page that lists bills of the type; nullptr when the sheet has none.
  CPendingBillPage* PendingPageOf(int businessType) const;
};

}  // namespace velk::bills
