// The bill editors' row logic; see bill_editor_rows.h.
#include "bills/editors/bill_editor_rows.h"

#include "clientnet/request_call.h"
#include "clientnet/stock_bill_widest_texts.h"
#include "platform/text/number.h"
#include "wire/bill_records.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

// Allocation is the only family that writes two rows per line and needs a second storage area, so
// this test picks those paths below.
bool IsAllocation(const BillEditorKind& k) { return k.family == EditorFamily::kAllocation; }

// The widest money text 31101 carries (its field less the terminating zero).
constexpr std::size_t kMoneyChars = sizeof(wire::_BILLMAKE_ROW::SumofMoney) - 1;

// Copies the area and goods inputs into a fresh row; money, relation, person and maker fields are
// not set here: trade money is added by NewRows and the rest by PrepareSave.
_SAS_BILLROWREC RowOf(int type, int action, const StorageArea& area, const RowInputs& in) {
  _SAS_BILLROWREC r;
  r.BusinessType = type;
  r.ActionType = action;
  r.SubId = area.id;
  r.AccountName = area.name;
  r.InvtId = in.goodsId;
  r.InvtName = in.goodsName;
  r.InvtModel = in.model;
  r.InvtUnit = in.unit;
  r.Amount = in.quantity;
  r.Remark = in.remark;
  return r;
}

StorageArea AreaOf(const _SAS_BILLROWREC& r) { return {r.SubId, r.AccountName}; }

// A pair is one allocation line only when the two rows move opposite ways with the same goods and
// the same quantity; areas are not compared, so both sides may name one area.
bool CompletesPair(const _SAS_BILLROWREC& a, const _SAS_BILLROWREC& b) {
  return a.ActionType != b.ActionType && a.InvtId == b.InvtId && a.Amount == b.Amount;
}

}  // namespace

const char* CheckNewRow(const BillEditorKind& kind, const RowInputs& in, const std::vector<_SAS_BILLROWREC>& rows) {
  if (!in.area || (IsAllocation(kind) && !in.inArea)) return kind.noAreaText;
  if (in.goodsId == -1) return kind.noGoodsText;
  if (kind.family == EditorFamily::kStock && in.actionEntry != 0 && in.actionEntry != 1) return kind.noActionText;
  if (in.quantity == 0) return kind.zeroQuantityText;
  // The one-area rule compares with the row that is first now, so once the list is emptied any
  // area is accepted again.
  if (&kind == &kSplitMergeBill && !rows.empty() && in.area->id != rows.front().SubId) return kOneAreaSplitMergeText;
  // The text must fit the wire field with its terminating zero; a longer text is refused before a
  // row exists rather than cut when sent.
  if (kind.IsTrade() && in.money.size() > kMoneyChars) return clientnet::kMoneyOutOfRangeText;
  return nullptr;
}

std::vector<_SAS_BILLROWREC> NewRows(const BillEditorKind& kind, int headType, const RowInputs& in) {
  switch (kind.family) {
    // Maps the chosen entry to the action type: entry 0 gives 1 (in), entry 1 gives 2 (out).
    // CheckNewRow has already refused any other entry.
    case EditorFamily::kStock: return {RowOf(kind.businessType, in.actionEntry + 1, *in.area, in)};
    case EditorFamily::kTrade: {
      // A kind with businessType 0 (purchase, sales) takes the head's type, so its rows follow the
      // bill it was opened with.
      _SAS_BILLROWREC r = RowOf(kind.businessType != 0 ? kind.businessType : headType, kind.actionType, *in.area, in);
      r.SumofMoney = in.money;
      return {r};
    }
    // Out row first, then in row: RowsTakenBack relies on lines starting at even positions.
    case EditorFamily::kAllocation:
      return {RowOf(kind.businessType, wire::ACT_OUT, *in.area, in),
              RowOf(kind.businessType, wire::ACT_IN, *in.inArea, in)};
  }
  return {};
}

RowSpan RowsTakenBack(const BillEditorKind& kind, const std::vector<_SAS_BILLROWREC>& rows, std::size_t hit) {
  if (hit >= rows.size()) return {};
  if (!IsAllocation(kind)) return {hit, 1};
  // Example: hit 3 gives first 2 and partner 2; if rows 2 and 3 do not complete each other, row 3
  // goes back alone. An odd hit is at least 1, so hit - 1 cannot wrap.
  const std::size_t first = hit % 2 == 0 ? hit : hit - 1;
  const std::size_t partner = hit % 2 == 0 ? hit + 1 : hit - 1;
  if (partner < rows.size() && CompletesPair(rows[hit], rows[partner])) return {first, 2};
  return {hit, 1};
}

