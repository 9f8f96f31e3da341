// The single opening balance of an owner's-equity ledger, one dialog class for the three
// (CEquityOpeningDlg, driven by an EquityLedgerKind of ledger_families.h): CPaidInCapitalDlg
// 4001, CCurrentProfitDlg 4103, CProfitDistributionDlg 4104.
//
// It opens with the stored amount ("0.00" without a row); when the ledger's rows cannot be
// listed it shows the failure and closes, offering nothing it could not read. "确定" (also
// Enter) replaces the stored row: delete, then add the entered amount (the whole text read as
// an amount, else refused before anything is sent, as is an amount wider than a row's money
// holds; 0 is stored too). A failed delete shows the failure and keeps the dialog open; a
// failed add puts the row it opened with back, shows the failure and keeps the dialog open, so
// the ledger never loses its balance to a refused add. A put-back that fails too is said with
// the add's refusal (kEquityRefusedText): the old figure deleted and not stored again, or, its
// answer lost, what the ledger listed again shows, or both possibilities when that list does
// not come either (kEquityOldMayBeBackText). When the network fails under the add,
// or the delete's answer is lost, the old figure may be gone and the new one stored or not:
// the ledger is listed again and what it holds is said (kEquityStoredText, then the dialog
// ends with IDOK; kEquityNotStoredText), or, when that list does not come either, both
// possibilities of each figure (kEquityUnknownText); the typed figure stays for another
// "确定", which replaces whatever is stored by it. "取消" and Escape end it without a request,
// except after such a "确定": the ledger is listed first, and the dialog ends at once only when
// it holds the figure it opened with (or the typed one, said); otherwise the user is asked,
// with what it holds (kEquityLeaveNotStoredQuestion) or with both possibilities
// (kEquityLeaveUnknownQuestion), No keeping the typed figure in the dialog.
//
// Controls: IDC_AMOUNT (kMoneyFieldChars), IDOK "确定", IDCANCEL "取消".
// Requests: 50241 at start; 50221 then 50201 on "确定" (50201 again to put the row back,
// 50241 to find out after a network failure, and on "取消" after one).
// Returns IDOK after a stored amount, kLedgerNotShown (ledger_dialogs.h) when it could not
// open, IDCANCEL otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// %1 the ledger's name, %2 what may have become of the figure it opened with, %3 of the typed one.
inline constexpr const char* kEquityUnknownText =
    "保存时网络通讯中断，现在也无法查询服务器上的%1：%2；%3。输入的数额仍在对话框中，服务器恢复后请按“确定”重新保存。";
inline constexpr const char* kEquityOldGoneText = "原来的 %1 已经删除";
// After a refused add whose put-back of the old figure failed or got no answer.
inline constexpr const char* kEquityOldNotPutBackText = "原来的 %1 已经删除，没有能够重新保存";
inline constexpr const char* kEquityOldMayBeBackText =
    "原来的 %1 已经删除，重新保存它时没有收到应答，可能已经重新保存，也可能没有保存";
// %1 the add's refusal, %2 what has become of the old figure (one of the two above).
inline constexpr const char* kEquityRefusedText = "%1\n%2；输入的数额没有保存，仍在对话框中。";
inline constexpr const char* kEquityOldMayBeGoneText = "原来的 %1 可能已经删除，也可能仍保存着";
inline constexpr const char* kEquityNoOldText = "原来没有这项数据";
inline constexpr const char* kEquityTypedNotStoredText = "输入的 %1 没有保存";
inline constexpr const char* kEquityTypedMayBeStoredText = "输入的 %1 可能已经保存，也可能没有保存";
// Asked by "取消" after a "确定" that left the ledger changed or in doubt: %1 to %3 as above.
inline constexpr const char* kEquityLeaveUnknownQuestion =
    "上次保存时网络通讯中断，现在也无法查询服务器上的%1：%2；%3。退出后输入的数额不再保留。确认是否要退出？";
// %1 the ledger's name, %2 kEquityHeldText or kEquityNothingHeldText.
inline constexpr const char* kEquityLeaveNotStoredQuestion =
    "经重新查询：输入的%1没有保存，服务器上%2。退出后输入的数额不再保留。确认是否要退出？";

class CEquityOpeningDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CEquityOpeningDlg(QWidget* parent, const EquityLedgerKind& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // What a "确定" that did not end the dialog may have left of the figure it opened with.
  enum class Old {
    kMayBeDeleted,  // its delete went out and the answer never came
    kDeleted,       // a delete was answered, and it was not stored again
    kMayBeBack,     // deleted, and its put-back after a refused add went out without an answer
  };
  // What a "确定" that did not end the dialog may have left on the server.
  struct Unsettled {
    double typed = 0;  // the figure it was to store
    Old old = Old::kMayBeDeleted;
    bool typedMayBeStored = false;  // the add went out and its answer never came
  };

  // The ledger's rows, nothing when they did not come (nothing said).
  std::optional<std::vector<_OPENING_ROW>> LookUp() const;
  // Lists the ledger and says what it holds; true when that is the typed figure.
  bool SayWhatIsStored();
  // The add of `typed` was refused after the figure opened with was deleted: puts that one
  // back and says the refusal, with what became of it when the put-back failed.
  void PutBackAfterRefusal(double typed, const clientnet::_NET_RESULT& refusal);
  // What has become, or may have, of the figure it opened with.
  QString OldFigure() const;
  QString Name() const;
  // What kEquityUnknownText and kEquityLeaveUnknownQuestion say of the two figures.
  QString Unknown(const char* text) const;

  const EquityLedgerKind& m_entry;
  std::optional<_OPENING_ROW> m_loaded;  // the row stored when the dialog opened
  std::optional<Unsettled> m_unsettled;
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
