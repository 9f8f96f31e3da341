// See stock_takings.h.
#include "finance/vouchers/stock_takings.h"

#include <utility>

#include "clientnet/money_share.h"
#include "clientnet/money_text.h"
#include "clientnet/request_call.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance {

// Keeps, per StockKey, a running quantity and value in cents for the stocks a voucher's lines draw
// on. Find asks m_latestLine at m_date only the first time a key comes up and caches the closing
// quantity and sum in m_stocks; later lines get the Stock as earlier lines left it. Stock::Take
// removes a quantity with its share of the cents from ShareOfCents. TakeFromArea and TakeConsigned
// record that share in cost.StockShare, and TakeConsigned also prices the line at the balance's
// average. CostOfLine prefers the share, else prices the quantity at the unit cost. Pointers into
// m_stocks stay valid because std::map nodes don't move on insert.
StockKey StockKey::InArea(int area, int goods) { return {.ledger = wire::LEDGER_STOCK, .sub = area, .goods = goods}; }

StockKey StockKey::ConsignedTo(int relation, int goods) {
  return {.ledger = wire::LEDGER_CONSIGNED_OUT, .relation = relation, .goods = goods};
}

double StockTakings::Stock::Take(std::int64_t taken) {
  const std::int64_t share = clientnet::ShareOfCents(cents, quantity, taken);
  quantity -= taken;
  cents -= share;
  return text::FromCents(share);
}

double StockTakings::Stock::Average() const { return text::FromCents(text::DivideCents(cents, quantity)); }

StockTakings::StockTakings(LatestLine latestLine, std::string date)
    : m_latestLine(std::move(latestLine)), m_date(std::move(date)) {}

clientnet::_NET_RESULT StockTakings::Find(const StockKey& key, Stock** stock) {
  if (auto known = m_stocks.find(key); known != m_stocks.end()) {
    *stock = &known->second;
    return {.status = 1};
  }
  clientnet::_FINSHEETLINE line;
  line.CountDate = m_date;
  line.LedgerId = key.ledger;
  line.SubId = key.sub;
  line.MemberId = key.member;
  line.BsRelationId = key.relation;
  line.InventoryId = key.goods;
  const clientnet::_NET_RESULT r = m_latestLine(&line);
  if (r.status < 0) return r;
  // A value too wide for its field reads as no number: a share of it would be booked as 0.00.
  if (clientnet::IsMoneyOverflow(line.CloseSum))
    return {.status = -1, .message = clientnet::kMoneyOutOfRangeText, .time = r.time};
  *stock = &m_stocks.emplace(key, Stock{line.CloseAmount, text::ToCents(line.CloseSum)}).first->second;
  return r;
}

clientnet::_NET_RESULT StockTakings::TakeFromArea(int area, int goods, std::int64_t quantity,
                                                  clientnet::_GOODSCOSTLINE& cost) {
  Stock* stock = nullptr;
  const clientnet::_NET_RESULT r = Find(StockKey::InArea(area, goods), &stock);
  if (r.status >= 0 && stock->quantity > 0) cost.StockShare = stock->Take(quantity);
  return r;
}

std::string StockTakings::TakeConsigned(int relation, int goods, std::int64_t quantity, const char* beyondText,
                                        clientnet::_GOODSCOSTLINE& cost) {
  Stock* balance = nullptr;
  const clientnet::_NET_RESULT r = Find(StockKey::ConsignedTo(relation, goods), &balance);
  if (r.status < 0) return r.message;
  if (balance->quantity < quantity) return beyondText;
  if (balance->quantity != 0) {
    cost.UnitCost = balance->Average();
    cost.CostKnown = 1;
    cost.CostEditable = 0;
    cost.StockShare = balance->Take(quantity);
  }
  return {};
}

double CostOfLine(const clientnet::_GOODSCOSTLINE& cost, std::int64_t quantity) {
  if (cost.StockShare) return *cost.StockShare;
  return clientnet::MoneyAtUnitCost(cost.UnitCost, quantity);
}

}  // namespace velk::finance
