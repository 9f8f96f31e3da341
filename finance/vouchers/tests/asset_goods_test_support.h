// What the tests of the asset, deferred-item and goods voucher dialogs share: a voucher line
// seen as a row of the fields a dialog sets (so a table of expected rows reads like the
// dialogs' tables and a difference prints field by field), an earlier voucher standing in
// the caller's vector (so "untouched" shows), a dialog shown as the make-voucher dialog
// shows it and driven through its controls, and holdings posted for a test.
#pragma once

#include <QString>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "clientnet/voucher_line.h"
#include "finance/testing/finance_books.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
class CDialog;
}

class QWidget;

namespace velk::finance::agtest {

using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

// The fields of one voucher line that a dialog decides. Money as "%-.2f".
struct Row {
  int tab = 0;
  int line = 0;
  int ledger = 0;
  std::string ledgerName = {};
  int sub = 0;
  std::string subName = {};
  int member = 0;
  int memberStyle = 0;
  std::string memberName = {};
  int relation = 0;
  std::string relationName = {};
  int goods = 0;
  std::string goodsName = {};
  std::string goodsModel = {};
  std::string goodsUnit = {};
  int side = 0;
  int quantity = 0;
  std::string money = "0.00";
  int flag = 0;
  std::string bill = {};
  std::string remark = {};
  bool operator==(const Row&) const = default;
};
void PrintTo(const Row& row, std::ostream* os);
std::vector<Row> RowsOf(const VoucherLines& lines);

// What every line of a voucher shares: maker, business date, summary, and nothing of a
// voucher id, reversal or receivable item. Fails the test on the first line that differs.
struct Common {
  int makerId = 0;
  int makerStyle = 0;
  std::string makerName = {};
  std::string date = {};
  std::string summary = {};
};
void ExpectCommon(const VoucherLines& lines, const Common& want);
// The signed-in user of the session, the financial date and the summary.
Common SessionCommon(const clientui::ClientSession& session, const std::string& summary);

// Two lines on sub-numbers 1 and 2, as an earlier sub-dialog left them.
VoucherLines EarlierVoucher();

// The focus leaves the control, as when the user tabs or clicks elsewhere.
void LeaveField(QWidget* control);
// Clicks a cell of a list with the left button, as a user does.
void ClickCell(const ui::testing::Controls& d, int listId, int row, int column);
// The texts of a list's rows, cells joined by "|".
QStringList ListRows(const ui::testing::Controls& d, int listId);

// The voucher dialog registered under a make-voucher command, on a caller's vector holding
// EarlierVoucher, shown as the make-voucher dialog shows it (OnInitDialog has run) and driven
// from the test body through its controls; popups and message boxes go through the driver.
class OpenVoucher : public ui::testing::Controls {
 public:
  OpenVoucher(ui::testing::DialogDriver& driver, int commandId);
  ~OpenVoucher();

  ui::CDialog& dialog() { return *m_dialog; }
  const VoucherLines& lines() const { return *m_lines; }

  // Presses Generate: the message it showed, or "" when it showed none.
  QString Generate();
  bool Open() const;
  int Result() const;

 private:
  ui::testing::DialogDriver& m_driver;
  std::unique_ptr<VoucherLines> m_lines;
  std::unique_ptr<ui::CDialog> m_dialog;
};

// Chooses a record in an id picker as its popup would (the picker announces the choice).
void Preset(const ui::testing::Controls& d, int pickerId, int idType, int id, int style, const std::string& name);

// Posts a purchase of a holding for the owner, paid from the bank: 1601 with the asset flag
// and the quantity, or 1472 with the deferred-item flag.
void PostHoldingPurchase(testing::FinanceBooks& books, int ledger, int sub, int owner, int quantity, double money);

}  // namespace velk::finance::agtest
