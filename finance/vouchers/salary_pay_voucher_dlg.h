// CSalaryPayVoucherDlg, "制作职工薪酬支出凭证" (command 32808): a pay run booked from a pay
// sheet, one row per employee and one column per pay item, paid in cash, by bank or owed
// as other payables. On the voucher dialog frame; the rules without widgets are in
// salary_pay_voucher.h.
//
// Controls: 1083 the pay sheet (column 0 "员工姓名", then the pay items of 6601 by 50142;
// item data of a row the employee's member id), 1043 "添加员工行" (the member selection,
// "请选择薪酬发放对象"; an employee already on the sheet is refused with
// "该员工条目已经存在！"), 1045 "删除选中行", 1127 the cell editor, 1088 "现金支付",
// "银行转帐支付", "记其他应付款", 1104 the payment's ledger (one item, item data its code),
// 1112 the cash or bank account (50142, none selected; off for other payables), 1110
// "生成凭证", 2 "退出".
//
// A click on a pay cell opens the editor on it (a click elsewhere drops a running edit
// unsaved); Enter in the editor writes the amount read into the cell as "%-.2f". Enter never
// closes the dialog (enter_key_filter.h). Generate: the checks and lines of
// salary_pay_voucher.h. Returns IDOK with the caller's lines replaced; handles no notices.
#pragma once

#include <vector>

#include "clientnet/account_requests.h"
#include "finance/vouchers/voucher_dlg.h"

class QLineEdit;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::finance {

inline constexpr int IDC_PAY_SHEET = 1083;
inline constexpr int IDC_ADD_EMPLOYEE = 1043;
inline constexpr int IDC_DELETE_EMPLOYEE = 1045;
inline constexpr int IDC_PAY_WAY = 1088;
inline constexpr int IDC_PAY_LEDGER = 1104;
inline constexpr int IDC_PAY_ACCOUNT = 1112;

class CSalaryPayVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CSalaryPayVoucherDlg(QWidget* parent, VoucherLines* lines);

 protected:
  bool OnInitDialog() override;
  VoucherDraft MakeVoucher() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnAddEmployee();
  void OnDeleteEmployee();
  void OnPayWayChanged();
  void OnPaySheetClick(const QPoint& pos);
  void DropCellEdit();
  void OnEnter(QObject* target);

  std::vector<clientnet::_SUBACCOUNT_ITEM> m_payItems;  // column i + 1 is item i
  clientui::CListCtrlEx* m_paySheet;
  QLineEdit* m_cellEditor;
  QComboBox* m_payWay;
  clientui::CListCtrlEx* m_payLedger;
  QComboBox* m_payAccount;
};

}  // namespace velk::finance
