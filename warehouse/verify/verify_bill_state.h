// The rows of an open verification dialog and what its loads and its confirmation do with
// them, without widgets.
//
// The dialog keeps the rows it was opened with and fetches their ids again on every load
// (31182), so a bill the server no longer holds whole is seen as it is now:
//   a load with rows     shows them; they are what a confirmation verifies
//   a load with no rows  the bill is gone, deleted or verified (by another keeper, or by
//                        a confirmation of this dialog whose answer was lost): nothing is
//                        held and the dialog shows nothing, header and total included
//   a failed load        shows its message and changes nothing; the next notice or
//                        confirmation loads again (the dialog does not open when its
//                        first load fails, and marks the rows it keeps unread otherwise)
// The rows held are always the rows on screen.
// A confirmation, in order: loads again when the last load failed (and stops when that
// fails too); refuses when nothing is held (nothing sent; the dialog says whether the bill
// was verified or deleted, verified_rows.h); when that load brought other rows than were on
// screen (the bill changed meanwhile), shows them and asks for another confirmation
// ("单据已经发生变化，请核实！", nothing sent); else sends the held rows' ids (32101).
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::warehouse {

inline constexpr const char* kBillDeletedText = "单据已经被删除，无法审核！";
inline constexpr const char* kBillVerifiedText = "单据已经审核，无需再次审核！";
inline constexpr const char* kBillChangedText = "单据已经发生变化，请核实！";
// 32101's refusal of rows that are not all pending as sent (kBillChangedText).
inline constexpr int kBillChangedStatus = wire::HandlerFailure(wire::REQ_BILL_VERIFY, 2);
// A verification whose answer never came: the server may have verified the bill.
inline constexpr const char* kVerifyAnswerLostText =
    "网络通讯错误：接受应答超时！单据可能已经审核，请先查看再决定是否重新审核。";

class VerifyBillState {
 public:
  enum class Loaded { kShown, kGone, kFailed };
  enum class Confirm { kLoadFirst, kRefuseGone, kAskAgain, kSend };

  explicit VerifyBillState(const std::vector<clientnet::_SAS_BILLROWREC>& opened);

  // The ids every load asks for: those the dialog was opened with. None: nothing to load.
  const std::vector<std::string>& OpenedIds() const { return m_openedIds; }
  // The rows it was opened with (the page's copies): what a bill gone is looked for as.
  const std::vector<clientnet::_SAS_BILLROWREC>& OpenedRows() const { return m_opened; }
  // Takes a load's outcome: its status and the rows that came.
  Loaded TakeLoad(int status, std::vector<clientnet::_SAS_BILLROWREC> rows);
  const std::vector<clientnet::_SAS_BILLROWREC>& Rows() const { return m_rows; }

  Confirm NextConfirmStep() const;
  // The step after a confirmation's own load, given the rows that were on screen before it.
  Confirm ConfirmStepAfterLoad(const std::vector<clientnet::_SAS_BILLROWREC>& shownBefore) const;
  // The ids a confirmation sends: the held rows', in order.
  std::vector<std::string> IdsToVerify() const;

 private:
  std::vector<clientnet::_SAS_BILLROWREC> m_opened;
  std::vector<std::string> m_openedIds;
  std::vector<clientnet::_SAS_BILLROWREC> m_rows;
  bool m_lastLoadFailed = false;
};

}  // namespace velk::warehouse
