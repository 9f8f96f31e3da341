// What the lines of one voucher take out of the stocks they draw on (goods of a storage area
// on 1405, a partner's consigned goods on 1261, a partner's cost in transit on 6401): the
// first line on a stock asks its latest sheet line (50583) at the financial date, every line
// takes its share of what the lines before it left (clientnet/money_share.h), so a voucher
// that sells a stock out in several lines ends its value with its quantity, whatever the
// order of the lines.
//
//   StockTakings takings(lookup.latestLine, finDate);
//   if (auto r = takings.TakeFromArea(area, goods, line.Amount, cost); r.status < 0) return r.message;
//   // cost.StockShare: the line's share of the area's stock
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "clientnet/finsheet_requests.h"
#include "clientnet/net_result.h"

namespace velk::finance {

// A key of the running financial sheet, with the dimensions its ledger keeps.
struct StockKey {
  int ledger = 0;
  int sub = 0;
  int member = 0;
  int relation = 0;
  int goods = 0;
  auto operator<=>(const StockKey&) const = default;

  static StockKey InArea(int area, int goods);           // 1405
  static StockKey ConsignedTo(int relation, int goods);  // 1261
};

class StockTakings {
 public:
  using LatestLine = std::function<clientnet::_NET_RESULT(clientnet::_FINSHEETLINE*)>;

  struct Stock {
    std::int64_t quantity = 0;
    std::int64_t cents = 0;
    // The cost of taking `quantity` out (a negative one puts it back at the average), in
    // money; the stock keeps the rest.
    double Take(std::int64_t taken);
    double Average() const;  // money per piece in whole cents, rounded once; 0 without a quantity
  };

  StockTakings(LatestLine latestLine, std::string date);

  // The stock of the key as the lines before have left it; the first time for a key it is
  // asked, and a failed request comes back as its result (*stock untouched).
  clientnet::_NET_RESULT Find(const StockKey& key, Stock** stock);

  // A line of `quantity` pieces out of the storage area takes its share of the area's stock
  // into cost.StockShare while the area holds pieces of the goods.
  clientnet::_NET_RESULT TakeFromArea(int area, int goods, std::int64_t quantity, clientnet::_GOODSCOSTLINE& cost);
  // A line of consigned goods is costed at the partner's consigned balance's average and takes
  // its share of it; `beyondText` when the balance holds fewer pieces than the line, a failed
  // request's message, or empty. A balance of no pieces leaves `cost` as it is.
  std::string TakeConsigned(int relation, int goods, std::int64_t quantity, const char* beyondText,
                            clientnet::_GOODSCOSTLINE& cost);

 private:
  LatestLine m_latestLine;
  std::string m_date;
  std::map<StockKey, Stock> m_stocks;
};

// The cost of a goods line of `quantity` pieces: the share of the stock it took, else
// quantity x its unit cost (typed, or the server's), rounded once to the cent.
double CostOfLine(const clientnet::_GOODSCOSTLINE& cost, std::int64_t quantity);

}  // namespace velk::finance
