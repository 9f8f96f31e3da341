// The three report pages by name, each CReportSheetPage with its kind fixed.
#pragma once

#include "platform/ui/property_sheet.h"
#include "warehouse/pages/report_sheet_page.h"

namespace velk::warehouse {

template <const ReportPageKind& Kind>
class CReportKindPage : public CReportSheetPage {
 public:
  CReportKindPage() : CReportSheetPage(Kind) {}
};

using CInvtSheetPage = CReportKindPage<kInvtSheetPage>;
using CConsignInSheetPage = CReportKindPage<kConsignInSheetPage>;
using CConsignOutSheetPage = CReportKindPage<kConsignOutSheetPage>;

// Adds the three pages in the order of the sheet's last tabs, 库存盘点, 受托统计, 委托统计.
inline void AddReportSheetPages(ui::CPropertySheet& sheet) {
  sheet.AddPage(new CInvtSheetPage);
  sheet.AddPage(new CConsignInSheetPage);
  sheet.AddPage(new CConsignOutSheetPage);
}

}  // namespace velk::warehouse
