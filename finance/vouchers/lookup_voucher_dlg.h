// CLookupVoucherDlg: the lookup-list voucher dialogs, one class driven by their table
// (lookup_voucher_kinds.h; the named classes in lookup_voucher_dlgs.h).
//
// Controls (voucher_dlg.h): 1078 party list with 1141 "查", 1124 amount, 1069 account combo
// with the entry's positions and 1116 detail combo in the entry's group, 1070 handler list
// with 1138 "查" (where the entry has them), 1110 "生成凭证", 2 "取消".
// - 1141: a partner dialog runs the business-partner selection (the partner list, the
//   partner into the detail combo when the account position holds the partner, then the
//   member in charge into the handler list); a counterpart dialog runs the member-or-partner
//   selection (one row: the name, icon by style or the partner icon, the kind-and-id number).
// - 1069: the position's detail: the ledger's sub-accounts (50142, none selected), the
//   partner list's row (selected; empty without a partner) or "坏帐计提" (selected).
// - 1110: the checks and lines of lookup_voucher.h.
// Requests: 50142 and the selection library's. Returns IDOK with the caller's lines replaced.
#pragma once

#include "finance/vouchers/lookup_voucher.h"
#include "finance/vouchers/voucher_dlg.h"

namespace velk::finance {

class CLookupVoucherDlg : public CVoucherDlg {
  Q_OBJECT

 public:
  CLookupVoucherDlg(QWidget* parent, VoucherLines* lines, const LookupVoucherKind& entry);

 protected:
  VoucherDraft MakeVoucher() override;
  void OnSelchangeAccount() override;
  void PartnerChosen(const clientnet::_SAS_BSRELATIONDETAIL& relation) override;

 private:
  void OnLookupCounterpart();
  const AccountChoice* CurrentChoice() const;

  const LookupVoucherKind& m_entry;
};

}  // namespace velk::finance
