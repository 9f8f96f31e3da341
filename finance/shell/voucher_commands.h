// The make-voucher dialog's commands (its menu and tool bar), one row each in
// voucher_commands.cpp: the one place a voucher dialog is declared. Each opens one voucher
// sub-dialog, except 32798, the voucher query. A row says, by name, the command's place and
// text in the menu, the caption of the dialog it opens (its only copy: every voucher dialog
// takes its title from its row), the dialog's class (whose shape and kind say what it holds)
// and resource (the make-voucher dialog names the dialog it opens by it, as controls are
// named by their ids: control_id.h), the start mode that opens it at once (the registers'
// buttons) and what a Cancel of that sub-dialog does to the make-voucher dialog:
//   Refresh           the voucher is shown again as it is (the default)
//   EndsInStartMode   the make-voucher dialog ends too when it was opened in a start mode
//                     (the asset and deferred-item commands: a register's button opened it
//                     for that one sub-dialog)
//   EndsAlways        the make-voucher dialog ends too (the fund transfer, 32778)
// The menu is built from the rows in their order, each under its pop-up. The shell knows no
// dialog class: finance/vouchers/voucher_dialogs.cpp registers each class under its command
// (command_registry.h), grouped by shape; a command without one is shown greyed.
#pragma once

#include <string_view>
#include <vector>

#include "finance/shell/menu_node.h"

namespace velk::finance {

inline constexpr int ID_FUND_TRANSFER = 32778;
inline constexpr int ID_FIXED_ASSET_BUY = 32857;
inline constexpr int ID_FIXED_ASSET_PROFIT = 32837;
inline constexpr int ID_FIXED_ASSET_PRECIATE = 32836;
inline constexpr int ID_FIXED_ASSET_HANDLE = 32838;
inline constexpr int ID_FIXED_ASSET_LOSS = 32839;
inline constexpr int ID_FIXED_ASSET_ALLOC = 32860;
inline constexpr int ID_FIXED_ASSET_RENEW = 32861;
inline constexpr int ID_DEFERRED_BUY = 32858;
inline constexpr int ID_DEFERRED_PROFIT = 32840;
inline constexpr int ID_DEFERRED_AMORTIZE = 32841;
inline constexpr int ID_DEFERRED_HANDLE = 32842;
inline constexpr int ID_DEFERRED_LOSS = 32843;
inline constexpr int ID_GOODS_PURCHASE = 32783;
inline constexpr int ID_GOODS_SALE = 32784;
inline constexpr int ID_GOODS_SPLIT = 32812;
inline constexpr int ID_GOODS_PROFIT_LOSS = 32787;
inline constexpr int ID_GOODS_CONSIGN = 32810;
inline constexpr int ID_GOODS_ALLOC = 32862;
inline constexpr int ID_OPERATING_INCOME = 32785;
inline constexpr int ID_OPERATING_COST = 32832;
inline constexpr int ID_PREPAY = 32816;
inline constexpr int ID_PREPAY_TRANSFER = 32817;
inline constexpr int ID_LEND_FUNDS = 32818;
inline constexpr int ID_RECEIVABLE_COLLECT = 32819;
inline constexpr int ID_NONOP_LEND = 32820;
inline constexpr int ID_OTHER_RECEIVABLE = 32821;
inline constexpr int ID_LOAN = 32822;
inline constexpr int ID_LOAN_REPAY = 32823;
inline constexpr int ID_ADV_RECV = 32824;
inline constexpr int ID_ADV_RECV_RETURN = 32825;
inline constexpr int ID_PAYABLE_REPAY = 32828;
inline constexpr int ID_OTHER_PAYABLE = 32830;
inline constexpr int ID_OTHER_PAYABLE_REPAY = 32831;
inline constexpr int ID_TAX_EXPENSE = 32793;
inline constexpr int ID_SALARY_PAY = 32808;
inline constexpr int ID_FINANCE_COST = 32809;
inline constexpr int ID_OTHER_NONOP_INCOME = 32788;
inline constexpr int ID_OTHER_NONOP_EXPENSE = 32789;
inline constexpr int ID_CAPITAL_CHANGE = 32779;
inline constexpr int ID_PROFIT_DIST = 32791;
inline constexpr int ID_QUERY_VOUCHER = 32798;

enum class AfterCancel { Refresh, EndsInStartMode, EndsAlways };

// A pop-up of the make-voucher menu; a pop-up inside another names it as its parent.
struct MenuPlace {
  const char* title;
  const MenuPlace* parent = nullptr;
};

struct VoucherCommand {
  int id;
  const MenuPlace* menu;  // the pop-up it is listed in; nullptr: the menu bar itself
  const char* menuText;
  const char* caption;      // the sub-dialog's caption
  const char* dialogClass;  // the sub-dialog's class
  int dialogResource;
  const char* startMode = nullptr;  // the start mode that runs this command at once
  AfterCancel afterCancel = AfterCancel::Refresh;
};

// The commands in the order of the table (and of the menu).
const std::vector<VoucherCommand>& VoucherCommands();
const VoucherCommand* FindVoucherCommand(int id);
// The command a start mode runs (an exact, case-sensitive match); nullptr for "" and any
// other text.
const VoucherCommand* VoucherCommandOfStartMode(std::string_view startMode);
// The caption of the command's sub-dialog ("" for an id that is no command).
const char* VoucherCaption(int id);
// Whether a Cancel of the command's sub-dialog ends the make-voucher dialog.
bool EndsAfterCancel(const VoucherCommand& command, bool startModeSet);

// The make-voucher dialog's menu: every command under its pop-up, in the order of the table.
const std::vector<MenuNode>& VoucherMenu();

// The make-voucher dialog's tool bar: purchase, sale, a separator (0), the query.
struct ToolButton {
  int id;  // 0: separator
  const char* toolTip;
};
const std::vector<ToolButton>& VoucherToolBar();

}  // namespace velk::finance
