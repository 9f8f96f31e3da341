// CSelectStorageAreaDlg "库区选择": the choice of the storage area the keeper works in, at
// start-up and from the sheet's menu "(&S) 切换操作库区".
//
// Controls: 1501 the drop-down list of storage areas: "所有库区" (id 0) first, then the
// sub-accounts of ledger 1405 in the server's order, none selected; IDOK "确定".
// Requests: 50142 (ledger 1405, "CUR") at initialisation; a failure is shown (once in a
// refresh round, clientnet/refresh_round.h) and only "所有库区" can then be chosen.
// "确定" or Enter with nothing selected does nothing. Escape is the only way out without a
// choice (no cancel button, no close box) and leaves the storage area as it was.
// Returns IDOK with the choice written into the program's state (Dravel(): id and the shown
// name), IDCANCEL.
#pragma once

#include "platform/ui/dialog.h"

class QComboBox;

namespace velk::warehouse {

inline constexpr int IDC_STORAGE_AREAS = 1501;

class CSelectStorageAreaDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CSelectStorageAreaDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QComboBox* m_areas = nullptr;
};

}  // namespace velk::warehouse
