// The rows of an open verification dialog and what its loads and its confirmation do with
// them, without widgets.
//
// The dialog keeps the row ids it was opened with and fetches those again on every load
// (31182), so a bill the server no longer holds whole is seen as it is now:
//   a load with rows     shows them; they are what a confirmation verifies
//   a load with no rows  the bill was deleted (or verified elsewhere): nothing is held and
//                        the dialog shows nothing, header and total included
//   a failed load        shows its message and changes nothing; the next notice or
//                        confirmation loads again
// A confirmation, in order: loads again when the last load failed (and stops when that
// fails too); refuses when nothing is held ("单据已经被删除，无法审核！", nothing sent); else
// sends the held rows' ids (32101).
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"

namespace velk::warehouse {

inline constexpr const char* kBillDeletedText = "单据已经被删除，无法审核！";

class VerifyBillState {
 public:
  enum class Loaded { kShown, kDeleted, kFailed };
  enum class Confirm { kLoadFirst, kRefuseDeleted, kSend };

  explicit VerifyBillState(const std::vector<clientnet::_SAS_BILLROWREC>& opened);

  // The ids every load asks for: those the dialog was opened with. None: nothing to load.
  const std::vector<std::string>& OpenedIds() const { return m_openedIds; }
  // Takes a load's outcome: its status and the rows that came.
  Loaded TakeLoad(int status, std::vector<clientnet::_SAS_BILLROWREC> rows);
  const std::vector<clientnet::_SAS_BILLROWREC>& Rows() const { return m_rows; }

  Confirm NextConfirmStep() const;
  // The ids a confirmation sends: the held rows', in order.
  std::vector<std::string> IdsToVerify() const;

 private:
  std::vector<std::string> m_openedIds;
  std::vector<clientnet::_SAS_BILLROWREC> m_rows;
  bool m_lastLoadFailed = false;
};

}  // namespace velk::warehouse
