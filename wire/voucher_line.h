// The wire form of a voucher, the body of request 50501 (voucher save).
//
// Body: the line count n as "%-d" in a 12-byte field, then n lines of 330 bytes, line i at
// body offset 12 + 330 * i. A line is _VOUCHERLINE_WIRE below: every field is zero-filled
// text, numbers "%-d", money "%-.2f", texts GBK cut to one byte less than their width so
// each field ends with a zero inside it. The reader takes exactly 12 + 330 * n bytes; a
// sender that leaves more room after the lines is read all the same.
//
// Only the members that travel are here; the client's own voucher-line record adds names
// and the voucher's stored state around them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/field.h"

namespace velk::wire {

#pragma pack(push, 1)
struct _VOUCHERLINE_WIRE {
  char TabId[4];          //   0: voucher sub-number, 1 upward
  char LineId[12];        //   4: line number within the sub-number
  char MakerId[12];       //  16: member id of the maker
  char BillId[16];        //  28: verified stock bill the line accounts for, or empty
  char ServiceDate[11];   //  44: business date "YYYY-MM-DD"
  char Descript[101];     //  55: summary of the voucher
  char LedgerId[5];       // 156: four-digit ledger code
  char SubId[12];         // 161: sub-account
  char MemberId[12];      // 173: enterprise member
  char BsRelationId[12];  // 185: business relation
  char InventoryId[12];   // 197: goods record
  char ActionType[4];     // 209: 1 debit, 2 credit
  char Amount[12];        // 213: quantity, a whole number
  char SumofMoney[14];    // 225: money "%-.2f"
  char Remark[61];        // 239: remark of the line
  char ReverseId[13];     // 300: voucher this voucher reverses (line 0 decides), or empty
  char Flag[4];           // 313: VFLAG_ bits
  char RecvItemId[13];    // 317: receivable memo item, or empty
};
#pragma pack(pop)
static_assert(sizeof(_VOUCHERLINE_WIRE) == 330);
static_assert(offsetof(_VOUCHERLINE_WIRE, Descript) == 55);
static_assert(offsetof(_VOUCHERLINE_WIRE, LedgerId) == 156);
static_assert(offsetof(_VOUCHERLINE_WIRE, SumofMoney) == 225);
static_assert(offsetof(_VOUCHERLINE_WIRE, ReverseId) == 300);
static_assert(offsetof(_VOUCHERLINE_WIRE, RecvItemId) == 317);

inline constexpr std::size_t kVoucherCountWidth = 12;
inline constexpr std::size_t kVoucherLineSize = sizeof(_VOUCHERLINE_WIRE);

constexpr std::size_t VoucherLineOffset(std::size_t i) { return kVoucherCountWidth + kVoucherLineSize * i; }
constexpr std::size_t VoucherBodySize(std::size_t lines) { return VoucherLineOffset(lines); }
static_assert(VoucherBodySize(1) == 342);

// One line as it travels, in the program's own types (texts UTF-8).
struct VoucherLineFields {
  int TabId = 0;
  int LineId = 0;
  int MakerId = 0;
  std::string BillId;
  std::string ServiceDate;
  std::string Descript;
  int LedgerId = 0;
  int SubId = 0;
  int MemberId = 0;
  int BsRelationId = 0;
  int InventoryId = 0;
  int ActionType = 0;
  int Amount = 0;
  double SumofMoney = 0;
  std::string Remark;
  std::string ReverseId;
  int Flag = 0;
  std::string RecvItemId;
};

// Writes one line into a 330-byte slot (cleared field by field first); false when a number
// or the money did not fit its field whole (it was cut: the line is not to be sent).
bool WriteVoucherLine(text::FieldWriter line, const VoucherLineFields& v);
// Reads one line from a 330-byte slot; a slot cut short reads its missing fields as empty.
VoucherLineFields ReadVoucherLine(const text::FieldReader& line);

// The whole body of request 50501 for these lines; nothing when a number or money of a line
// does not fit its field (a money of 14 characters or more: "99999999999.99" would travel
// as "99999999999.9", another amount).
std::optional<std::vector<char>> MakeVoucherBody(const std::vector<VoucherLineFields>& lines);
// Reads a body back. False (and no lines) when the count is not a number of lines that the
// body holds: negative, or more lines than its bytes carry.
bool ReadVoucherBody(const text::FieldReader& body, std::vector<VoucherLineFields>& lines);

}  // namespace velk::wire
