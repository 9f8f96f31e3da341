// The single opening balance of an owner's-equity ledger, one dialog class for the three
// (CEquityOpeningDlg, driven by an EquityLedgerKind of ledger_families.h): CPaidInCapitalDlg
// 4001, CCurrentProfitDlg 4103, CProfitDistributionDlg 4104.
//
// It opens with the stored amount ("0.00" without a row); when the ledger's rows cannot be
// listed it shows the failure and closes, offering nothing it could not read. "确定" (also
// Enter) replaces the stored row: delete, then add the entered amount (the whole text read as
// an amount, else refused before anything is sent, as is an amount wider than a row's money
// holds; 0 is stored too). A failed delete shows the failure and keeps
// the dialog open; a failed add puts the row it opened with back, shows the failure and
// keeps the dialog open, so the ledger never loses its balance to a refused add. When the
// network fails under the add, or the delete's answer is lost, the old figure may be gone and
// the new one stored or not: the ledger is listed again and what it holds is said
// (kEquityStoredText, then the dialog ends with IDOK; kEquityNotStoredText or
// kEquityUnknownText, and the typed figure stays for another "确定", which replaces whatever
// is stored by it). "取消"
// and Escape end it without a request.
//
// Controls: IDC_AMOUNT (kMoneyFieldChars), IDOK "确定", IDCANCEL "取消".
// Requests: 50241 at start; 50221 then 50201 on "确定" (50201 again to put the row back,
// 50241 to find out after a network failure).
// Returns IDOK after a stored amount, kLedgerNotShown (ledger_dialogs.h) when it could not
// open, IDCANCEL otherwise.
#pragma once

#include <optional>

#include "opening/ledger_families.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::opening {

// %1 the ledger's name as its label says it ("实收资本初始余额"), %2 the figure.
inline constexpr const char* kEquityStoredText = "保存时网络通讯中断，经重新查询：%1已经保存为 %2。";
// %2 kEquityHeldText with the figure stored, or kEquityNothingHeldText.
inline constexpr const char* kEquityNotStoredText =
    "保存时网络通讯中断，经重新查询：输入的%1没有保存，服务器上%2。输入的数额仍在对话框中，请按“确定”重新保存。";
inline constexpr const char* kEquityHeldText = "现在为 %1";
inline constexpr const char* kEquityNothingHeldText = "现在没有这项数据";
inline constexpr const char* kEquityUnknownText =
    "保存时网络通讯中断，也无法查询服务器上的%1：输入的数额可能没有保存，仍在对话框中，请稍后按“确定”重新保存。";

class CEquityOpeningDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CEquityOpeningDlg(QWidget* parent, const EquityLedgerKind& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Lists the ledger and says what it holds; true when that is the typed figure.
  bool SayWhatIsStored(double typed);

  const EquityLedgerKind& m_entry;
  std::optional<_OPENING_ROW> m_loaded;  // the row stored when the dialog opened
  QLineEdit* m_amount;
};

// One ledger's dialog: the family's class on that ledger's table entry.
template <const EquityLedgerKind& Entry>
class CEquityOpeningDlgOf : public CEquityOpeningDlg {
 public:
  explicit CEquityOpeningDlgOf(QWidget* parent) : CEquityOpeningDlg(parent, Entry) {}
};
using CPaidInCapitalDlg = CEquityOpeningDlgOf<kPaidInCapitalKind>;
using CCurrentProfitDlg = CEquityOpeningDlgOf<kCurrentProfitKind>;
using CProfitDistributionDlg = CEquityOpeningDlgOf<kProfitDistributionKind>;

}  // namespace velk::opening
