// The nine bill editors as a table: one entry per kind of bill with everything that tells the
// editors apart (dialog id, caption, business and action types, labels, prompts, messages,
// column titles and row colours). The editor frame and its three families (stock-only,
// trade, allocation) read their differences from here and nowhere else.
//
//   family     dialog  class                      type  action of a row
//   stock      156     CSplitMergeBillDlg          3    chosen: entry 0 in (1), entry 1 out (2)
//   stock      161     CProfitLossBillDlg          4    chosen
//   stock      165     CConsignInBillDlg           5    chosen; party: the consignor
//   stock      176     CConsignOutBillDlg          6    chosen; party: the consignee
//   trade      131     CPurchaseReceiptBillDlg     the head's (1)  1
//   trade      175     CSalesDeliveryBillDlg       the head's (2)  2
//   trade      177     CConsignInToPurchaseDlg     7    3
//   trade      178     CConsignOutToSalesDlg       8    3
//   allocation 9 rows in pairs: out (2) from the out area, then in (1) to the in area
#pragma once

#include <array>

#include "clientnet/business_colors.h"
#include "platform/ui/colors.h"

namespace velk::bills {

enum class EditorFamily { kStock, kTrade, kAllocation };

// Action type 3: every row of a consigned-goods bill turned purchase or sale.
inline constexpr int ACT_TURNED = 3;

struct BillEditorKind {
  EditorFamily family;
  int dialogId;           // the dialog template's id (the allocation editor has none: 0)
  const char* className;  // the editor class, for messages about it
  const char* caption;
  int businessType;  // of every new row (0: the head's, as purchase and sales take it)
  int actionType;    // of every new row of a trade editor; 0: chosen per row
  const char* makerLabel;
  const char* partyLabel;   // nullptr: no party (split/merge, profit/loss, allocation)
  const char* partyPrompt;  // the party picker's popup title
  const char* listLabel;
  const char* groupCaption;                  // the row editors' group box
  const char* areaLabel;                     // the storage-area list ("出库库区：" in the allocation editor)
  std::array<const char*, 2> actionEntries;  // stock editors: entry 0 in, entry 1 out
  const char* firstColumnTitle;
  const char* inColumnTitle;   // stock and allocation editors: quantities moved in
  const char* outColumnTitle;  //   and out
  const char* goodsPrompt;     // the goods selection dialog's title
  const char* noAreaText;
  const char* noGoodsText;
  const char* noActionText;  // stock editors
  const char* zeroQuantityText;
  const char* noPartyText;
  const char* noRowsText;
  clientnet::RowShades rowColors;  // background by row index modulo 3
  // Trade editors.
  const char* totalLabel;
  const char* quantityLabel;
  const char* priceLabel;
  const char* moneyLabel;