RowInputs InputsOf(const BillEditorKind& kind, const std::vector<_SAS_BILLROWREC>& rows, RowSpan span,
                   std::size_t hit) {
  RowInputs in;
  if (hit >= rows.size()) return in;
  const _SAS_BILLROWREC& r = rows[hit];
  in.goodsId = r.InvtId;
  in.goodsName = r.InvtName;
  in.model = r.InvtModel;
  in.unit = r.InvtUnit;
  in.quantity = r.Amount;
  in.remark = r.Remark;
  in.money = r.SumofMoney;
  // Action 1 maps back to entry 0 and action 2 to entry 1; a trade row's action 3 gives entry 2.
  in.actionEntry = r.ActionType - 1;
  if (!IsAllocation(kind)) {
    in.area = AreaOf(r);
    return in;
  }
  // A lone in row of an allocation leaves area empty and sets only inArea.
  for (std::size_t i = span.first; i < span.first + span.count && i < rows.size(); ++i) {
    if (rows[i].ActionType == wire::ACT_OUT) in.area = AreaOf(rows[i]);
    if (rows[i].ActionType == wire::ACT_IN) in.inArea = AreaOf(rows[i]);
  }
  return in;
}

const char* PrepareSave(const BillEditorKind& kind, _SAS_BILLROWREC& head, std::vector<_SAS_BILLROWREC>& rows,
                        const SaveInputs& in) {
  if (kind.HasParty()) {
    if (!in.party) return kind.noPartyText;
    head.BsRlId = in.party->id;
    head.BsRlName = in.party->name;
  } else {
    // Clearing the relation keeps a reopened bill's old party from being sent by an editor that
    // has no party.
    head.BsRlId = 0;
    head.BsRlName.clear();
  }
  if (!in.person) return kNoPersonText;
  head.OpId = in.person->id;
  head.OpStyle = in.person->style;
  head.OpName = in.person->name;
  if (rows.empty()) return kind.noRowsText;
  head.Descript = in.summary;
  // Non-trade bills are always sent with the undecided payment mode, whatever the inputs hold.
  head.PaymentMode = kind.IsTrade() ? in.paymentMode : wire::PAY_UNDECIDED;
  // Runs only after every check has passed, so a refused save leaves the rows untouched.
  for (_SAS_BILLROWREC& r : rows) {
    r.OpStyle = head.OpStyle;
    r.OpId = head.OpId;
    r.OpName = head.OpName;
    r.MakerStyle = head.MakerStyle;
    r.MakerId = head.MakerId;
    r.MakerName = head.MakerName;
    r.BsRlId = head.BsRlId;
    r.BsRlName = head.BsRlName;
    r.PaymentMode = head.PaymentMode;
    r.Descript = head.Descript;
  }
  return nullptr;
}

std::vector<ui::ListColumn> ColumnsOf(const BillEditorKind& kind) {
  using namespace clientnet;
  if (kind.IsTrade()) {
    return {{kind.firstColumnTitle, ui::kAlignLeft, 120},
            {"商品名称", ui::kAlignLeft, 140},
            {"规格型号", ui::kAlignLeft, 180},
            {"单位", ui::kAlignCenter, 50},
            {"数量", ui::kAlignRight, 60, kWidestQuantity},
            {"单价", ui::kAlignRight, 70, kWidestUnitPrice},
            {"金额", ui::kAlignRight, 80, kWidestMoney},
            {"备注", ui::kAlignLeft, 150, kReversedRowReference}};
  }
  return {{kind.firstColumnTitle, ui::kAlignLeft, 120},
          {"商品名称", ui::kAlignLeft, 140},
          {"规格型号", ui::kAlignLeft, 180},
          {"单位", ui::kAlignCenter, 50},
          {kind.inColumnTitle, ui::kAlignRight, 80, kWidestQuantity},
          {kind.outColumnTitle, ui::kAlignRight, 80, kWidestQuantity},
          {"备注", ui::kAlignLeft, 200, kReversedRowReference}};
}

double MoneyOfPrice(int quantity, double price) { return quantity * price; }

std::optional<double> PriceOfMoney(int quantity, double money) {
  // A quantity of 0 yields no price, so the caller keeps the old one instead of dividing by zero.
  if (quantity == 0) return std::nullopt;
  return text::DivideMoney(money, quantity);
}

}  // namespace velk::bills
