// What the voucher dialog tests share: an earlier voucher of three sub-numbers standing in
// the caller's vector (so "untouched" and "replaced" show), a dialog shown as the
// make-voucher dialog shows it and driven through its controls by id, and the check of the
// generated lines field by field.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "clientnet/ui/client_startup.h"
#include "finance/vouchers/voucher_draft.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::finance::testing {

// The focus leaves the control, as when the user tabs or clicks elsewhere (EN_KILLFOCUS).
void LeaveField(QWidget* control);

// Three lines on sub-numbers 1 to 3, as an earlier sub-dialog or a reversal left them.
VoucherLines EarlierVoucher();

// One expected line: what the dialog's table gives; the common values are checked besides
// (sub-number 1, line number by position, the session's user as maker, the financial date,
// no voucher id, bill, goods, quantity, remark, reversal or receivable item).
struct WantLine {
  int ledger = 0;
  std::string ledgerName;
  int sub = 0;
  std::string subName;
  int member = 0;
  std::string memberName;
  int memberStyle = 0;
  int relation = 0;
  std::string relationName;
  int side = 0;
  double money = 0;
  int flag = 0;
};

void ExpectVoucher(const VoucherLines& got, const std::string& descript, const std::vector<WantLine>& want,
                   const clientui::ClientSession& session);

// The caller's vector (holding EarlierVoucher) and a voucher dialog on it.
template <class Dlg>
struct VoucherOnLines {
  template <class... Extra>
  explicit VoucherOnLines(Extra&&... extra)
      : callerLines(EarlierVoucher()),
        dlgObject(std::make_unique<Dlg>(nullptr, &callerLines, std::forward<Extra>(extra)...)) {}
  VoucherLines callerLines;
  std::unique_ptr<Dlg> dlgObject;
};

// A voucher dialog on the caller's vector, shown as the make-voucher dialog shows it and
// driven from the test body through its controls; popups and boxes go through the driver.
template <class Dlg>
class ShownVoucher : private VoucherOnLines<Dlg>, public ui::testing::Controls {
 public:
  // `extra`: constructor arguments after the parent and the lines (a table entry).
  template <class... Extra>
  explicit ShownVoucher(ui::testing::DialogDriver& driver, Extra&&... extra)
      : VoucherOnLines<Dlg>(std::forward<Extra>(extra)...), Controls(this->dlgObject.get()), m_driver(driver) {
    this->dlgObject->show();
    this->dlgObject->activateWindow();
    ui::testing::WaitUntil([&] { return this->dlgObject->isActiveWindow(); }, 2000);
  }

  Dlg& dialog() { return *this->dlgObject; }
  const VoucherLines& lines() const { return this->callerLines; }

  // Presses Generate: the message it showed, or "" when it showed none.
  QString Generate(int id = 1110) {
    const int before = m_driver.Messages().Count();
    Click(id);
    const QStringList texts = m_driver.Messages().Texts();
    return texts.size() > before ? texts.back() : QString();
  }
  // Ended with IDOK (Generate passed).
  bool Accepted() const { return !this->dlgObject->isVisible() && this->dlgObject->result() == 1; }

 private:
  ui::testing::DialogDriver& m_driver;
};

}  // namespace velk::finance::testing
