// CBillEditorDlg: the one frame of the bill client's nine modal bill editors, driven by the
// editor's kind (bill_editor_kinds.h). The user composes a bill row by row and saves it with
// request 31101; the rows of a pending bill taken back for change come in preloaded (and are
// saved as a new bill), the reversal rows of a red-ink bill come in read-only.
//
// Construction: (kind, parent, head, rows). The head carries the bill-level values (person in
// charge, relation, payment mode, summary; for a red-ink bill a ReverseId, which makes the
// editor read-only); the caller's rows are copied and never written. Openers use the nine
// classes of stock_bill_dlg.h, trade_bill_dlg.h and alloc_bill_dlg.h, or RunBillEditor
// (bill_editor_factory.h).
//
// Controls (ids below): maker display, party picker (consignment and trade editors),
// person-in-charge picker, payment modes (trade), summary, rows list with the total (trade),
// and in the group box the storage area (allocation: out area and in area), goods name, unit,
// model combo, "查", action type (stock-only editors), quantity, price and money (trade),
// row remark, "添加明细", "清空内容"; "保存后退出", "保存单据", "退出".
//
// Requests: 50142 (storage areas, at initialisation; not for a red-ink bill), 30143 (goods by model, whenever the
// model combo takes the focus and on notice 130), 20244 (the party's member in charge,
// whenever the party picker gets an entry, unless the server left the program's last request
// unanswered: clientui::ServerNotAnswering), 31101 (save). The opening's requests are one read:
// once the server leaves one unanswered, the others are not sent (the preset party's member in
// charge is not waited for). A failed storage-area or goods read leaves its drop-down list
// empty and marked unread (clientnet/ui/unread_lists.h) and says what was not read: the
// storage areas once the editor shows (it opens all the same, with no areas to choose; it may
// hold the only copy of a bill's rows), the goods when the focus came for them. While the
// server leaves a read of the editor unanswered, the model combo's focus sends nothing (the
// combo marked, nothing said again): each focus would freeze the editor for a time-out. Once
// the server answers a request of the program again (clientui::kNoticeServerAnswers), the
// lists left unread are read again. A failed relation request shows nothing.
//
// After a successful save: one operation-log line per row with the answer's date and time;
// then the editor closes when "保存后退出" is ticked or the bill is a red-ink bill, and is
// otherwise emptied for the next bill (person in charge, summary, rows; a trade editor also
// its party and total).
//
// A save whose answer never came may have stored the bill: the editor says so and offers a
// look at the bill list (kCheckListQuestion); Yes closes it with IDCHECKLIST, its head and
// rows left for RunBillEditor to open it again with (Head(), Rows()), No keeps it with its
// rows, and a later save is not sent but asks again (clientui::CSaveInDoubt); "退出" says the
// bill may already be stored instead of calling the rows the only copy. The editor
// opened again carries the doubt on (CarryDoubt): after a list the user was shown, its first
// save asks whether to save again (kSaveAgainQuestion, 否 the default); after a list that holds the bill (a
// red-ink bill, known by the rows it reverses), its save says the bill is stored and sends
// nothing (kFoundSavedText); after a list that could not be refilled, it is still in doubt and
// asks as the editor before the look did. An editor opened
// on the rows of a take-back whose answer never came carries the same doubt from the start,
// in the words of its own bill (bill_in_doubt.h): the bill may still be listed, and "退出"
// says so.
//
// A double-click moves a row (an allocation line: its pair) out of the list into the row
// editors, from where "添加明细" adds it again, last, and "清空内容" lets it go. The row editors
// hold one row at a time: while they hold one (goods, model, quantity or remark), a
// double-click is refused in words (kRowInEditorsText) and changes nothing.
//
// A pending bill taken back (HoldTakenBackBill) was deleted on the server: until a save
// stores it anew the editor holds all that is left of it. So "退出" asks whatever the list
// and the row editors hold, in words that say the bill is no longer on the server
// (kExitTakenBackQuestion); a new bill asks only while rows are listed (kExitQuestion). While
// a save or the take-back is in doubt, the doubt's words are asked instead. Every question
// but a new bill's defaults to 取消, so that Enter out of habit keeps the bill. Once a look has
// found the red-ink bill stored (kFoundSaved), "退出" asks nothing and ends as that save would
// have (IDREDINKSAVED: the opener says where it waits).
//
// Notices: 130 refills the rows list and rebuilds the model combo; 101 and 120 reload the
// popup of the person or party picker while it is open (the user keeps their place).
// Keys: Enter and Escape do nothing anywhere. The close box asks the question of "退出" when
// it does; Cancel keeps the editor open.
// Returns IDOK when it closes itself ("退出", a closing save of a bill that is not a red-ink
// bill), IDREDINKSAVED after the save of a red-ink bill (its opener says where the bill waits),
// also when it is left after a look found it stored, IDCANCEL by the close box, IDCHECKLIST for
// the look at the list (the opener refills it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bills/editors/bill_editor_kinds.h"
#include "bills/editors/bill_editor_rows.h"
#include "bills/editors/bill_in_doubt.h"
#include "clientnet/bill_requests.h"
#include "clientnet/net_result.h"
#include "clientnet/ui/save_in_doubt.h"
#include "platform/ui/dialog.h"
#include "selectlib/sas_records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace velk::clientui {
class CAmountEdit;
class CListCtrlEx;
class CMoneyEdit;
}  // namespace velk::clientui

namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::clientnet {
class QueryRead;
}

namespace velk::bills {

inline constexpr int IDC_BILL_MAKER = 1101;
inline constexpr int IDC_BILL_PARTY = 1102;
inline constexpr int IDC_BILL_PERSON = 1103;
inline constexpr int IDC_BILL_PAYMENT = 1104;
inline constexpr int IDC_BILL_SUMMARY = 1105;
inline constexpr int IDC_BILL_ROWS = 1106;
inline constexpr int IDC_BILL_TOTAL = 1107;
inline constexpr int IDC_BILL_AREA = 1108;     // the storage area; the out area of an allocation
inline constexpr int IDC_BILL_IN_AREA = 1109;  // the allocation's in area
inline constexpr int IDC_BILL_GOODS_NAME = 1110;
inline constexpr int IDC_BILL_UNIT = 1111;
inline constexpr int IDC_BILL_MODEL = 1112;
inline constexpr int IDC_BILL_LOOKUP = 1113;
inline constexpr int IDC_BILL_ACTION = 1114;
inline constexpr int IDC_BILL_QUANTITY = 1115;
inline constexpr int IDC_BILL_PRICE = 1116;
inline constexpr int IDC_BILL_MONEY = 1117;
inline constexpr int IDC_BILL_REMARK = 1118;
inline constexpr int IDC_BILL_ADD = 1119;
inline constexpr int IDC_BILL_CLEAR = 1121;
inline constexpr int IDC_BILL_QUIT_AFTER_SAVE = 1122;
inline constexpr int IDC_BILL_SAVE = 1123;
inline constexpr int IDC_BILL_EXIT = 1124;

// The editor's result when it closed for a look at the bill list after a lost answer.
inline constexpr int IDCHECKLIST = ui::IDRETRY;
// The editor's result when the save of a red-ink bill closed it.
inline constexpr int IDREDINKSAVED = ui::IDYES;

class CBillEditorDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CBillEditorDlg(const BillEditorKind& kind, QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                 const std::vector<clientnet::_SAS_BILLROWREC>* rows);
  ~CBillEditorDlg() override;

