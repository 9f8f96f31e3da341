// The operating income and operating cost that the partner and member finance queries show
// for one partner or member over their date range: the period's credit sum of 6001 and
// debit sum of 6401, both on sub-account 10000001 (request 50571), each as the one entry
// "%13.2f" of its list. They are part of the caller's read: when it fails (here or before)
// both lists are left empty and marked unread.
#pragma once

namespace velk::clientnet {
class QueryRead;
}

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

class DatePair;

// Empties both lists, then fills them for the key (memberId or relationId, the other 0).
void FillOperatingFigures(clientnet::QueryRead& read, clientui::CListCtrlEx* income, clientui::CListCtrlEx* cost,
                          const DatePair& dates, int memberId, int relationId);
// Empties both lists.
void ClearOperatingFigures(clientui::CListCtrlEx* income, clientui::CListCtrlEx* cost);

}  // namespace velk::finance
