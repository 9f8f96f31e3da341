// The posting engine: the one place where a voucher line is booked. Every line of a saved
// voucher (50501) and of the vouchers the month-end makes by itself passes through
// PostVoucherLines, one line per call, inside the request's transaction (it neither begins
// nor commits one). For one line it keeps, in this order:
//
//   1. the stock-bill queue AccInvtBills, when the line names a stock bill (BillId):
//      VFLAG_BILL clear books the bill (it leaves the queue; it must be waiting there);
//      VFLAG_BILL set gives it back (a reversal): it returns to the queue from InvtBills
//      (the archive of the bill's year when that year is closed), unless a stock bill that
//      reverses it, or that it reverses, is waiting, in which case the two cancel out
//   2. the deferred-item register DeferredExp (VFLAG_DEFERRED), by SubId and MemberId
//   3. the fixed-asset register FixedAssets (VFLAG_ASSET), by SubId and MemberId
//   4. the receivable memo items Receivables (VFLAG_RECV), by RecvItemId; a line without
//      one opens a new item (id kind 9), whose id is written back into the line
//   5. the journal Vouchers
//   6. the day's row of the line's key in FinancialSheet (financial_sheet.h)
//   7. for goods in stock (1405) the moving-average cost of the goods over all storage
//      areas, when their total quantity is not 0 (made for goods that have no row yet)
//
// Registers move by the line with the sign of its side: + for a debit (1), - for a credit
// (2); on a receivable item of ledger 1122 a debit adds, on every other ledger a credit
// adds. A line of another action type is booked as a credit in FinancialSheet and changes
// no register row, nor makes one. A register row whose quantity and money both reach zero
// is deleted; a new receivable item of zero quantity and money is not written.
// Money is handled in whole cents and stored rounded to cents.
//
// Lookups go by index (the key's IdString, the bill number, the register keys), so the cost
// of a line does not grow with the vouchers already posted.
#pragma once

#include <string>

#include "platform/clock/clock.h"
#include "platform/store/database.h"

namespace velk::server {

// One voucher line as the engine books it (one value per column of Vouchers).
struct PostingLine {
  std::string AccDate;    // financial date of the posting "YYYY-MM-DD"
  std::string VoucherId;  // "%4d%02d%06d", shared by the voucher's lines
  int TabId = 0;
  int LineId = 0;
  int MakerId = 0;
  std::string BillId;       // verified stock bill row, or empty (blanks around it ignored)
  std::string ServiceDate;  // business date
  std::string Descript;
  int LedgerId = 0;
  int SubId = 0;
  int MemberId = 0;
  int BsRelationId = 0;
  int InventoryId = 0;
  int ActionType = 0;  // 1 debit, anything else credit
  int Amount = 0;      // quantity
  double SumofMoney = 0;
  std::string Remark;
  std::string ReverseId;   // the voucher this voucher reverses, or empty
  int Flag = 0;            // VFLAG_ bits (low byte)
  std::string RecvItemId;  // in/out: a new memo item's id is written here
};

// The engine's refusals.
inline constexpr const char* MSG_BILL_NOT_WAITING = "相关库存单据已经不存在，可能已经被冲正或记帐！";
inline constexpr const char* MSG_BILL_ALREADY_WAITING = "相关库存单据不能被多次恢复到未记帐的状态！";
inline constexpr const char* MSG_BILL_NOT_RESTORED = "提取相关库存单据失败！";
inline constexpr const char* MSG_NO_RECVITEM_ID = "分配应收备忘条目编号失败！";

// The refusal of whoever numbers a voucher before posting it (the voucher save and the
// month-end) when the month has no voucher number left.
inline constexpr const char* MSG_NO_VOUCHER_NUMBER = "分配凭证号失败！";

// Books one line. 1 when booked; 0 when refused, with the message set (what the line wrote
// before the refusal stays in the open transaction: the caller rolls back). `now` is the
// request's time, written as KeepTime. A database error throws store::DbError.
int PostVoucherLines(store::Database& db, const clock::DateTime& now, PostingLine& line, std::string& message);

}  // namespace velk::server
