// What a verification dialog shows of a bill; see verify_bill_lines.h.
#include "warehouse/verify/verify_bill_lines.h"

#include <cstdint>

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::warehouse {

VerifyHead HeadOf(const _SAS_BILLROWREC& first) {
  return {first.MakerName, first.MakerStyle, first.BsRlName, first.OpName, first.OpStyle, first.Descript};
}

std::vector<std::string> DetailCells(const VerifyBillKind& kind, const _SAS_BILLROWREC& r) {
  const std::string amount = text::FormatInt(r.Amount);
  if (kind.IsTrade())
    return {r.AccountName, r.InvtName, r.InvtModel, r.InvtUnit,
            amount,        UnitPriceText(r.Amount, r.SumofMoney), r.SumofMoney, r.Remark};
  return {r.AccountName,
          r.InvtName,
          r.InvtModel,
          r.InvtUnit,
          r.ActionType == wire::ACT_IN ? amount : std::string(),
          r.ActionType == wire::ACT_OUT ? amount : std::string(),
          r.Remark};
}

std::vector<int> RedDetailColumns(const VerifyBillKind& kind, const _SAS_BILLROWREC& r) {
  std::vector<int> red;
  if (kind.IsTrade()) {
    if (r.Amount < 0) red.push_back(4);
    if (text::ToCents(clientnet::MoneyOfField(r.SumofMoney)) < 0) red.push_back(6);
  } else if (r.Amount < 0) {
    red = {4, 5};
  }
  return red;
}

ui::COLORREF DetailBackground(const VerifyBillKind& kind, int line) {
  switch (line % 3) {
    case 0: return kind.firstColor;
    case 1: return kind.secondColor;
    default: return ui::RGB(255, 255, 255);
  }
}

std::string UnitPriceText(int quantity, const std::string& money) {
  if (quantity == 0) return {};
  return clientnet::MoneyText(clientnet::MoneyOfField(money) / quantity);
}

std::string MoneyTotalText(const std::vector<_SAS_BILLROWREC>& rows) {
  std::int64_t cents = 0;
  for (const _SAS_BILLROWREC& r : rows) {
    const double money = clientnet::MoneyOfField(r.SumofMoney);
    if (clientnet::IsMoneyOverflow(money)) return clientnet::kMoneyOverflowText;
    cents += text::ToCents(money);
  }
  return clientnet::MoneyText(text::FromCents(cents));
}

std::vector<std::string> RowIdsOf(const std::vector<_SAS_BILLROWREC>& rows) {
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (const _SAS_BILLROWREC& r : rows) ids.push_back(r.BillId);
  return ids;
}

}  // namespace velk::warehouse
