// The dialog of a business type; see verify_bill_dlgs.h.
#include "warehouse/verify/verify_bill_dlgs.h"

namespace velk::warehouse {
namespace {

// Each table entry needs a plain function pointer of the Factory type, so this builds one
// fixed-kind dialog class and hands it back as the common base. Dlg must be constructible from
// (parent, para, rows), as every CVerifyKindDlg instance is.
template <class Dlg>
std::unique_ptr<CVerifyBillDlg> Make(QWidget* parent, const clientnet::_NETSERVICE_PARA& para,
                                     const std::vector<clientnet::_SAS_BILLROWREC>& rows) {
  return std::make_unique<Dlg>(parent, para, rows);
}

using Factory = std::unique_ptr<CVerifyBillDlg> (*)(QWidget*, const clientnet::_NETSERVICE_PARA&,
                                                    const std::vector<clientnet::_SAS_BILLROWREC>&);
// The lookup compares addresses, so an entry matches only the very kind object that VerifyKindOf
// returns.
struct Entry {
  const VerifyBillKind* kind;
  Factory make;
};

}  // namespace

std::unique_ptr<CVerifyBillDlg> MakeVerifyBillDlg(int businessType, QWidget* parent,
                                                  const clientnet::_NETSERVICE_PARA& para,
                                                  const std::vector<clientnet::_SAS_BILLROWREC>& rows) {
  static const Entry kDialogs[] = {
      {&kVerifyPBill, Make<CVerifyPBillDlg>},   {&kVerifyDBill, Make<CVerifyDBillDlg>},
      {&kVerifySMBill, Make<CVerifySMBillDlg>}, {&kVerifyPLBill, Make<CVerifyPLBillDlg>},
      {&kVerifyCIBill, Make<CVerifyCIBillDlg>}, {&kVerifyCOBill, Make<CVerifyCOBillDlg>},
      {&kVerifyABill, Make<CVerifyABillDlg>},
  };
  // VerifyKindOf folds the consignment purchase and sales types into purchase and sales first, so
  // such a bill opens CVerifyPBillDlg or CVerifyDBillDlg.
  const VerifyBillKind* kind = VerifyKindOf(businessType);
  for (const Entry& e : kDialogs)
    if (e.kind == kind) return e.make(parent, para, rows);
  // A type without a kind gets nullptr from VerifyKindOf, and no entry holds nullptr.
  return nullptr;
}

}  // namespace velk::warehouse
