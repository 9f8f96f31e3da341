// CVoucherDlg: the frame every voucher dialog of the make-voucher dialog's menu is built on.
// A voucher dialog turns the user's choices for one business event into the lines of one
// balanced voucher; its only output is the make-voucher dialog's line vector.
//
// Life: constructed with its parent (the make-voucher dialog) and a pointer to the caller's
// vector, which it neither owns nor reads; run with DoModal and deleted by the caller.
// - Generate (OnGenerateVoucher, button 1110, 1120 in two dialogs) first refuses an amount
//   field (1124) whose text is not written as an amount ("金额格式不正确！", under "提示") or
//   is too large to read ("金额超出允许的范围！"), then
//   asks the dialog for its draft (MakeVoucher: its checks in order, then its lines built in a local vector). A
//   refusal shows its message under "提示" with the information icon (with Yes and No when
//   the draft asks so, the answer changing nothing) and changes nothing;
//   otherwise the caller's vector is replaced by the lines and the dialog ends with IDOK.
// - Cancel (button 2), Escape and the close box end with IDCANCEL; the vector stays as it was.
// - No button is the default: Enter with the focus off a push button ends the dialog with
//   IDOK without touching the vector (CDialog); Enter on a focused button presses it.
//
// The lookup-list shape: most funds dialogs arrange the same controls, each made here by its
// Make... function and wired to its shared handler (a dialog that lacks a control lacks its
// handler):
//   1078 partner list (icon 138; item data the BsRelationId)     1141 "查"  OnLookupPartner
//   1124 amount, a plain edit                                    EN_KILLFOCUS OnKillfocusAmount
//   1069 account combo "现金", "银行存款"                         CBN_SELCHANGE OnSelchangeAccount
//   1116 detail combo (the ledger's sub-accounts, item data the id)
//   1070 handler list "经手负责" (icons 141, 142, 136)           1138 "查"  OnLookupHandler
// Requests: 50142 (RequestSubAccList, its status ignored: a failure leaves the detail empty),
// the selection library's (CSelectBsRlRecDialog, CSelectMembRecDialog, CSelectMbBrRecDialog,
// with "CUR" and SEL_ITEMS). No notices. Every combo is left without a selection after it is
// filled unless the dialog selects an item itself.
//
// A dialog of the shape:
//
//   class CLoanVoucherDlg : public CVoucherDlg {
//     CLoanVoucherDlg(QWidget* parent, VoucherLines* lines) : CVoucherDlg(parent, lines) {
//       setWindowTitle(QString::fromUtf8(VoucherCaption(ID_LOAN)));  // the row's caption
//       auto* form = ...;
//       ui::AddFieldRow(form, "资金来源：", LookupRow(MakePartnerList(), MakePartnerLookup("请选择融资借款出资单位")));
//       ui::AddFieldRow(form, "融资金额：", MakeAmountEdit());
//       ... MakeAccountCombo(), MakeDetailCombo(), MakeHandlerList(), MakeHandlerLookup(...)
//       ... MakeGenerateButton() and a Cancel button (ui::IDCANCEL)
//     }
//     VoucherDraft MakeVoucher() override { /* Qt-free: checks, then VoucherBuilder */ }
//   };
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "finance/vouchers/amount_text_edit.h"
#include "finance/vouchers/lookup_list.h"
#include "finance/vouchers/voucher_draft.h"
#include "platform/ui/dialog.h"

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace velk::clientnet {
struct _SAS_BSRELATIONDETAIL;
}

namespace velk::finance {

inline constexpr int IDC_PARTNER_LIST = 1078;
inline constexpr int IDC_PARTNER_LOOKUP = 1141;
inline constexpr int IDC_AMOUNT = 1124;
inline constexpr int IDC_ACCOUNT = 1069;
inline constexpr int IDC_DETAIL = 1116;
inline constexpr int IDC_HANDLER_LIST = 1070;
inline constexpr int IDC_HANDLER_LOOKUP = 1138;
inline constexpr int IDC_GENERATE = 1110;
inline constexpr int IDC_GENERATE_1120 = 1120;  // the finance-cost and collection dialogs

inline constexpr const char* kGenerateText = "生成凭证";
inline constexpr const char* kLookupText = "查";
// The data set every voucher dialog reads: the current year.
inline constexpr const char* kCurrentYear = "CUR";

class CVoucherDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CVoucherDlg(QWidget* parent, VoucherLines* lines);

