// The bill and stock-bill family on the wire: request bodies and answer records of 31101 to
// 31182 (bills not yet verified), 32101 (verification into stock), 32141 to 32181 (verified
// stock bills) and 32183 to 32185 (stock and consignment summaries).
//
// Every record is a zero-filled buffer of text fields at fixed offsets: numbers "%-d", money
// "%-.2f", dates "YYYY-MM-DD", times "YYYY-MM-DD hh:mm:ss", texts GBK cut to one byte less
// than their width so each field ends with a zero inside it. A number is read the way atoi
// reads it (a field without digits is 0).
//
//   31101      _BILLMAKE_HEADER (157), then n _BILLMAKE_ROW (131) from offset 157
//   31121      count (12), then n row ids of 15 bytes (14 digits and a zero) from offset 12
//   31131      _BILLIMPORT_HEADER (41), then n _BILLIMPORT_ROW (24) from offset 41
//   31141-61   _BILLLIST_QUERY (28)               answer: n _BILLLIST_ROW (636)
//   31181      _BILLPENDING_QUERY (16)            answer: the pending row count (12)
//   31182      as 31121                           answer: n _BILLLIST_ROW (636)
//   32101      _BILLVERIFY_HEADER (24), then n row ids of 15 bytes from offset 24
//   32141-64   _STOCKBILLLIST_QUERY (62)          answer: _STOCKBILLLIST_PREFIX (24), then
//                                                 n _STOCKBILLLIST_ROW (728)
//   32181      _STOCKBILLDETAIL_QUERY (4)         answer: n records of the first 708 bytes
//                                                 of _STOCKBILLLIST_ROW
//   32183      _STOCKSUMMARY_QUERY (50)           answer: n _STOCKSUMMARY_ITEM (269)
//   32184/85   _CONSIGNSUMMARY_QUERY (66)         answer: n _CONSIGNSUMMARY_ITEM (236)
//
// Row ids: a bill is numbered with 11 digits (yymmdd and a counter of the day) and its rows
// with 14 (the number and a three-digit row number from 001); a verified stock bill with 12
// digits (yyyymm and a counter of the month) and its rows with 15, whose first four digits
// are the year of verification.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/field.h"
#include "wire/record_field.h"

