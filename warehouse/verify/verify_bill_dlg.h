// CVerifyBillDlg: the stock verification dialog that a pending page opens for one bill (or
// one row of it) on a double-click. It shows the bill as the server holds it now, keeps it
// up to date while it is open, and on "库存审核确认" verifies exactly those rows into stock.
// One class for the seven dialogs; the kind (verify_bill_kinds.h) gives caption, labels,
// header fields, columns and colours, and verify_bill_dlgs.h names the seven.
//
// Controls: 1201 maker (edit; label list in the consignment dialogs), 1202 business relation
// (label list; trade and consignment dialogs), 1203 person in charge (label list), 1204
// summary (edit; label list in the consignment dialogs), 1205 money total (trade), 1206
// details list, 1207 "库存审核确认", 1208 "退出".
//
// Requests: 31182 at initialisation and on every notice (the ids it was opened with), 32101
// on confirmation (the rows shown, and only those: rows that a confirmation's own load brings
// are shown first and confirmed again). What loads and confirmations do: verify_bill_state.h.
// A confirmation that finds the bill gone looks for it among the verified rows (32141 to
// 32164, verified_rows.h) and says "单据已经审核，无需再次审核！" when it was verified (by
// another keeper, or by this dialog when the answer was lost), else "单据已经被删除，无法审核！";
// so does one the server refuses as changed ("单据已经发生变化，请核实！", said when the rows
// are not found verified), which a second confirmation after a lost answer meets before any
// notice. A verification whose answer was lost says the bill may be verified
// (kVerifyAnswerLostText). Failures show the server's text captioned "提示".
// Notices: every code loads the bill again (they reach the dialog directly).
// Keys: Enter does nothing; Escape, the close box and "退出" leave.
// Returns IDOK once 32101 succeeded, IDCANCEL when the keeper leaves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "clientnet/net_service_para.h"
#include "platform/ui/dialog.h"
#include "warehouse/verify/verify_bill_kinds.h"
#include "warehouse/verify/verify_bill_state.h"

class QLineEdit;
class QListWidget;

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::warehouse {

inline constexpr int IDC_VERIFY_MAKER = 1201;
inline constexpr int IDC_VERIFY_RELATION = 1202;
inline constexpr int IDC_VERIFY_PERSON = 1203;
inline constexpr int IDC_VERIFY_SUMMARY = 1204;
inline constexpr int IDC_VERIFY_TOTAL = 1205;
inline constexpr int IDC_VERIFY_DETAILS = 1206;
inline constexpr int IDC_VERIFY_CONFIRM = 1207;
inline constexpr int IDC_VERIFY_EXIT = 1208;

class CVerifyBillDlg : public ui::CDialog {
  Q_OBJECT

 public:
  // `para` is the program's connection record, read at every request (a renewed session
  // signs them); `rows` are the page's copies of the bill's rows to verify.
  CVerifyBillDlg(const VerifyBillKind& kind, QWidget* parent, const clientnet::_NETSERVICE_PARA& para,
                 const std::vector<clientnet::_SAS_BILLROWREC>& rows);
  ~CVerifyBillDlg() override;

  const VerifyBillKind& kind() const { return m_kind; }
  // The rows held (those a confirmation sends).
  const std::vector<clientnet::_SAS_BILLROWREC>& Rows() const { return m_state.Rows(); }

  void LoadBillRows();

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // only a verification ends the dialog with IDOK
  void OnRefreshNotice(const ui::NoticeSet& notices) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load(bool opening);
  void OnVerifyConfirm();
  void SayWhereTheBillWent();
  // A confirmation that 32101 did not answer with success.
  void SayWhyNotVerified(const clientnet::_NET_RESULT& r);
  // Whether the bill it was opened with is among the verified rows; nothing when a request
  // failed (said).
  std::optional<bool> WasVerified();
  void OnExit();
  QListWidget* MakeLabelList(int id);
  void SetLabel(QListWidget* list, const std::string& text, const QIcon& icon);
  void ClearShown();
  void ShowRows();

  const VerifyBillKind& m_kind;
  const clientnet::_NETSERVICE_PARA& m_para;
  VerifyBillState m_state;
  bool m_loading = false;    // a load runs (its failure box may let a notice in)
  bool m_loadAgain = false;  // a notice came meanwhile

  QLineEdit* m_makerEdit = nullptr;
  QListWidget* m_makerList = nullptr;
  QListWidget* m_relation = nullptr;
  QListWidget* m_person = nullptr;
  QLineEdit* m_summaryEdit = nullptr;
  QListWidget* m_summaryList = nullptr;
  QLineEdit* m_total = nullptr;
  clientui::CListCtrlEx* m_details = nullptr;
};

}  // namespace velk::warehouse
