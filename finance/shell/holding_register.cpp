// The two registers' table, rows and cell updates; see holding_register.h.
#include "finance/shell/holding_register.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "clientnet/figure_format.h"
#include "clientnet/money_text.h"
#include "clientnet/request_call.h"
#include "platform/text/number.h"

namespace velk::finance {
namespace {

// Short names for the column alignments used in the two tables below.
constexpr ui::ColumnFormat kLeft = ui::kAlignLeft, kRight = ui::kAlignRight, kCenter = ui::kAlignCenter;

std::string Money(double value) { return clientnet::MoneyText(value); }

// atoi of the cell text, held to the range of the request's field.
int MonthsOf(std::string_view text) {
  // ParseInt's result is held to int range before the cast, so "99999999999" becomes 2147483647
  // rather than a wrapped value; "-3" stays -3 and is refused later.
  return static_cast<int>(std::clamp<long long>(text::ParseInt(text), INT_MIN, INT_MAX));
}

template <class Record>
clientnet::_NET_RESULT RowsOf(const clientnet::_NET_RESULT& read, const std::vector<Record>& records,
                              std::vector<HoldingRow>* rows) {
  // Appends one row per record, in the records' order, without looking at the read's result, which
  // is passed on unchanged.
  for (const Record& r : records) rows->push_back(RowOf(r));
  return read;
}

clientnet::_NET_RESULT LoadAssets(const clientnet::_NETSERVICE_PARA& para, int ownerId, int ownerStyle,
                                  std::vector<HoldingRow>* rows) {
  std::vector<clientnet::_FIXEDASSETREC> records;
  return RowsOf(clientnet::RequestAssetList(para, "CUR", 1, ownerId, ownerStyle, &records), records, rows);
}

clientnet::_NET_RESULT LoadDeferredItems(const clientnet::_NETSERVICE_PARA& para, int ownerId, int ownerStyle,
                                         std::vector<HoldingRow>* rows) {
  std::vector<clientnet::_DEFERREDITEMREC> records;
  return RowsOf(clientnet::RequestDeferredList(para, "CUR", 1, ownerId, ownerStyle, &records), records, rows);
}

clientnet::_NET_RESULT SaveAsset(const clientnet::_NETSERVICE_PARA& para, const HoldingRow& row,
                                 const HoldingUpdate& u) {
  return clientnet::RequestAssetUpdate(para, row.accountId, row.memberId, u.salvageValue, u.months);
}

clientnet::_NET_RESULT SaveDeferredItem(const clientnet::_NETSERVICE_PARA& para, const HoldingRow& row,
                                        const HoldingUpdate& u) {
  // Only the months go to the deferred-item save; the update's salvage value is not sent.
  return clientnet::RequestDeferredUpdate(para, row.accountId, row.memberId, u.months);
}

}  // namespace

const RegisterKind& FixedAssetRegister() {
  // monthsColumn 5 and salvageColumn 6 index the seven cells that RowOf builds for an asset, the
  // same two columns flagged editable. Each button's first number is its control id, and its last
  // string is the start mode handed to the voucher dialog.
  static const RegisterKind kind{IDD_FIXED_ASSET,
                                 "固定资产管理",
                                 IDC_FIXED_ASSET_LIST,
                                 "请选择需要查询的固定资产管理归属范围",
                                 "[点击对应单元格修改自动折旧周期和折旧周期结束时的残值]",
                                 "固定资产项目设置",
                                 {{{"固定资产名称", kLeft, 180}, false},
                                  {{"管理归属", kLeft, 100}, false},
                                  {{"当前数量", kRight, 60}, false},
                                  {{"当前单价值", kRight, 80}, false},
                                  {{"当前总价值", kRight, 80}, false},
                                  {{"剩余折旧月", kCenter, 80}, true},
                                  {{"单个残值", kRight, 80}, true}},
                                 {{5, "购置", "FIXEDASSETBUY"},
                                  {9, "增加或盘盈", "FIXEDASSETPROFIT"},
                                  {6, "手工折旧", "FIXEDASSETPRECIATE"},
                                  {7, "转让和处置", "FIXEDASSETHANDLE"},
                                  {8, "减少或损失", "FIXEDASSETLOSS"},
                                  {10, "内部调拨", "FIXEDASSETALLOC"},
                                  {11, "更新改造", "FIXEDASSETRENEW"}},
                                 5,
                                 6,
                                 kNegativeDepreciationText,
                                 LoadAssets,
                                 SaveAsset};
  return kind;
}

const RegisterKind& DeferredItemRegister() {
  // Each item has four cells, with months in cell 3. The -1 marks that no salvage value is kept,
  // which skips the salvage checks and the salvage comparison.
  static const RegisterKind kind{IDD_DEFERRED_ITEM,
                                 "待摊费用和低值易耗品管理",
                                 IDC_DEFERRED_ITEM_LIST,
                                 "请选择需要查询的待摊项目管理归属范围",
                                 "[点击对应单元格修改自动摊销周期]",
                                 "待摊项目设置",
                                 {{{"待摊项目", kLeft, 200}, false},
                                  {{"管理归属", kLeft, 165}, false},
                                  {{"当前价值", kRight, 80}, false},
                                  {{"剩余折旧月", kCenter, 80}, true}},
                                 {{5, "购置", "DEFERREDBUY"},
                                  {9, "增加与盘盈", "DEFERREDPROFIT"},
                                  {1103, "手工摊销", "DEFERREDAMORTIZE"},
                                  {7, "转让和处置", "DEFERREDHANDLE"},
                                  {8, "减少与损失", "DEFERREDLOSS"}},
                                 3,
                                 -1,
                                 kNegativeAmortizationText,
                                 LoadDeferredItems,
                                 SaveDeferredItem};
  return kind;
}

// The cells follow the column table's order, so their indexes must stay in step with monthsColumn
// and salvageColumn above.
HoldingRow RowOf(const clientnet::_FIXEDASSETREC& a) {
  // A holding without quantity has no unit value: the cell stays empty.
  return {a.AccountId,
          a.MemberId,
          {a.AccountName, a.MemberName, text::FormatInt(a.Amount), clientnet::UnitPriceText(a.SumofMoney, a.Amount),
           Money(a.SumofMoney), text::FormatInt(a.PreciPeriod), Money(a.SalvageValue)}};
}

HoldingRow RowOf(const clientnet::_DEFERREDITEMREC& d) {
  return {d.AccountId, d.MemberId, {d.AccountName, d.MemberName, Money(d.SumofMoney), text::FormatInt(d.PreciPeriod)}};
}

std::string LostHoldingSaveText(const RegisterKind& kind, std::string_view reason, const HoldingRow& saved,
                                const HoldingUpdate& update, const std::vector<HoldingRow>* reread) {
  std::string text(reason);
  // Without a reread list nothing can be judged, so the in-doubt text is given.
  if (reread == nullptr) return text + kHoldingSaveInDoubtText;
  // The row is matched by the account id and the member id together.
  const auto row = std::find_if(reread->begin(), reread->end(), [&](const HoldingRow& r) {
    return r.accountId == saved.accountId && r.memberId == saved.memberId;
  });
  if (row == reread->end()) return text + kHoldingGoneText;
  const auto shows = [&](int column, const std::string& value) {
    // A column below 0 counts as matching, since the register keeps no such value; a column past
    // the row's cells counts as not matching.
    return column < 0 || (column < static_cast<int>(row->cells.size()) && row->cells[column] == value);
  };
  // The values are compared as text, formatted the way RowOf formats a record. For example, months
  // 36 must show as "36" in cell 5, and the salvage must show as its money text, for the save to
  // count as stored.
  const bool stored =
      shows(kind.monthsColumn, text::FormatInt(update.months)) && shows(kind.salvageColumn, Money(update.salvageValue));
  return text + (stored ? kHoldingSavedText : kHoldingNotSavedText);
}

const char* ReadHoldingUpdate(const RegisterKind& kind, const HoldingRow& row, int column, std::string_view typed,
                              HoldingUpdate* update) {
  auto cell = [&](int c) -> std::string_view {
    if (c == column) return typed;
    // The edited column reads the typed text, every other column the row's current cell, and a
    // column outside the row an empty view.
    return c >= 0 && c < static_cast<int>(row.cells.size()) ? std::string_view(row.cells[c]) : std::string_view();
  };
  // The update is built apart and copied out only on success, so *update is left as it was on any
  // refusal.
  HoldingUpdate u;
  // Months are checked first, so when both months and salvage are bad only the months message is
  // given. For example, with cells 5 "24" and 6 "100.00", typing "36" in column 5 gives months 36
  // and the salvage read from "100.00".
  u.months = MonthsOf(cell(kind.monthsColumn));
  if (u.months < 0) return kind.negativeMonthsText;
  // A salvage value that is not wholly an amount is refused as such, never read as the number
  // at its start nor told that it is below zero.
  if (kind.salvageColumn >= 0) {
    const std::string_view salvageText = cell(kind.salvageColumn);
    const std::optional<double> salvage = clientnet::ReadMoney(salvageText);
    if (!salvage) return clientnet::UnreadAmountRefusal(salvageText);
    // The sign is judged on the cent value rather than on the raw double.
    if (text::ToCents(*salvage) < 0) return kNegativeSalvageText;
    u.salvageValue = *salvage;
  }
  *update = u;
  // nullptr means the update is ready to send.
  return nullptr;
}

}  // namespace velk::finance
