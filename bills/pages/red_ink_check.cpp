// See red_ink_check.h.
#include "bills/pages/red_ink_check.h"

#include <algorithm>
#include <set>

#include "bills/pages/pending_bill_rows.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

using clientnet::_SAS_STOCKBILLREC;

std::set<std::string> IdsOf(const std::vector<_SAS_STOCKBILLREC>& rows) {
  std::set<std::string> ids;
  for (const _SAS_STOCKBILLREC& r : rows) ids.insert(r.BillId);
  return ids;
}

bool AnyReversed(const std::vector<_SAS_STOCKBILLREC>& rows, const std::set<std::string>& ids) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const _SAS_STOCKBILLREC& r) { return r.IsReversed != 0 && ids.count(r.BillId) != 0; });
}

// The rows read again where the page lists them, every page until each of them was seen: the
// day of their verification (its year the data set), their type and maker, every storage area.
// kUnknown when a read fails (result set), else whether one of them (`ids`) is reversed by now.
RedInkFound ReversedByNow(const clientnet::_NETSERVICE_PARA& para, const std::vector<_SAS_STOCKBILLREC>& reversed,
                          const std::set<std::string>& ids, clientnet::_NET_RESULT& result) {
  const _SAS_STOCKBILLREC& first = reversed.front();
  const std::string day = first.VerifyTime.substr(0, 10);
  std::set<std::string> unseen = ids;
  for (int want = 1, pages = 1; want <= pages && !unseen.empty(); ++want) {
    std::vector<_SAS_STOCKBILLREC> listed;
    int page = want;
    result =
        clientnet::RequestStockBillList(para, day.substr(0, 4), day, day, wire::BusinessTypeClass(first.BusinessType),
                                        0, first.MakerId, &page, &pages, &listed);
    if (result.status < 0) return RedInkFound::kUnknown;
    if (AnyReversed(listed, ids)) return RedInkFound::kReversed;
    for (const _SAS_STOCKBILLREC& r : listed) unseen.erase(r.BillId);
  }
  return RedInkFound::kNone;
}

// The first pending row that reverses one of the verified rows `ids`.
std::vector<clientnet::_SAS_BILLROWREC>::const_iterator FindRedInkRow(
    const std::vector<clientnet::_SAS_BILLROWREC>& pending, const std::set<std::string>& ids) {
  return std::find_if(pending.begin(), pending.end(), [&](const clientnet::_SAS_BILLROWREC& row) {
    return !row.ReverseId.empty() && ids.count(row.ReverseId) != 0;
  });
}

}  // namespace

RedInkCheck CheckRedInk(const clientnet::_NETSERVICE_PARA& para, const std::vector<_SAS_STOCKBILLREC>& reversed) {
  RedInkCheck check;
  const std::set<std::string> ids = IdsOf(reversed);
  // A row listed reversed stays so: IsReversed is never taken back.
  check.found = AnyReversed(reversed, ids) ? RedInkFound::kReversed : ReversedByNow(para, reversed, ids, check.result);
  if (check.found != RedInkFound::kNone) return check;

  std::vector<clientnet::_SAS_BILLROWREC> listed;
  check.result =
      clientnet::RequestBillList(para, 0, wire::BusinessTypeClass(reversed.front().BusinessType), 0, &listed);
  if (check.result.status < 0) {
    check.found = RedInkFound::kUnknown;
    return check;
  }
  const auto found = FindRedInkRow(listed, ids);
  if (found == listed.end()) return check;
  check.found = RedInkFound::kPending;
  check.pendingBill = found->BillId.substr(0, kPendingBillNumberChars);
  check.pendingMaker = found->MakerName;
  return check;
}

bool ListsRedInkOf(const std::vector<clientnet::_SAS_BILLROWREC>& pending,
                   const std::vector<clientnet::_SAS_BILLROWREC>& reversal) {
  std::set<std::string> ids;
  for (const clientnet::_SAS_BILLROWREC& r : reversal)
    if (!r.ReverseId.empty()) ids.insert(r.ReverseId);
  return FindRedInkRow(pending, ids) != pending.end();
}

}  // namespace velk::bills