 protected:
  // The dialog's checks in its order, then its lines (or the first failed check's message).
  virtual VoucherDraft MakeVoucher() = 0;
  // The Generate contract (see above).
  void OnGenerateVoucher();

  // The maker of every line and the business date: the signed-in user, the financial date.
  static VoucherMaker Maker();

  // ---- the lookup-list shape ----
  CLookupList* MakePartnerList(std::vector<QIcon> images = PartnerImages());
  QPushButton* MakePartnerLookup(const char* selectionTitle);
  CAmountTextEdit* MakeAmountEdit();
  // The account combo with its items (no selection) and the detail combo beside it.
  QComboBox* MakeAccountCombo(const QStringList& items = {"现金", "银行存款"});
  QComboBox* MakeDetailCombo();
  CLookupList* MakeHandlerList(std::vector<QIcon> images = MemberImages());
  // selectionTitle nullptr: a button that does nothing.
  QPushButton* MakeHandlerLookup(const char* selectionTitle);
  QPushButton* MakeGenerateButton(int id = IDC_GENERATE);
  // The row at the bottom: Generate, then Cancel (id 2) with its text, on the right.
  void AddGenerateRow(QBoxLayout* layout, int generateId = IDC_GENERATE,
                      const QString& cancelText = QStringLiteral("取消"));

  // The amount field's text read as an amount (clientnet's ReadMoney); 0 without the field.
  // Generate refuses a text it cannot read before the kind's checks run.
  double Amount() const;
  // Rewrites an amount with two decimals; leaves a text that is no amount as it was typed.
  void OnKillfocusAmount();
  // Position 0 or 1 of the account combo: the detail combo gets that money ledger's
  // sub-accounts. Dialogs with more positions override it.
  virtual void OnSelchangeAccount();
  // Business-partner selection: on a choice, the partner list gets the relation, then
  // PartnerChosen runs, then the handler list gets the relation's member in charge (emptied,
  // and left empty when nobody is in charge). A cancel changes nothing.
  void OnLookupPartner(const char* selectionTitle);
  virtual void PartnerChosen(const clientnet::_SAS_BSRELATIONDETAIL& /*relation*/) {}
  // Member selection: on a choice the handler list gets the member.
  void OnLookupHandler(const char* selectionTitle);

  // What the lists and combos hold (none while nothing is chosen).
  std::optional<ChosenItem> Partner() const;
  std::optional<ChosenMember> Handler() const;
  std::optional<ChosenItem> Detail() const;
  int AccountPosition() const;  // -1: no selection

  VoucherLines* m_pLines;
  CLookupList* m_partnerList = nullptr;
  CAmountTextEdit* m_amountEdit = nullptr;
  QComboBox* m_accountCombo = nullptr;
  QComboBox* m_detailCombo = nullptr;
  CLookupList* m_handlerList = nullptr;
};

// ---- helpers for voucher dialogs of every shape ----

// Empties the combo and fills it with the ledger's sub-accounts in the server's order (text
// the name, item data the id), nothing selected; a failed request leaves it empty, silently.
void FillSubAccounts(QComboBox* combo, int ledger);
// Empties the combo and gives it that one item, selected.
void SetOnlyItem(QComboBox* combo, const QString& text, qint64 data);
// Adds items (no selection afterwards).
void AddComboItems(QComboBox* combo, const QStringList& items);
// A combo's selected item (item data and text), none without a selection.
std::optional<ChosenItem> SelectedItem(const QComboBox* combo);
// A lookup list's row as an item (item data and text) or as a member (item data, text, style).
std::optional<ChosenItem> RowItem(const CLookupList* list);
std::optional<ChosenMember> RowMember(const CLookupList* list);
// A lookup list with its "查" button on its right.
QWidget* LookupRow(CLookupList* list, QPushButton* lookup);
// A framed group with the rows "一级科目：" and "明细科目：".
QGroupBox* AccountGroup(const QString& title, QComboBox* account, QComboBox* detail);
// A drop-down list (not editable, not sorted) with its id.
QComboBox* MakeDropDownList(int id);

}  // namespace velk::finance
