// The pending-bill page; see pending_bill_page.h.
#include "bills/pages/pending_bill_page.h"

#include <QBoxLayout>
#include <QPushButton>

#include <utility>

#include "bills/editors/bill_editor_factory.h"
#include "bills/pages/pending_bill_rows.h"
#include "bills/pages/take_back_check.h"
#include "bills/shell/operation_log.h"
#include "bills/shell/tessaro_context.h"
#include "clientnet/refresh_round.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/net_result_box.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

namespace velk::bills {
namespace {

billcommon::PendingPageSetup SetupOf(const PendingPageKind& kind) {
  return {.caption = kind.caption,
          .activePage = kind.activePage,
          .businessType = kind.businessType,
          .ids = {IDC_PENDING_SCOPE,
                  {IDC_PENDING_MAKER_LABEL, IDC_PENDING_MAKER_LIST, IDC_PENDING_PICK_MAKER},
                  IDC_PENDING_BILL_LIST},
          .scopeLabel = nullptr,
          .scopes = kPendingScopes,
          .makerIcons = kTessaroMemberIcons,
          .openDialogs = Tessaro().openDialogs,
          .storageArea = {},
          .columns = PendingColumns(kind),
          .rowColors = kind.rowColors};
}

}  // namespace

using clientnet::_SAS_BILLROWREC;

CPendingBillPage::CPendingBillPage(const PendingPageKind& kind, QWidget* parent)
    : billcommon::CPendingBillPage(SetupOf(kind), parent), m_kind(kind) {}

CPendingBillPage::~CPendingBillPage() = default;

// The new-bill buttons, the turned consignment's left of the page's own.
void CPendingBillPage::AddCommands(QBoxLayout* row) {
  const auto add = [&](int id, const NewBillButton& button) {
    QPushButton* pushed = ui::MakeButton(id, QString::fromUtf8(button.caption));
    connect(pushed, &QPushButton::clicked, this, [this, &button] { RunNewBillEditor(button); });
    row->addWidget(pushed);
  };
  if (m_kind.HasTurnedBill()) add(IDC_PENDING_NEW_TURNED_BILL, m_kind.newTurnedBill);
  add(IDC_PENDING_NEW_BILL, m_kind.newBill);
}

billcommon::RowCells CPendingBillPage::CellsOf(const _SAS_BILLROWREC& row) const {
  return PendingRowCells(m_kind, row);
}

// The page does not refill afterwards: the notice that follows a saved bill does. Only a
// look at the list after a save whose answer was lost refills it, since that notice may be
// lost too; the editor then comes back with its rows.
void CPendingBillPage::RunNewBillEditor(const NewBillButton& button) {
  _SAS_BILLROWREC head;
  head.BusinessType = button.headType;
  RunEditor(button.editorType, head, {}, TakenBack::kNo);
}

void CPendingBillPage::RunEditor(int editorType, const _SAS_BILLROWREC& head, const std::vector<_SAS_BILLROWREC>& rows,
                                 TakenBack takenBack) {
  const ShowBillList look = [this](DoubtedBill bill) {
    return LookAtTheList(bill) ? DoubtAfterLook::kListShown : DoubtAfterLook::kListFailed;
  };
  RunBillEditor(this, editorType, head, rows, look, takenBack);
  EndLooks();
}

void CPendingBillPage::EndLooks() {
  if (m_scopeBeforeLook) SelectScope(*std::exchange(m_scopeBeforeLook, std::nullopt));
}

// A bill the user saved is one of his own: under another scope the list may not hold it
// ("其他制单" with no maker chosen lists nothing, another maker's bills never hold it), and a
// user who does not find it there saves it twice. So that look lists his own bills, under
// "我的制单" for all to see, until the editor is done. A bill taken back is looked for where
// the user found it.
bool CPendingBillPage::LookAtTheList(DoubtedBill bill) {
  if (bill == DoubtedBill::kSaved && ScopeIndex() != kScopeOwn) {
    if (!m_scopeBeforeLook) m_scopeBeforeLook = ScopeIndex();
    SelectScope(kScopeOwn);  // refills
  } else {
    Refill();
  }
  return ListedCount().has_value();
}

bool CPendingBillPage::ShowForALook(DoubtedBill bill) {
  ui::CPropertySheet* sheet = GetParentSheet();
  if (sheet == nullptr || !sheet->SetActivePage(this)) return false;
  // The activation's refill was the look when it failed (its box said so) or listed the
  // user's own bills already; one refill more for nothing would cost a second box.
  if (!ListedCount() || (bill == DoubtedBill::kSaved && ScopeIndex() == kScopeOwn)) return ListedCount().has_value();
  return LookAtTheList(bill);
}

void CPendingBillPage::OnRowDoubleClicked(int row) {
  std::vector<std::string> ids;
  for (const _SAS_BILLROWREC& r : Rows()) ids.push_back(r.BillId);
  const auto [first, last] = billcommon::BillRunOf(ids, static_cast<std::size_t>(row), kPendingBillNumberChars);
  // Copies: the delete's notice refills the page while the editor is open.
  const std::vector<_SAS_BILLROWREC> bill(Rows().begin() + static_cast<std::ptrdiff_t>(first),
                                          Rows().begin() + static_cast<std::ptrdiff_t>(last) + 1);
  const std::vector<std::string> billIds(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                         ids.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  const TakeBackEnd end = TakeBack(billIds);
  if (!end.openEditor) return;
  if (end.takenAt)
    for (const _SAS_BILLROWREC& taken : bill)
      Tessaro().log.Write(*end.takenAt, BillTakenBackLine(taken, m_kind.blankInTakenBackLine));
  // Unless the bill is known to be gone, it may still be listed: the editor does not save it
  // again before the user has looked.
  RunEditor(bill.front().BusinessType, bill.front(), bill, end.takenAt ? TakenBack::kDeleted : TakenBack::kInDoubt);
}

// A lost answer is no failure to show: the bill may be gone, and with it every copy of its
// rows but the page's.
CPendingBillPage::TakeBackEnd CPendingBillPage::TakeBack(const std::vector<std::string>& rowIds) {
  const clientnet::_NET_RESULT r = clientnet::RequestBillDelete(NetPara(), &rowIds);
  if (!clientnet::AnswerLost(r)) {
    if (clientui::ShowIfFailed(this, r)) return {};
    return {.openEditor = true, .takenAt = r.time};
  }
  TakeBackCheck check = CheckTakeBack(NetPara(), m_kind.businessType, rowIds);
  const bool forgotten = check.found == TakeBackFound::kUnknown;
  while (check.found == TakeBackFound::kUnknown) {
    // The list may still show a bill the server no longer holds: a user asked whether to look
    // at the list, or told to, must not find it there as if it were read.
    ForgetRows(check.result.message);
    if (AskAfterTheLook(check.result, ui::Q(clientnet::SaidFor(r, kTakeBackUnknownText))) != ui::IDYES)
      return {.openEditor = true};
    check = CheckTakeBack(NetPara(), m_kind.businessType, rowIds);
  }
  // The server answers again: the list emptied for the question shows what it holds.
  if (forgotten) Refill();
  if (check.found == TakeBackFound::kNotTaken) {
    ui::MessageBox(this, ui::Q(clientnet::SaidFor(r, kTakeBackNotTakenText)));
    return {};
  }
  return {.openEditor = true, .takenAt = check.result.time};
}

int CPendingBillPage::AskAfterTheLook(const clientnet::_NET_RESULT& look, const QString& question) {
  if (clientnet::IsNetworkFailure(look)) m_lookUnanswered = look;
  const int answer = ui::MessageBox(this, question, ui::kDefaultCaption, ui::MB_YESNO | ui::MB_ICONQUESTION);
  m_lookUnanswered.reset();
  return answer;
}

// A refill while the question is open would wait out a time-out of the server that has just
// not answered, the question frozen meanwhile: it is owed until the server answers again
// (clientnet/refresh_round.h, clientnet/ui/client_startup.h), the list marked unread till then.
void CPendingBillPage::OnRefreshNotice(const ui::NoticeSet& notices) {
  if (m_lookUnanswered) {
    clientnet::RefreshRound::Note(*m_lookUnanswered);
    return;
  }
  billcommon::CPendingBillPage::OnRefreshNotice(notices);
}

}  // namespace velk::bills
