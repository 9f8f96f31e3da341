// The three report pages by name, each CReportSheetPage with its kind fixed.
#pragma once

#include "warehouse/pages/report_sheet_page.h"

namespace velk::warehouse {

template <const ReportPageKind& Kind>
class CReportKindPage : public CReportSheetPage {
 public:
  explicit CReportKindPage(DravelContext& context) : CReportSheetPage(Kind, context) {}
};

using CInvtSheetPage = CReportKindPage<kInvtSheetPage>;
using CConsignInSheetPage = CReportKindPage<kConsignInSheetPage>;
using CConsignOutSheetPage = CReportKindPage<kConsignOutSheetPage>;

}  // namespace velk::warehouse
