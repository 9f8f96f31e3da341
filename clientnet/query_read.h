// One read of what a window shows as the server's data: the requests of one fill (a dialog
// opening, a choice the user made, a notice's refresh), whichever helpers send them. A read is
// a refresh round (refresh_round.h), so that a server that does not answer costs one time-out:
// its later requests are not sent. It keeps its first failure, a refusal of the server as much
// as the network's, so that the window can say it once and leave nothing of the read on
// screen as if it were the books (clientnet/ui/unread_lists.h).
//
//   clientnet::QueryRead read;
//   std::vector<_FINSHEETLINE> lines;
//   if (read.Take(RequestBalanceSheet(para, year, date, &lines))) AppendRows(list, ...);
//   else clientui::MarkUnread(list, read);
//   clientui::SayIfUnread(this, read);
//
// A request after the read's first failure is no use to it: ok() tells the fill to stop.
#pragma once

#include <optional>

#include "clientnet/net_result.h"
#include "clientnet/refresh_round.h"

namespace velk::clientnet {

class QueryRead {
 public:
  QueryRead() = default;
  QueryRead(const QueryRead&) = delete;
  QueryRead& operator=(const QueryRead&) = delete;

  // Notes a request's result; true when it succeeded (status 0 or more). The first failure
  // is kept.
  bool Take(const _NET_RESULT& result);
  // No request of the read has failed (so far).
  bool ok() const { return !m_failure.has_value(); }
  const std::optional<_NET_RESULT>& failure() const { return m_failure; }

 private:
  RefreshRound m_round;
  std::optional<_NET_RESULT> m_failure;
};

}  // namespace velk::clientnet
