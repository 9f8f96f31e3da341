// See ledger_rows.h.
#include "opening/ledger_rows.h"

#include <QLabel>

#include <algorithm>
#include <utility>

#include "clientnet/ui/program_context.h"
#include "opening/ledger_dlg_parts.h"
#include "platform/ui/message_box.h"

namespace velk::opening {

using clientnet::_OPENING_ROW;

namespace {

// Compares only the five ids that place a row in the ledger, not its names or figures, so a row
// found stored with another amount still counts as held.
bool SameKey(const _OPENING_ROW& a, const _OPENING_ROW& b) {
  return a.LedgerId == b.LedgerId && a.SubId == b.SubId && a.MemberId == b.MemberId &&
         a.BsRelationId == b.BsRelationId && a.InventoryId == b.InventoryId;
}

}  // namespace

// The label's text at this moment becomes the plain title that Unread marks and Shown restores.
// ShowIn therefore comes before the first Fill; until then no title is marked and no rows are
// shown.
void LedgerRows::ShowIn(QLabel* title, Show show) {
  m_title = title;
  m_titleText = title->text();
  m_show = std::move(show);
}

bool LedgerRows::Fill() {
  std::vector<_OPENING_ROW> rows;
  // ListRows reports the failure itself. The rows are then dropped and the title marked, rather
  // than keeping rows the server may no longer match.
  if (!ListRows(m_dialog, m_ledger, &rows)) {
    Unread();
    return false;
  }
  Shown(std::move(rows));
  return true;
}

// Once read, nothing is requested. m_read is cleared only by Unread, which follows a failed Fill
// or a Doubt.
bool LedgerRows::ReadFirst() { return m_read || Fill(); }

bool LedgerRows::Look() {
  std::vector<_OPENING_ROW> rows;
  // A negative status is a failure: nothing is said and nothing changes, so the list, its mark and
  // any doubt stay as they were for the caller to report.
  if (clientnet::RequestOpeningList(NetPara(), "CUR", m_ledger, &rows).status < 0) return false;
  Shown(std::move(rows));
  return true;
}

bool LedgerRows::Holds(const _OPENING_ROW& key) const {
  return std::any_of(m_rows.begin(), m_rows.end(), [&](const _OPENING_ROW& r) { return SameKey(r, key); });
}

// The doubt lasts until a listing succeeds (Shown) or MayClear drops it; a failed Look leaves it
// set.
void LedgerRows::Doubt(const _OPENING_ROW& key) {
  m_doubt = key;
  Unread();
}

bool LedgerRows::MayLeave() { return MayDropTheDoubt(kLeaveRowInDoubtQuestion, kLeaveRowNotStoredQuestion); }

bool LedgerRows::MayClear() {
  if (!MayDropTheDoubt(kClearRowInDoubtQuestion, kClearRowNotStoredQuestion)) return false;
  m_doubt.reset();
  return true;
}

// The cases are: no doubt gives true with no request; the look succeeds and holds the row gives
// true (Shown has already ended the doubt); the look succeeds without the row asks `notStored`;
// the look fails asks `inDoubt`. No is the default button.
bool LedgerRows::MayDropTheDoubt(const char* inDoubt, const char* notStored) {
  if (!m_doubt) return true;
  const char* question = inDoubt;
  // Copied first, because Look's Shown resets m_doubt before Holds runs.
  const _OPENING_ROW doubt = *m_doubt;  // the look's rows end the doubt
  if (Look()) {
    if (Holds(doubt)) return true;
    question = notStored;
  }
  return ui::MessageBox(m_dialog, QString::fromUtf8(question), ui::kDefaultCaption,
                        ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) == ui::IDYES;
}

// What the server answered is what the list shows: the doubt, if any, is over, for the user
// sees whether the row is there.
void LedgerRows::Shown(std::vector<_OPENING_ROW> rows) {
  m_rows = std::move(rows);
  m_read = true;
  m_doubt.reset();
  if (m_title != nullptr) m_title->setText(m_titleText);
  // The callback gets m_rows itself, so the indexes it stores as item data match rows().
  if (m_show) m_show(m_rows);
}

void LedgerRows::Unread() {
  m_rows.clear();
  m_read = false;
  if (m_title != nullptr) m_title->setText(m_titleText + QString::fromUtf8(kListUnreadMark));
  if (m_show) m_show(m_rows);
}

}  // namespace velk::opening
