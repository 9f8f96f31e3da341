// CPendingBillPage: the one class of the bill client's seven pending-bill pages, driven by the
// page's entry in pending_page_kinds.h (the seven named classes are in pending_bill_pages.h):
// the pending-bill page both bill programs share (billcommon/pending_bill_page.h) on the
// program context and Tessaro(), with the scopes "我的制单", "其他制单" and "所有制单 ", every
// storage area, the maker icons 141, 142 and 149 and "ActivePage" "0" to "6" in [Tessaro].
// On top of it, the bill client opens the page's editor for a new bill, and a double-clicked
// row takes its bill back for change: the whole bill is deleted on the server, one line per
// row goes to the operation log under the answer's time, and the editor of the bill's type
// opens with its rows (saving makes the bill anew under a new number; the editor's close box
// asks before the rows are lost).
//
// Controls: scope combo 1201, maker label 1202, maker list 1203, "查" 1204, first new-bill
// button 1205, second new-bill button 1206 (purchase and sales pages), bill list 1207.
// Requests: 31141-31161 (the list, by the page's type and the scope), 31121 (taking back);
// the editors send 31101.
// A failed delete shows the server's text ("提示").
// A take-back whose answer never came may have deleted the bill: the page keeps the rows it
// copied and lists the bills to find out (take_back_check.h). Gone, it logs them under the
// list's answer time and opens the editor; still listed, it says so (kTakeBackNotTakenText);
// when the list fails too it asks whether to look again (kTakeBackUnknownText), and No
// opens the editor with the rows unlogged, since dropping them could lose the bill; that
// editor does not save them before the user has looked at the list (bill_in_doubt.h), since
// the bill may still be in it. The page's own list, not read since, is emptied and marked
// unread before the question: it may show a bill the server no longer holds, and is read
// again once a look is answered, or by the next refill. A notice's refill while the question
// is open is owed until the server answers again, not waited out behind the question.
// The editors' look at the list after a save whose answer never came selects "我的制单",
// where the saved bill is listed whatever the scope was, and the scope the user had comes
// back (its maker with it) once the editor is done; a look for a bill taken back lists the
// page under its scope, where the user found the bill. A red-ink bill is a pending bill of its
// type: the verified page's editors look for it on its page the same way
// (bills/pages/invt_bill_page.h).
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "billcommon/pending_bill_page.h"
#include "bills/editors/bill_editor_factory.h"
#include "bills/editors/bill_in_doubt.h"
#include "bills/pages/pending_page_kinds.h"
#include "clientnet/net_result.h"
#include "platform/clock/clock.h"

namespace velk::bills {

inline constexpr int IDC_PENDING_SCOPE = 1201;
inline constexpr int IDC_PENDING_MAKER_LABEL = 1202;
inline constexpr int IDC_PENDING_MAKER_LIST = 1203;
inline constexpr int IDC_PENDING_PICK_MAKER = 1204;
inline constexpr int IDC_PENDING_NEW_BILL = 1205;
inline constexpr int IDC_PENDING_NEW_TURNED_BILL = 1206;
inline constexpr int IDC_PENDING_BILL_LIST = 1207;

inline constexpr const char* kTakeBackNotTakenText =
    "网络通讯错误：接受应答超时！单据没有取回，仍在单据列表中，请核实！";
inline constexpr const char* kTakeBackUnknownText =
    "网络通讯错误：接受应答超时！无法确认单据是否已经取回。\n是否重新查看单据列表？选“否”则打开单据编辑，"
    "保存前请先查看单据列表。";

class CPendingBillPage : public billcommon::CPendingBillPage {
  Q_OBJECT

 public:
  explicit CPendingBillPage(const PendingPageKind& kind, QWidget* parent = nullptr);
  ~CPendingBillPage() override;

  const PendingPageKind& kind() const { return m_kind; }

  // The editors' look at the list for the bill in doubt: false when the refill failed (its
  // box shown). EndLooks selects again the scope a look replaced, once the editor is done.
  bool LookAtTheList(DoubtedBill bill);
  void EndLooks();
  // The same look for an editor another page opened (the verified page's red-ink editors: a
  // red-ink bill is a pending bill of this page's type): the page becomes the sheet's active
  // page, which refills it, and then lists the user's own bills.
  bool ShowForALook(DoubtedBill bill);

 protected:
  void AddCommands(QBoxLayout* row) override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;
  billcommon::RowCells CellsOf(const clientnet::_SAS_BILLROWREC& row) const override;
  void OnRowDoubleClicked(int row) override;

 private:
  void RunNewBillEditor(const NewBillButton& button);
  // RunBillEditor with the page's look at the list; the scope a look replaced is selected
  // again once the editor is done.
  void RunEditor(int editorType, const clientnet::_SAS_BILLROWREC& head,
                 const std::vector<clientnet::_SAS_BILLROWREC>& rows, TakenBack takenBack);
  // How a take-back ended: whether the editor opens with the rows, and when the bill is known
  // to have left the server, the time its log lines carry.
  struct TakeBackEnd {
    bool openEditor = false;
    std::optional<clock::DateTime> takenAt;
  };
  TakeBackEnd TakeBack(const std::vector<std::string>& rowIds);
  // The question after a look at the list that failed (`look`, its result): the answer.
  int AskAfterTheLook(const clientnet::_NET_RESULT& look, const QString& question);

  const PendingPageKind& m_kind;
  std::optional<int> m_scopeBeforeLook;  // while a look lists the user's own bills
  // While the question after a look the server did not answer is open: that look's failure.
  std::optional<clientnet::_NET_RESULT> m_lookUnanswered;
};

}  // namespace velk::bills
