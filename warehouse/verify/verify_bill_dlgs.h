// The seven stock verification dialogs by name, each CVerifyBillDlg with its kind fixed, and
// the one a pending page opens for its business type.
#pragma once

#include <memory>
#include <vector>

#include "warehouse/verify/verify_bill_dlg.h"

namespace velk::warehouse {

// A dialog class of one kind; the seven below are its instances.
template <const VerifyBillKind& Kind>
class CVerifyKindDlg : public CVerifyBillDlg {
 public:
  CVerifyKindDlg(QWidget* parent, const clientnet::_NETSERVICE_PARA& para,
                 const std::vector<clientnet::_SAS_BILLROWREC>& rows)
      : CVerifyBillDlg(Kind, parent, para, rows) {}
};

using CVerifyPBillDlg = CVerifyKindDlg<kVerifyPBill>;
using CVerifyDBillDlg = CVerifyKindDlg<kVerifyDBill>;
using CVerifySMBillDlg = CVerifyKindDlg<kVerifySMBill>;
using CVerifyPLBillDlg = CVerifyKindDlg<kVerifyPLBill>;
using CVerifyCIBillDlg = CVerifyKindDlg<kVerifyCIBill>;
using CVerifyCOBillDlg = CVerifyKindDlg<kVerifyCOBill>;
using CVerifyABillDlg = CVerifyKindDlg<kVerifyABill>;

// The dialog of a pending page's business type (1 to 6, 9; 7 and 8 with 1 and 2); nullptr
// for any other type.
std::unique_ptr<CVerifyBillDlg> MakeVerifyBillDlg(int businessType, QWidget* parent,
                                                  const clientnet::_NETSERVICE_PARA& para,
                                                  const std::vector<clientnet::_SAS_BILLROWREC>& rows);

}  // namespace velk::warehouse
