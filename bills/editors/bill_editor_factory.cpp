// Opening a bill editor by business type; see bill_editor_factory.h.
#include "bills/editors/bill_editor_factory.h"

#include "bills/editors/alloc_bill_dlg.h"
#include "bills/editors/stock_bill_dlg.h"
#include "bills/editors/trade_bill_dlg.h"
#include "platform/ui/message_box.h"
#include "wire/codes.h"

namespace velk::bills {

std::unique_ptr<CBillEditorDlg> MakeBillEditor(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                                               const std::vector<clientnet::_SAS_BILLROWREC>& rows) {
  // The head's own BusinessType picks the editor; a new bill whose head carries no type goes
  // through the overload below instead.
  return MakeBillEditor(parent, head.BusinessType, head, rows);
}

std::unique_ptr<CBillEditorDlg> MakeBillEditor(QWidget* parent, int editorType, const clientnet::_SAS_BILLROWREC& head,
                                               const std::vector<clientnet::_SAS_BILLROWREC>& rows) {
  // Each case passes the address of `rows` together with the head as given. In RunBillEditor that
  // address is heldRows.
  switch (editorType) {
    case wire::BT_PURCHASE: return std::make_unique<CPurchaseReceiptBillDlg>(parent, head, &rows);
    case wire::BT_SALES: return std::make_unique<CSalesDeliveryBillDlg>(parent, head, &rows);
    case wire::BT_SPLITMERGE: return std::make_unique<CSplitMergeBillDlg>(parent, head, &rows);
    case wire::BT_PROFITLOSS: return std::make_unique<CProfitLossBillDlg>(parent, head, &rows);
    case wire::BT_CONSIGNIN: return std::make_unique<CConsignInBillDlg>(parent, head, &rows);
    case wire::BT_CONSIGNOUT: return std::make_unique<CConsignOutBillDlg>(parent, head, &rows);
    case wire::BT_CONSIGNIN_PURCHASE: return std::make_unique<CConsignInToPurchaseDlg>(parent, head, &rows);
    case wire::BT_CONSIGNOUT_SALES: return std::make_unique<CConsignOutToSalesDlg>(parent, head, &rows);
    case wire::BT_ALLOCATION: return std::make_unique<CAllocBillDlg>(parent, head, &rows);
    // Any other type gives nullptr. RunBillEditor turns that into the result 0 before any window
    // opens.
    default: return nullptr;
  }
}

int RunBillEditor(QWidget* parent, const clientnet::_SAS_BILLROWREC& head,
                  const std::vector<clientnet::_SAS_BILLROWREC>& rows, const ShowBillList& showList,
                  TakenBack takenBack) {
  return RunBillEditor(parent, head.BusinessType, head, rows, showList, takenBack);
}

int RunBillEditor(QWidget* parent, int editorType, const clientnet::_SAS_BILLROWREC& head,
                  const std::vector<clientnet::_SAS_BILLROWREC>& rows, const ShowBillList& showList,
                  TakenBack takenBack) {
  // These are local copies because each round reopens the editor on what the previous one held,
  // not on the caller's const head and rows.
  clientnet::_SAS_BILLROWREC heldHead = head;
  std::vector<clientnet::_SAS_BILLROWREC> heldRows = rows;
  // kDeleted and kInDoubt both mark the rows as a taken-back bill's. Only kInDoubt also starts the
  // first editor in doubt, about a bill not taken back (kNotTakenBack).
  const bool inDoubt = takenBack == TakenBack::kInDoubt;
  // A take-back in doubt is a look whose list could not be listed: nothing seen yet.
  DoubtAfterLook doubt = inDoubt ? DoubtAfterLook::kListFailed : DoubtAfterLook::kNone;
  DoubtedBill doubted = inDoubt ? DoubtedBill::kNotTakenBack : DoubtedBill::kSaved;
  bool holdsTakenBack = takenBack != TakenBack::kNo;
  // The loop repeats only while an editor closes with IDCHECKLIST and a showList is given; every
  // other result leaves it.
  for (;;) {
    std::unique_ptr<CBillEditorDlg> editor = MakeBillEditor(parent, editorType, heldHead, heldRows);
    if (!editor) return 0;
    // Both calls come before DoModal. On the first round with TakenBack::kNo they pass kNone,
    // kSaved and no take-back.
    editor->CarryDoubt(doubt, doubted);
    if (holdsTakenBack) editor->HoldTakenBackBill();
    const int result = editor->DoModal();
    if (result != IDCHECKLIST || !showList) return result;
    // These are read back before the reset: the head with its last saved values, the rows (the
    // ones moved into the row editors among them) and which bill the doubt is about.
    heldHead = editor->Head();
    heldRows = editor->Rows();
    doubted = editor->Doubted();
    holdsTakenBack = editor->HoldsTakenBackBill();
    // The closed editor is destroyed before the list is refilled.
    editor.reset();
    // showList's answer becomes the next editor's doubt. On kListFailed it has already shown its
    // failure, so no backToEditor text follows and the editor comes back as doubtful as it left.
    doubt = showList(doubted);
    if (doubt != DoubtAfterLook::kListFailed)
      ui::MessageBox(parent, QString::fromUtf8(DoubtTextsOf(doubted).backToEditor));
  }
}

}  // namespace velk::bills
