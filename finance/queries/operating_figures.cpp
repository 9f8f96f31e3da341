// See operating_figures.h.
#include "finance/queries/operating_figures.h"

#include "clientnet/finsheet_requests.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/queries/cent_sum.h"
#include "finance/queries/date_pair.h"
#include "finance/shell/voucher_view.h"
#include "wire/codes.h"

namespace velk::finance {

void ClearOperatingFigures(clientui::CListCtrlEx* income, clientui::CListCtrlEx* cost) {
  ClearOneItem(income);
  ClearOneItem(cost);
}

void FillOperatingFigures(clientui::CListCtrlEx* income, clientui::CListCtrlEx* cost, const DatePair& dates,
                          int memberId, int relationId) {
  ClearOperatingFigures(income, cost);
  struct Figure {
    int ledger;
    double clientnet::_FINSHEETLINE::*sum;
    clientui::CListCtrlEx* list;
  };
  for (const Figure& f : {Figure{wire::LEDGER_REVENUE, &clientnet::_FINSHEETLINE::CreditSum, income},
                          Figure{wire::LEDGER_COST, &clientnet::_FINSHEETLINE::DebitSum, cost}}) {
    clientnet::_FINSHEETLINE key;
    key.LedgerId = f.ledger;
    key.SubId = wire::SUBACC_OPERATING;
    key.MemberId = memberId;
    key.BsRelationId = relationId;
    const clientnet::_NET_RESULT r =
        clientnet::RequestFinSheetSums(NetPara(), dates.YearText(), dates.StartText(), dates.EndText(), &key);
    if (r.status >= 0) SetOneItem(f.list, QString::fromStdString(FigureText(key.*f.sum)));
  }
}

}  // namespace velk::finance
