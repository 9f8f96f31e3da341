// The commands of the main frame's menu, and what the frame does with each:
//   built in     32771 make-voucher dialog (also the tool bar's one button), 32805 next
//                financial day and 32804 change password (also the login-information
//                bar's buttons), 57664 About; 32834 and 32835 do nothing (enabled)
//   registered   the registers (32905, 32806) and the query and statement dialogs: a
//                module registers a factory under the command (command_registry.h); a
//                command without one is greyed, as 32859 always is
#pragma once

#include <vector>

#include "finance/shell/menu_node.h"

namespace velk::finance {

inline constexpr int ID_MAKE_VOUCHER = 32771;
inline constexpr int ID_CASH_ACCOUNT_MANAGE = 32834;
inline constexpr int ID_BANK_ACCOUNT_MANAGE = 32835;
inline constexpr int ID_FIXED_ASSET_MANAGE = 32905;
inline constexpr int ID_DEFERRED_ITEM_MANAGE = 32806;
inline constexpr int ID_NEXT_FIN_DAY = 32805;
inline constexpr int ID_QUERY_ACC_BOOK = 32811;
inline constexpr int ID_BALANCE_SHEET = 32833;
inline constexpr int ID_EXPENSE_SHEET = 32859;  // never has a handler: always greyed
inline constexpr int ID_PROFIT_SHEET = 32856;
inline constexpr int ID_SALARY_STAT = 32813;
inline constexpr int ID_QUERY_BSRL_FINANCE = 32847;
inline constexpr int ID_QUERY_MEMB_FINANCE = 32848;
inline constexpr int ID_CUR_ACCOUNT_STAT = 32849;
inline constexpr int ID_RECEIVABLE_SEARCH = 32855;
inline constexpr int ID_INVT_SHEET = 32851;
inline constexpr int ID_CONSIGN_IN_STAT = 32852;
inline constexpr int ID_CONSIGN_OUT_STAT = 32853;
inline constexpr int ID_INVT_STAT = 32854;
inline constexpr int ID_MODIFY_PASSWORD = 32804;
inline constexpr int ID_APP_ABOUT = 57664;

// The frame's menu bar.
const std::vector<MenuNode>& FrameMenu();

// Whether the frame handles the command itself (enabled whatever is registered).
bool IsBuiltInFrameCommand(int id);
// Whether a module may register a dialog under the command: a command of the menu that the
// frame does not handle itself, 32859 excepted.
bool IsRegistrableFrameCommand(int id);

}  // namespace velk::finance
