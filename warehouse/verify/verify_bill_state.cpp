// The rows of an open verification dialog; see verify_bill_state.h.
#include "warehouse/verify/verify_bill_state.h"

#include "warehouse/verify/verify_bill_lines.h"

namespace velk::warehouse {

// The ids are taken once, from the rows the dialog was opened with, and every load asks for these
// same ids. An empty list gives no ids, and Load then does nothing.
VerifyBillState::VerifyBillState(const std::vector<clientnet::_SAS_BILLROWREC>& opened)
    : m_opened(opened), m_openedIds(RowIdsOf(opened)) {}

VerifyBillState::Loaded VerifyBillState::TakeLoad(int status, std::vector<clientnet::_SAS_BILLROWREC> rows) {
  // A failed load keeps the previous rows, so the rows held still match the screen. The flag makes
  // the next confirmation load first.
  if (status < 0) {
    m_lastLoadFailed = true;
    return Loaded::kFailed;
  }
  m_lastLoadFailed = false;
  m_rows = std::move(rows);
  return m_rows.empty() ? Loaded::kGone : Loaded::kShown;
}

VerifyBillState::Confirm VerifyBillState::NextConfirmStep() const {
  if (m_lastLoadFailed) return Confirm::kLoadFirst;
  if (m_rows.empty()) return Confirm::kRefuseGone;
  return Confirm::kSend;
}

VerifyBillState::Confirm VerifyBillState::ConfirmStepAfterLoad(
    const std::vector<clientnet::_SAS_BILLROWREC>& shownBefore) const {
  const Confirm next = NextConfirmStep();
  // The rows are compared with ==, element by element in order. A change in count, order or any
  // compared field makes the keeper confirm again.
  if (next == Confirm::kSend && m_rows != shownBefore) return Confirm::kAskAgain;
  return next;
}

// The ids sent are the held rows' ids, not the opened ones.
std::vector<std::string> VerifyBillState::IdsToVerify() const { return RowIdsOf(m_rows); }

}  // namespace velk::warehouse
