// The resource ids of the opening-accounts client's controls, for every dialog of the
// program in one place (each control carries its id as objectName). The ledger dialogs of
// one family, and the families among themselves, use one id for one role: the rows list,
// the amount, the add button are the same control id in every ledger dialog.
#pragma once

namespace velk::opening {

// COpeningPlatformDlg
inline constexpr int IDC_WELCOME = 1000;
inline constexpr int IDC_ASSET_LIST = 1001;
inline constexpr int IDC_LIABILITY_LIST = 1002;
inline constexpr int IDC_EQUITY_LIST = 1003;
inline constexpr int IDC_CONSIGNIN_LIST = 1004;
inline constexpr int IDC_ASSET_TOTAL = 1005;
inline constexpr int IDC_LIABILITY_TOTAL = 1006;
inline constexpr int IDC_EQUITY_TOTAL = 1007;
inline constexpr int IDC_START_ACCOUNTS = 1008;  // "建帐"

// The ledger dialogs
inline constexpr int IDC_ROW_LIST = 1010;      // the ledger's stored rows
inline constexpr int IDC_SUBACC_COMBO = 1011;  // sub-account, storage area or item drop-down
inline constexpr int IDC_CHOSEN_LIST = 1012;   // the one-line list of the chosen relation or member
inline constexpr int IDC_SELECT_KEY = 1013;    // its "查"
inline constexpr int IDC_AMOUNT = 1014;        // initial balance, cost amount or value
inline constexpr int IDC_ADD = 1015;           // "添加" / "添加明细"
inline constexpr int IDC_CLEAR = 1016;         // "清空内容" / "清空"
inline constexpr int IDC_GOODS_NAME = 1020;
inline constexpr int IDC_GOODS_MODEL = 1021;
inline constexpr int IDC_GOODS_UNIT = 1022;
inline constexpr int IDC_SELECT_GOODS = 1023;  // the goods "查"
inline constexpr int IDC_QUANTITY = 1024;
inline constexpr int IDC_UNIT_COST = 1025;      // unit cost or unit value
inline constexpr int IDC_MEMBER_PICKER = 1026;  // managing member (CSelectIdCtrl)

// CStartAccountsDlg
inline constexpr int IDC_START_DATE = 1030;

}  // namespace velk::opening