  const BillEditorKind& kind() const { return m_kind; }
  bool IsReadOnly() const { return !m_head.ReverseId.empty(); }
  int CurrentGoodsId() const { return m_curGoodsId; }
  // The bill as the editor holds it: the head with the values of its last save, the rows.
  const clientnet::_SAS_BILLROWREC& Head() const { return m_head; }
  const std::vector<clientnet::_SAS_BILLROWREC>& Rows() const { return m_rows; }
  // Before DoModal, for an editor opened again after a look at the list, or on the rows of a
  // take-back in doubt (kListFailed: no list seen yet).
  void CarryDoubt(DoubtAfterLook doubt, DoubtedBill bill = DoubtedBill::kSaved);
  // The bill the editor's doubt is about, once it closed with IDCHECKLIST.
  DoubtedBill Doubted() const { return m_doubted; }
  // Before DoModal: the rows are those of a pending bill taken back (deleted on the server, or
  // perhaps, when the take-back's answer never came). Until a save stores them, the editor holds
  // the bill's only copy; HoldsTakenBackBill tells an editor opened again after a look.
  void HoldTakenBackBill() { m_takenBack = true; }
  bool HoldsTakenBackBill() const { return m_takenBack; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;  // the close box
  void OnRefreshNotice(const ui::NoticeSet& notices) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout.
  void BuildTopLine(QVBoxLayout* layout);
  void BuildRowEditors(QVBoxLayout* layout);
  void BuildBottomLine(QVBoxLayout* layout);
  void SetUpRowsList();

  // Initialisation steps.
  void ShowMaker();
  bool LoadStorageAreas(clientnet::QueryRead& read);
  void SetReadOnly();
  // The failure of the opening's read, said once the editor shows.
  void SayOnceShown(const clientnet::_NET_RESULT& failure, const char* what);

  // Goods.
  bool RebuildGoodsList(clientnet::QueryRead& read);
  void OnModelFocused();
  void ResolveGoods();
  // A read of the editor the server left unanswered: kept until it answers again.
  void NoteUnanswered(const clientnet::QueryRead& read);
  // What a notice or the server's answering again reads again.
  void ReadAgain(const ui::NoticeSet& notices);
  void OnGoodsLookup();

  // Rows.
  RowInputs ReadInputs();
  void ShowInputs(const RowInputs& in);
  void OnAddRow();
  void ClearRowEditors();
  void OnRowDoubleClicked(int row);
  void RefillRows();

  // Trade editors.
  void OnPartyChanged();
  void OnPriceKillFocus();
  void OnMoneyKillFocus();

  // Bill.
  void OnQuitAfterSaveClicked();
  void OnSave();
  void OnExit();
  void ResetForNextBill();
  SaveInputs ScreenInputs() const;
  void TakeScreenIntoHead();
  bool MaySaveAgain();
  bool RowInEditors() const;
  bool MayLeave();
  // "退出" and the close box: ends with `result` unless the user keeps the editor.
  void Leave(int result);
  bool PreTranslateMessage(QEvent* event);

  const BillEditorKind& m_kind;
  clientnet::_SAS_BILLROWREC m_head;
  std::vector<clientnet::_SAS_BILLROWREC> m_rows;
  // The row (an allocation line: its pair) a double-click moved out of the list into the row
  // editors, until 添加明细 puts it back or 清空内容 lets it go: a look at the list that ends the
  // editor returns it with the listed ones, since the row editors are not carried over.
  std::vector<clientnet::_SAS_BILLROWREC> m_rowsInEditors;
  std::vector<selectlib::_SAS_INVENTORYREC> m_goods;  // behind the model combo's entries
  int m_curGoodsId = -1;
  clientui::CSaveInDoubt m_saveInDoubt;
  // What the last look at the list left: kListShown until the first save has asked,
  // kFoundSaved for good; kListFailed is carried by m_saveInDoubt.
  DoubtAfterLook m_afterLook = DoubtAfterLook::kNone;
  DoubtedBill m_doubted = DoubtedBill::kSaved;
  bool m_takenBack = false;                            // the rows are a taken-back bill's, not yet stored anew
  std::optional<clientnet::_NET_RESULT> m_unanswered;  // a read's failure, until the server answers

  QListWidget* m_maker = nullptr;
  selectlib::CSelectIdCtrl* m_party = nullptr;  // editors with a party
  selectlib::CSelectIdCtrl* m_person = nullptr;
  QComboBox* m_payment = nullptr;  // trade
  QLineEdit* m_summary = nullptr;
  clientui::CListCtrlEx* m_list = nullptr;
  QLineEdit* m_total = nullptr;  // trade
  QComboBox* m_area = nullptr;
  QComboBox* m_inArea = nullptr;  // allocation
  QLineEdit* m_goodsName = nullptr;
  QLineEdit* m_unit = nullptr;
  QComboBox* m_model = nullptr;
  QPushButton* m_lookup = nullptr;
  QComboBox* m_action = nullptr;  // stock-only
  clientui::CAmountEdit* m_quantity = nullptr;
  clientui::CMoneyEdit* m_price = nullptr;  // trade
  clientui::CMoneyEdit* m_money = nullptr;  // trade
  QLineEdit* m_remark = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_clear = nullptr;
  QCheckBox* m_quitAfterSave = nullptr;
};

}  // namespace velk::bills
