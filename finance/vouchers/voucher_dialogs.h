// Registers every voucher dialog of the make-voucher menu under its command
// (command_registry.h), so the menu opens it and the registers' start modes reach it; false
// when a registration was refused (its id is no row of the make-voucher table). quorvel's
// main calls it before the frame is made; tests call it where they open the dialogs through
// the menu.
//
// A voucher dialog is declared by its row in the make-voucher table
// (finance/shell/voucher_commands.cpp: menu entry, caption, class, start mode) and built by
// its class; this registry, grouped by the dialogs' shapes, is where the class meets its
// command. The shapes, each one class on a table of kinds:
//   lookup-list   CLookupVoucherDlg    lookup_voucher_dlgs.h, lookup_voucher_kinds.cpp
//   picker        CPickerVoucherDlg    picker_voucher_dlgs.h, picker_voucher_kinds.cpp
//   holding       CHoldingVoucherDlg   <name>_voucher_dlg.h, holding_voucher_kinds.cpp
//   goods         CGoodsVoucherDlg     goods_<name>_voucher_dlg.h, goods_voucher_kinds.cpp
//   goods trade   CGoodsTradeVoucherDlg goods_trade_voucher_dlgs.h, goods_trade_voucher.cpp
//   equity        CEquityVoucherDlg    equity_voucher_dlg.h, equity_voucher.cpp
// and the dialogs of a shape of their own (<name>_voucher_dlg.h with its rules beside it).
#pragma once

namespace velk::finance {

bool RegisterVoucherDialogs();

}  // namespace velk::finance
