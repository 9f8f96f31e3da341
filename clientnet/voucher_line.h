// The voucher line of the finance client and the voucher save request 50501.
//
// A voucher is an ordered array of _VOUCHERLINE. The voucher dialogs build the lines (most of
// them with MakeVoucherLine), the make-voucher dialog posts the whole array with
// RequestVoucherSave, and the voucher query (request 50542) fills the same record from a
// posted voucher. Of the 32 members, those marked "sent" travel in a 50501 line (the
// 330-byte wire form of wire/voucher_line.h); the others are names and stored state that
// the client shows.
//
// Dialogs build lines by name, with designated initialisers (members in the record's
// order; those left out are empty or 0), usually from a line that holds what all lines of
// the voucher share:
//
//   const _VOUCHERLINE common{.TabId = 1, .MakerId = para.MemberId, .MakerStyle = para.MemberStyle,
//                             .MakerName = user, .ServiceDate = g_strFinDate, .Descript = summary};
//   _VOUCHERLINE debit = common;
//   debit.LineId = 1; debit.LedgerId = wire::LEDGER_STOCK; debit.ActionType = wire::ACTION_DEBIT; ...
//
// MakeVoucherLine (28 values in a row) is kept for the callers that are written against it;
// new code names its members instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "wire/codes.h"

namespace velk::clientnet {

// Bits of _VOUCHERLINE::Flag, as the server's posting reads them (defined in wire/codes.h).
using wire::VFLAG_ASSET;
using wire::VFLAG_BILL;
using wire::VFLAG_DEFERRED;
using wire::VFLAG_RECV;

struct _VOUCHERLINE {
  std::string VoucherId;   // "%4d%02d%06d"; empty while made, the server allocates it
  std::uint8_t TabId = 0;  // sent: voucher sub-number, 1 upward
  int LineId = 0;          // sent: line number within the sub-number
  std::string KeepTime;    // when the voucher was stored; empty while made
  std::string AccDate;     // accounting date; empty while made
  int MakerId = 0;         // sent
  std::uint8_t MakerStyle = 0;
  std::string MakerName;
  std::string ServiceDate;  // sent: business date "%4d-%02d-%02d"
  std::string BillId;       // sent: the bill the line accounts for, or empty
  std::string Descript;     // sent: summary of the voucher
  int LedgerId = 0;         // sent: four-digit ledger code
  std::string LedgerName;
  int SubId = 0;  // sent
  std::string SubName;
  int MemberId = 0;  // sent
  std::string MemberName;
  std::uint8_t MemberStyle = 0;
  int BsRelationId = 0;  // sent
  std::string BsRelationName;
  int InventoryId = 0;  // sent
  std::string InventoryName;
  std::string InventoryModel;
  std::string InventoryUnit;
  int ActionType = 0;           // sent: 1 debit, 2 credit
  int Amount = 0;               // sent: quantity, a whole number
  double SumofMoney = 0;        // sent: money
  std::string Remark;           // sent
  std::uint8_t IsReversed = 0;  // 1 once the voucher has been reversed
  std::string ReverseId;        // sent: the voucher this line reverses, or empty
  std::uint8_t Flag = 0;        // sent: VFLAG_ bits
  std::string RecvItemId;       // sent: the receivable memo item, or empty

  bool operator==(const _VOUCHERLINE&) const = default;
};

// A line as the voucher dialogs make it: VoucherId, KeepTime and AccDate empty, IsReversed 0.
_VOUCHERLINE MakeVoucherLine(std::uint8_t TabId, int LineId, int MakerId, std::uint8_t makerStyle,
                             std::string makerName, std::string ServiceDate, std::string BillId, std::string Descript,
                             int LedgerId, std::string ledgerName, int SubId, std::string subName, int MemberId,
                             std::string memberName, std::uint8_t memberStyle, int BsRelationId,
                             std::string relationName, int InventoryId, std::string goodsName, std::string goodsModel,
                             std::string goodsUnit, int ActionType, int Amount, double SumofMoney, std::string Remark,
                             std::string ReverseId, std::uint8_t Flag, std::string RecvItemId);

// Request 50501: stores and posts the lines as one voucher (empty data-set code); the answer
// is a status only. The server rolls the whole voucher back on any failure. A line whose
// money does not fit its field (14 characters or more) is never cut: the request is refused
// before connecting, status -1 and kMoneyOutOfRangeText.
_NET_RESULT RequestVoucherSave(_NETSERVICE_PARA para, const std::vector<_VOUCHERLINE>* lines);

}  // namespace velk::clientnet