namespace velk::wire {

#pragma pack(push, 1)

struct _BILLMAKE_HEADER {  // head of the 31101 body, taken from the bill's first row
  char Count[12];          //   0: number of rows n
  char OpId[12];           //  12: member who handles the business
  char MakerId[12];        //  24: member who made the bill (the server uses the signed-in one)
  char BusinessType[4];    //  36: BT_ constant
  char BsRlId[12];         //  40: business relation, 0 for none
  char PaymentMode[4];     //  52: PAY_ constant
  char Descript[101];      //  56: summary of the bill
};

struct _BILLMAKE_ROW {  // one row of the 31101 body
  char ActionType[4];   //   0: ACT_IN or ACT_OUT
  char SubId[12];       //   4: storage area (sub-account of ledger 1405)
  char InvtId[12];      //  16: goods
  char Remark[61];      //  28
  char Amount[12];      //  89: quantity, negative in a red-ink row
  char SumofMoney[14];  // 101: money as text
  char ReverseId[16];   // 115: verified row that a red-ink row reverses, or empty
};

struct _BILLID_LIST_HEAD {  // head of the 31121 and 31182 bodies
  char Count[12];
};

struct _BILLID_ITEM {  // one row id in 31121, 31182 and 32101
  char BillId[15];
};

struct _BILLVERIFY_HEADER {  // head of the 32101 body
  char Count[12];
  char VerifyId[12];  // the verifying keeper (the server uses the signed-in member)
};

struct _BILLIMPORT_HEADER {  // head of the 31131 body
  char Count[12];
  char Year[5];  // year of the verified bill being reversed
  char OpId[12];
  char BsRlId[12];
};

struct _BILLIMPORT_ROW {
  char SubId[12];
  char InvtId[12];
};

struct _BILLLIST_QUERY {  // 31141 to 31161
  char MakerId[12];       // 0: all makers
  char BusinessType[4];   // 1 lists 1 and 7, 2 lists 2 and 8
  char SubId[12];         // 0: all storage areas
};

struct _BILLPENDING_QUERY {  // 31181
  char BusinessType[4];
  char SubId[12];
};

struct _BILLPENDING_ANSWER {
  char Count[12];  // pending rows (not bills)
};

struct _BILLLIST_ROW {  // answer record of 31141 to 31161 and 31182
  char BillId[15];
  char OpStyle[4];
  char OpId[12];
  char OpName[51];
  char MakerStyle[4];
  char MakerId[12];
  char MakerName[51];
  char MakeTime[20];
  char BusinessType[4];
  char BsRlId[12];
  char BsRlName[51];
  char PaymentMode[4];
  char Descript[101];
  char ActionType[4];
  char SubId[12];
  char AccountName[51];  // storage area name
  char InvtId[12];
  char InvtName[51];
  char InvtModel[51];
  char InvtUnit[11];
  char Remark[61];
  char Amount[12];
  char SumofMoney[14];
  char ReverseId[16];
};

struct _STOCKBILLLIST_QUERY {  // 32141 to 32164
  char FromDate[11];
  char ToDate[11];
  char BusinessType[4];  // 0: all types
  char SubId[12];        // 0: all storage areas
  char MakerId[12];      // 0: all makers
  char Page[12];         // from 1
};

struct _STOCKBILLLIST_PREFIX {
  char Page[12];   // the page served
  char Pages[12];  // number of pages
};

struct _STOCKBILLLIST_ROW {  // answer record of 32141 to 32164; 32181 sends the first 708 bytes
  char BillId[16];
  char VerifyTime[20];
  char VerifyStyle[4];
  char VerifyId[12];
  char VerifyName[51];
  char OpStyle[4];
  char OpId[12];
  char OpName[51];
  char MakerStyle[4];
  char MakerId[12];
  char MakerName[51];
  char MakeTime[20];
  char BusinessType[4];
  char BsRlId[12];
  char BsRlName[51];
  char PaymentMode[4];
  char Descript[101];
  char ActionType[4];
  char SubId[12];
  char AccountName[51];
  char InvtId[12];
  char InvtName[51];
  char InvtModel[51];
  char InvtUnit[11];
  char Remark[61];
  char Amount[12];
  char SumofMoney[14];
  char IsReversed[4];
  char ReverseId[16];
};

struct _STOCKBILLDETAIL_QUERY {  // 32181
  char BusinessType[4];
};

struct _STOCKSUMMARY_QUERY {  // 32183
  char FromDate[11];
  char ToDate[11];
  char SubId[12];        // 0: all storage areas
  char InventoryId[12];  // a goods record or a goods directory
  char InvtStyle[4];     // Style of that id
};

struct _CONSIGNSUMMARY_QUERY {  // 32184 and 32185
  char FromDate[11];
  char ToDate[11];
  char BsRelationId[12];  // a relation, a relation directory, or a member in charge
  char SubId[12];
  char InventoryId[12];
  char BsRlStyle[4];  // Style of the relation id, or STYLE_CHARGE_PERSON
  char InvtStyle[4];
};

struct _STOCKSUMMARY_ITEM {  // answer record of 32183
  char InventoryId[12];
  char InventoryName[51];
  char Model[51];
  char Unit[11];
  char SOpen[12];
  char SPurchase[12];
  char SSell[12];
  char SMerge[12];
  char SSplit[12];
  char SGain[12];
  char SLost[12];
  char SConsignmentOut[12];
  char SConsignmentIn[12];
  char SAllocIn[12];
  char SAllocOut[12];
  char SClose[12];
};

// Answer record of 32184 (goods held for consignors: the In columns) and 32185 (goods at
// consignees: the Out columns, opening and closing as positive quantities).
struct _CONSIGNSUMMARY_ITEM {
  char BsRelationId[12];
  char BsRelationName[51];
  char InventoryId[12];
  char InventoryName[51];
  char Model[51];
  char Unit[11];
  char SOpen[12];
  char SDebit[12];
  char SCredit[12];
  char SClose[12];
};

#pragma pack(pop)

static_assert(sizeof(_BILLMAKE_HEADER) == 157);
static_assert(offsetof(_BILLMAKE_HEADER, Descript) == 56);
static_assert(sizeof(_BILLMAKE_ROW) == 131);
static_assert(offsetof(_BILLMAKE_ROW, Amount) == 89);
static_assert(offsetof(_BILLMAKE_ROW, ReverseId) == 115);
static_assert(sizeof(_BILLID_LIST_HEAD) == 12 && sizeof(_BILLID_ITEM) == 15);
static_assert(sizeof(_BILLVERIFY_HEADER) == 24);
static_assert(sizeof(_BILLIMPORT_HEADER) == 41 && sizeof(_BILLIMPORT_ROW) == 24);
static_assert(sizeof(_BILLLIST_QUERY) == 28 && sizeof(_BILLPENDING_QUERY) == 16);
static_assert(sizeof(_BILLLIST_ROW) == 636);
static_assert(offsetof(_BILLLIST_ROW, MakeTime) == 149);
static_assert(offsetof(_BILLLIST_ROW, Descript) == 240);
static_assert(offsetof(_BILLLIST_ROW, InvtUnit) == 522);
static_assert(offsetof(_BILLLIST_ROW, ReverseId) == 620);
static_assert(sizeof(_STOCKBILLLIST_QUERY) == 62 && sizeof(_STOCKBILLLIST_PREFIX) == 24);
static_assert(sizeof(_STOCKBILLLIST_ROW) == 728);
static_assert(offsetof(_STOCKBILLLIST_ROW, MakeTime) == 237);
static_assert(offsetof(_STOCKBILLLIST_ROW, Descript) == 328);
static_assert(offsetof(_STOCKBILLLIST_ROW, InvtUnit) == 610);
static_assert(offsetof(_STOCKBILLLIST_ROW, IsReversed) == 708);
static_assert(sizeof(_STOCKSUMMARY_QUERY) == 50 && sizeof(_CONSIGNSUMMARY_QUERY) == 66);
static_assert(offsetof(_CONSIGNSUMMARY_QUERY, BsRlStyle) == 58);
static_assert(sizeof(_STOCKSUMMARY_ITEM) == 269);
static_assert(offsetof(_STOCKSUMMARY_ITEM, SOpen) == 125);
static_assert(sizeof(_CONSIGNSUMMARY_ITEM) == 236);
static_assert(offsetof(_CONSIGNSUMMARY_ITEM, SOpen) == 188);

// 32181 answers each verified row without its last two fields (IsReversed, ReverseId).
inline constexpr std::size_t kStockBillDetailRowSize = offsetof(_STOCKBILLLIST_ROW, IsReversed);
static_assert(kStockBillDetailRowSize == 708);

inline constexpr int kMaxBillRows = 999;  // rows of one bill: row numbers 001 to 999
inline constexpr std::size_t kBillRowIdLength = 14;
inline constexpr std::size_t kStockBillRowIdLength = 15;
inline constexpr int kStockBillPageRows = 200;  // rows per page of 32141 to 32164

// ---- Bodies as the clients write them ----

// The head of a bill as 31101 sends it (texts UTF-8 here).
struct BillMakeHead {
  int OpId = 0;
  int MakerId = 0;
  int BusinessType = 0;
  int BsRlId = 0;
  int PaymentMode = 0;
  std::string Descript;
};

struct BillMakeRow {
  int ActionType = 0;
  int SubId = 0;
  int InvtId = 0;
  std::string Remark;
  int Amount = 0;
  std::string SumofMoney;  // "%-.2f" text, as the bill client holds it
  std::string ReverseId;
};

// The 31101 body; nothing when a row's money text is longer than its field holds (13
// characters), since a cut money is another amount.
std::optional<std::vector<char>> MakeBillMakeBody(const BillMakeHead& head, const std::vector<BillMakeRow>& rows);
// Where row i of a 31101 body starts.
constexpr std::size_t BillMakeRowOffset(std::size_t i) { return sizeof(_BILLMAKE_HEADER) + sizeof(_BILLMAKE_ROW) * i; }

// 31121 and 31182: the count and the row ids.
std::vector<char> MakeBillIdListBody(const std::vector<std::string>& ids);
// 32101: the count, the verifier and the row ids.
std::vector<char> MakeBillVerifyBody(int verifyId, const std::vector<std::string>& ids);

// 31131: the year of the verified bill, its handler and relation, and per row the storage
// area and goods.
struct BillImportRow {
  int SubId = 0;
  int InvtId = 0;
};
std::vector<char> MakeBillImportBody(const std::string& year, int opId, int bsRlId,
                                     const std::vector<BillImportRow>& rows);
constexpr std::size_t BillImportRowOffset(std::size_t i) {
  return sizeof(_BILLIMPORT_HEADER) + sizeof(_BILLIMPORT_ROW) * i;
}

}  // namespace velk::wire
