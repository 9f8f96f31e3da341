// Request number -> notice codes. 32101 verifies a bill into stock, which changes the bill
// lists and both verified-stock views, hence three codes in that order.
#include "server/core/notice_map.h"

#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

using namespace wire;

// Pairs a request number with a view of one of the constant code arrays below; the span points
// into static storage, so it stays valid for the whole run.
struct NoticeRow {
  int requestNo;
  std::span<const int> codes;
};

constexpr int kMembers[] = {NOTICE_MEMBERS};
constexpr int kEmplComm[] = {NOTICE_EMPLCOMM};
constexpr int kBsRl[] = {NOTICE_BSRL};
constexpr int kInvt[] = {NOTICE_INVT};
constexpr int kBills[] = {NOTICE_BILLS};
constexpr int kVerify[] = {NOTICE_BILLS, NOTICE_STOCK_VERIFIED, NOTICE_STOCK_VERIFIED_2};
constexpr int kSubAcc[] = {NOTICE_SUBACC};
constexpr int kSession[] = {NOTICE_SESSION};

// NoticesOf stops at the first row whose number matches, so a later row with the same request
// number would never be seen; give a request more codes by extending its array, as with kVerify.
constexpr NoticeRow kNoticeMap[] = {
    {REQ_MEMBER_CREATE, kMembers}, {REQ_MEMBER_RENAME, kMembers},  {REQ_MEMBER_MOVE, kMembers},
    {REQ_MEMBER_DELETE, kMembers}, {REQ_EMPL_COMM_ADD, kEmplComm}, {REQ_EMPL_COMM_DELETE, kEmplComm},
    {REQ_BSRL_CREATE, kBsRl},      {REQ_BSRL_SET_CHARGE, kBsRl},   {REQ_BSRL_DIR_CREATE, kBsRl},
    {REQ_BSRL_RENAME, kBsRl},      {REQ_BSRL_UPDATE, kBsRl},       {REQ_BSRL_MOVE, kBsRl},
    {REQ_BSRL_DELETE, kBsRl},      {REQ_INVT_CREATE, kInvt},       {REQ_INVT_DIR_CREATE, kInvt},
    {REQ_INVT_DIR_RENAME, kInvt},  {REQ_INVT_UPDATE, kInvt},       {REQ_INVT_MOVE, kInvt},
    {REQ_INVT_DELETE, kInvt},      {REQ_BILL_MAKE, kBills},        {REQ_BILL_DELETE, kBills},
    {REQ_BILL_VERIFY, kVerify},    {REQ_SUBACC_CREATE, kSubAcc},   {REQ_NEXT_FIN_DAY, kSession},
};

}  // namespace

// A linear scan over the rows in table order.
std::span<const int> NoticesOf(int requestNo) {
  for (const NoticeRow& row : kNoticeMap)
    if (row.requestNo == requestNo) return row.codes;
  // A request with no row gets an empty span, which a caller can iterate without a check.
  return {};
}

}  // namespace velk::server
