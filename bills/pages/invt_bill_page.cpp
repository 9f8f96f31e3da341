// The bill client's verified-bill page; see invt_bill_page.h.
#include "bills/pages/invt_bill_page.h"

#include <QMenu>

#include "billcommon/bill_list_cells.h"
#include "billcommon/verified_bill_rows.h"
#include "bills/editors/bill_editor_factory.h"
#include "bills/editors/bill_in_doubt.h"
#include "bills/pages/pending_bill_page.h"
#include "bills/pages/pending_page_kinds.h"
#include "bills/pages/red_ink_check.h"
#include "bills/shell/tessaro_context.h"
#include "clientnet/bill_requests.h"
#include "clientnet/kept_rows.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "wire/codes.h"

namespace velk::bills {

CInvtBillPage::CInvtBillPage(QWidget* parent)
    : CVerifiedBillPage({.activePage = "9", .makerIcons = kTessaroMemberIcons, .openDialogs = Tessaro().openDialogs},
                        parent) {}

bool CInvtBillPage::OnInitDialog() {
  if (!CVerifiedBillPage::OnInitDialog()) return false;
  List()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(List(), &QWidget::customContextMenuRequested, this, &CInvtBillPage::OnContextMenu);
  return true;
}

void CInvtBillPage::OnContextMenu(const QPoint& at) {
  const int row = List()->rowAt(at.y());
  if (row < 0 || row >= static_cast<int>(Rows().size())) return;
  List()->SelectItem(row);
  QMenu menu(this);
  QMenu* redInk = menu.addMenu(QString::fromUtf8(kRedInkMenuText));
  QAction* whole = redInk->addAction(QStringLiteral("整单红票"));
  whole->setObjectName(QString::number(ID_RED_INK_WHOLE_BILL));
  QAction* single = redInk->addAction(QStringLiteral("单行红票"));
  single->setObjectName(QString::number(ID_RED_INK_SINGLE_ROW));
  single->setEnabled(billcommon::MayReverseSingleRow(Rows()[static_cast<std::size_t>(row)].BusinessType));
  // The command runs once the menu has closed; a triggered action is remembered, whether
  // the user clicked it or a key chose it. A notice handled while the menu was open may have
  // refilled the list: the command acts on the row clicked wherever it stands now, and on
  // nothing when it is gone.
  QAction* chosen = nullptr;
  connect(redInk, &QMenu::triggered, &menu, [&chosen](QAction* a) { chosen = a; });
  const clientnet::KeptRows clicked(&clientnet::_SAS_STOCKBILLREC::BillId, Rows(), {row});
  menu.exec(List()->viewport()->mapToGlobal(at));
  const int again = clicked.FindOneIn(Rows());
  if (again < 0) return;
  if (chosen == whole)
    MakeRedInk(again, true);
  else if (chosen == single && single->isEnabled())
    MakeRedInk(again, false);
}

void CInvtBillPage::MakeRedInk(int row, bool wholeBill) {
  if (row < 0 || static_cast<std::size_t>(row) >= Rows().size()) return;
  std::vector<std::string> ids;
  for (const clientnet::_SAS_STOCKBILLREC& r : Rows()) ids.push_back(r.BillId);
  std::pair<std::size_t, std::size_t> run{static_cast<std::size_t>(row), static_cast<std::size_t>(row)};
  if (wholeBill) run = billcommon::BillRunOf(ids, run.first, billcommon::kVerifiedBillNumberChars);
  // Copies: the notice after the red-ink bill's save queries the page again.
  const std::vector<clientnet::_SAS_BILLROWREC> reversal = billcommon::ReversalRows(Rows(), run.first, run.second);
  const std::vector<clientnet::_SAS_STOCKBILLREC> reversed(
      Rows().begin() + static_cast<std::ptrdiff_t>(run.first),
      Rows().begin() + static_cast<std::ptrdiff_t>(run.second) + 1);
  if (reversal.empty() || !MayMakeRedInk(reversed)) return;
  if (clientui::ShowIfFailed(this, clientnet::RequestBillImportHistory(NetPara(), &reversal))) return;
  CPendingBillPage* pending = PendingPageOf(reversal.front().BusinessType);
  // A red-ink bill is known by the rows it reverses: listed, its save is not in doubt.
  const ShowBillList look = [pending, &reversal](DoubtedBill bill) {
    if (pending == nullptr || !pending->ShowForALook(bill)) return DoubtAfterLook::kListFailed;
    return ListsRedInkOf(pending->Rows(), reversal) ? DoubtAfterLook::kFoundSaved : DoubtAfterLook::kListShown;
  };
  const int result = RunBillEditor(this, reversal.front(), reversal, look);
  if (pending != nullptr) pending->EndLooks();
  // Saved, it is a pending bill of its type: this page lists it only once it is verified.
  const PendingPageKind* listedOn = PendingKindOf(reversal.front().BusinessType);
  if (result == IDREDINKSAVED && listedOn != nullptr)
    ui::MessageBox(this, QString::fromUtf8(kRedInkSavedText).arg(QString::fromUtf8(listedOn->caption)));
}

bool CInvtBillPage::MayMakeRedInk(const std::vector<clientnet::_SAS_STOCKBILLREC>& reversed) {
  const RedInkCheck check = CheckRedInk(NetPara(), reversed);
  switch (check.found) {
    case RedInkFound::kNone: return true;
    case RedInkFound::kReversed: ui::MessageBox(this, QString::fromUtf8(kRedInkReversedText)); return false;
    case RedInkFound::kPending:
      ui::MessageBox(this,
                     QString::fromUtf8(kRedInkPendingText)
                         .arg(QString::fromStdString(check.pendingBill), QString::fromStdString(check.pendingMaker)));
      return false;
    case RedInkFound::kUnknown: break;
  }
  if (!clientnet::IsNetworkFailure(check.result)) {
    clientui::ShowIfFailed(this, check.result);  // the server's refusal says what is wrong
    return false;
  }
  ui::MessageBox(this, QString::fromStdString(check.result.message) + "\n" + QString::fromUtf8(kRedInkUnknownText));
  return false;
}

CPendingBillPage* CInvtBillPage::PendingPageOf(int businessType) const {
  const ui::CPropertySheet* sheet = GetParentSheet();
  for (int i = 0; sheet != nullptr && i < sheet->GetPageCount(); ++i) {
    auto* page = dynamic_cast<CPendingBillPage*>(sheet->GetPage(i));
    if (page != nullptr && page->kind().businessType == wire::BusinessTypeClass(businessType)) return page;
  }
  return nullptr;
}

}  // namespace velk::bills