  bool HasParty() const { return partyLabel != nullptr; }
  bool IsTrade() const { return family == EditorFamily::kTrade; }
};

extern const BillEditorKind kSplitMergeBill;
extern const BillEditorKind kProfitLossBill;
extern const BillEditorKind kConsignInBill;
extern const BillEditorKind kConsignOutBill;
extern const BillEditorKind kPurchaseReceiptBill;
extern const BillEditorKind kSalesDeliveryBill;
extern const BillEditorKind kConsignInToPurchaseBill;
extern const BillEditorKind kConsignOutToSalesBill;
extern const BillEditorKind kAllocBill;

// The editor of a business type (1 to 9); nullptr for any other.
const BillEditorKind* EditorKindOf(int businessType);

// Texts every editor shares.
inline constexpr const char* kNoAreaText = "请选择操作的库区";
inline constexpr const char* kZeroQuantityText = "数量不能为零！";
inline constexpr const char* kNoPersonText = "请指定本项业务的经办负责！";
inline constexpr const char* kPersonPrompt = "请选择业务负责";
inline constexpr const char* kExitQuestion = "有未保存的数据内容，退出后这些数据将不再存在，确认是否要退出编辑？";
// Asked in place of kExitQuestion while the editor holds a pending bill taken back for change:
// the take-back deleted it on the server, and its rows here (listed, or one in the row editors)
// are all that is left of it.
inline constexpr const char* kExitTakenBackQuestion =
    "这张单据取回修改时已经从服务器上删除，还没有重新保存。退出后这张单据将不再存在，确认是否要退出编辑？";
// Said by a double-click on the rows list while the row editors hold a row (one a double-click
// moved out of the list, or one typed): taking another would write over it, and a row moved out
// of the list is nowhere else.
inline constexpr const char* kRowInEditorsText =
    "编辑区中还有一行明细没有添加到列表中。请先按“添加明细”把它加回列表，或按“清空内容”放弃它，再双击要修改的行。";
// Asked under the lost answer's text after a save whose answer never came.
inline constexpr const char* kCheckListQuestion = "是否退出编辑，查看单据列表？";
// Shown over the list refilled with the user's own bills; the editor then opens again with
// the rows it held.
inline constexpr const char* kBackToEditorText =
    "单据列表已经按“我的制单”刷新，请查看刚才保存的单据是否在列表中。确定后回到编辑，单据行都还在。";
// Asked by the editor back from that look before its first save: the bill may be stored.
inline constexpr const char* kSaveAgainQuestion =
    "上次保存没有收到应答。刚才查看的单据列表中如果已经有这张单据，再次保存会多出一张同样的单据。是否重新保存？";
// Said by a save of the editor back from a look whose list holds its bill (a red-ink bill of
// its rows), in place of kSaveAgainQuestion: nothing is sent.
inline constexpr const char* kFoundSavedText = "刚才查看的单据列表中已经有这张红票：上次保存已经成功，不能再次保存。";
// Asked in place of kExitQuestion while that save is in doubt: the bill may be stored, and
// only the rows here go.
inline constexpr const char* kExitAfterLostSaveQuestion =
    "保存单据时没有收到应答，单据可能已经保存。退出后这里的数据内容不再保留，单据是否已经保存请查看单据列表。确认是否要退"
    "出编辑？";
// The same three for the rows of a bill taken back without an answer, which may still be
// listed: said by a save before the look (under kCheckListQuestion), shown over the list, and
// asked by the editor back from the look.
inline constexpr const char* kTakeBackInDoubtText =
    "取回单据时没有收到应答，单据可能仍在服务器上，请先查看单据列表再决定是否保存。";
inline constexpr const char* kBackToEditorAfterTakeBackText =
    "单据列表已经刷新，请查看刚才取回的单据是否仍在列表中。确定后回到编辑，单据行都还在。";
inline constexpr const char* kSaveAfterTakeBackQuestion =
    "取回单据时没有收到应答。刚才查看的单据列表中如果仍有这张单据，保存会多出一张同样的单据。是否保存？";
// Asked in place of kExitQuestion while the rows are those of such a take-back: the bill
// may still be on the server, and only the rows here go.
inline constexpr const char* kExitAfterTakeBackQuestion =
    "取回单据时没有收到应答，单据可能仍在服务器上，也可能已经删除。退出后这里的数据内容不再保留，单据是否还在请查看单据"
    "列表。确认是否要退出编辑？";
// Said before the failure of a read that left a drop-down list empty (marked unread).
inline constexpr const char* kAreasUnreadText = "未能读取库区列表：";
inline constexpr const char* kGoodsUnreadText = "未能读取商品列表：";
inline constexpr const char* kOneAreaSplitMergeText =
    "商品拆并只能在同一库区完成，如果需要多库区拆并，请先使用商品调拨功能进行商品库区调整！";
inline constexpr const char* kPaymentModes[] = {"暂不确定", "现金结款", "即时银行转帐", "预付帐款结算", "记帐"};

}  // namespace velk::bills
