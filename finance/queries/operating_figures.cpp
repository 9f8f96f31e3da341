// See operating_figures.h.
#include "finance/queries/operating_figures.h"

#include <QString>

#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/cent_sum.h"
#include "finance/queries/date_pair.h"
#include "finance/shell/voucher_view.h"
#include "wire/codes.h"

namespace velk::finance {

void ClearOperatingFigures(clientui::CListCtrlEx* income, clientui::CListCtrlEx* cost) {
  ClearOneItem(income);
  ClearOneItem(cost);
}

void FillOperatingFigures(clientnet::QueryRead& read, clientui::CListCtrlEx* income, clientui::CListCtrlEx* cost,
                          const DatePair& dates, int memberId, int relationId) {
  // Clearing first means that a failed read leaves both lists empty rather than showing the
  // previous key's figures.
  ClearOperatingFigures(income, cost);
  struct Figure {
    int ledger;
    double clientnet::_FINSHEETLINE::*sum;
    clientui::CListCtrlEx* list;
  };
  std::vector<QString> texts;
  // The member pointer takes the credit sum for revenue and the debit sum for cost, out of the key
  // the request writes back.
  for (const Figure& f : {Figure{wire::LEDGER_REVENUE, &clientnet::_FINSHEETLINE::CreditSum, income},
                          Figure{wire::LEDGER_COST, &clientnet::_FINSHEETLINE::DebitSum, cost}}) {
    if (!read.ok()) break;
    clientnet::_FINSHEETLINE key;
    key.LedgerId = f.ledger;
    key.SubId = wire::SUBACC_OPERATING;
    key.MemberId = memberId;
    key.BsRelationId = relationId;
    if (read.Take(
            clientnet::RequestFinSheetSums(NetPara(), dates.YearText(), dates.StartText(), dates.EndText(), &key)))
      texts.push_back(QString::fromStdString(FigureText(key.*f.sum)));
  }
  // After a failure no further request is made, so texts holds one entry per successful request.
  // It is read only when MarkIfUnread finds the read intact, which means both entries are present.
  if (clientui::MarkIfUnread(read, {income, cost})) return;
  SetOneItem(income, texts[0]);
  SetOneItem(cost, texts[1]);
}

}  // namespace velk::finance
