// Request numbers. Five digits by family: 10xxx members, 20xxx business relations,
// 30xxx goods, 31xxx bills, 32xxx stock bills, 50xxx accounts, vouchers and reports,
// 81001, 90xxx/91xxx session and lists, 99998/99999 settlement.
#pragma once

namespace velk::wire {

// Each number travels in the header's six-byte RequestNo field as "%-d", so five digits and a
// terminator fill it. A handler's failures are derived from its number: for example,
// HandlerFailure(REQ_VOUCHER_SAVE, 1) = -(50501 * 100 + 1) = -5050101.
inline constexpr int REQ_MEMBER_CREATE = 10101;
inline constexpr int REQ_MEMBER_RENAME = 10111;
inline constexpr int REQ_MEMBER_MOVE = 10121;
inline constexpr int REQ_MEMBER_DELETE = 10122;
inline constexpr int REQ_EMPL_COMM_ADD = 10131;
inline constexpr int REQ_EMPL_COMM_DELETE = 10132;
inline constexpr int REQ_MEMBER_DIR_LIST = 10141;
inline constexpr int REQ_MEMBER_CHILD_LIST = 10142;
inline constexpr int REQ_MEMBER_LIST = 10143;
inline constexpr int REQ_EMPL_COMM_LIST = 10151;

// This business-relations family keeps the member family's pattern of create numbers in x1xx and
// lists in x14x.
inline constexpr int REQ_BSRL_CREATE = 20101;
inline constexpr int REQ_BSRL_SET_CHARGE = 20121;
inline constexpr int REQ_BSRL_CHARGE_LIST = 20141;
inline constexpr int REQ_BSRL_OF_CHARGE_LIST = 20142;
inline constexpr int REQ_BSRL_DIR_CREATE = 20201;
inline constexpr int REQ_BSRL_RENAME = 20211;
inline constexpr int REQ_BSRL_UPDATE = 20212;
inline constexpr int REQ_BSRL_MOVE = 20221;
inline constexpr int REQ_BSRL_DELETE = 20222;
inline constexpr int REQ_BSRL_DIR_LIST = 20241;
inline constexpr int REQ_BSRL_CHILD_LIST = 20242;
inline constexpr int REQ_BSRL_DETAIL_LIST = 20243;
inline constexpr int REQ_BSRL_DETAIL = 20244;

inline constexpr int REQ_INVT_CREATE = 30101;
inline constexpr int REQ_INVT_DIR_CREATE = 30102;
inline constexpr int REQ_INVT_DIR_RENAME = 30111;
inline constexpr int REQ_INVT_UPDATE = 30112;
inline constexpr int REQ_INVT_MOVE = 30121;
inline constexpr int REQ_INVT_DELETE = 30122;
inline constexpr int REQ_INVT_DIR_LIST = 30141;
inline constexpr int REQ_INVT_CHILD_LIST = 30142;
inline constexpr int REQ_INVT_LIST = 30143;
inline constexpr int REQ_INVT_DETAIL = 30144;

inline constexpr int REQ_BILL_MAKE = 31101;
inline constexpr int REQ_BILL_DELETE = 31121;
inline constexpr int REQ_BILL_IMPORT_HISTORY = 31131;
inline constexpr int REQ_BILL_LIST = 31141;  // every number to REQ_BILL_LIST_LAST
// The bill lists span the 21 numbers 31141 to 31161, so a number n is one of them when
// REQ_BILL_LIST <= n <= REQ_BILL_LIST_LAST.
inline constexpr int REQ_BILL_LIST_LAST = 31161;
inline constexpr int REQ_BILL_PENDING_LIST = 31181;
inline constexpr int REQ_BILL_DETAIL = 31182;
inline constexpr int REQ_BILL_VERIFY = 32101;
inline constexpr int REQ_STOCKBILL_LIST = 32141;  // every number to REQ_STOCKBILL_LIST_LAST
// The stock-bill lists span the 24 numbers 32141 to 32164 and are tested inclusively at both ends,
// like the bill lists.
inline constexpr int REQ_STOCKBILL_LIST_LAST = 32164;
inline constexpr int REQ_STOCKBILL_DETAIL = 32181;
inline constexpr int REQ_STOCK_SUMMARY = 32183;
inline constexpr int REQ_CONSIGN_IN_SUMMARY = 32184;
inline constexpr int REQ_CONSIGN_OUT_SUMMARY = 32185;

inline constexpr int REQ_SUBACC_CREATE = 50101;
inline constexpr int REQ_SUBACC_UPDATE = 50111;
inline constexpr int REQ_ASSET_UPDATE = 50112;
inline constexpr int REQ_DEFERRED_UPDATE = 50113;
inline constexpr int REQ_SUBACC_DELETE = 50121;
inline constexpr int REQ_LEDGER_LIST = 50141;
inline constexpr int REQ_SUBACC_LIST = 50142;
inline constexpr int REQ_ID_TREE = 50143;
inline constexpr int REQ_ASSET_LIST = 50161;
inline constexpr int REQ_DEFERRED_LIST = 50162;
inline constexpr int REQ_OPENING_ADD = 50201;
inline constexpr int REQ_ESTABLISH_ACCOUNTS = 50202;
inline constexpr int REQ_OPENING_DELETE = 50221;
inline constexpr int REQ_OPENING_LIST = 50241;
inline constexpr int REQ_VOUCHER_SAVE = 50501;
inline constexpr int REQ_VOUCHER_LAST_ID = 50541;
inline constexpr int REQ_VOUCHER_QUERY = 50542;
inline constexpr int REQ_BSRL_SALES_BY_GOODS = 50543;
inline constexpr int REQ_BSRL_SALES_LINES = 50544;
inline constexpr int REQ_BSRL_PURCHASES_BY_GOODS = 50545;
inline constexpr int REQ_BSRL_PURCHASE_LINES = 50546;
inline constexpr int REQ_MEMBER_SALES_BY_GOODS = 50547;
inline constexpr int REQ_MEMBER_SALES_LINES = 50548;
inline constexpr int REQ_MEMBER_CUSTOMER_SUMMARY = 50549;
inline constexpr int REQ_EXPENSE_DETAIL = 50561;
inline constexpr int REQ_FINSHEET_SUMS = 50571;
inline constexpr int REQ_EXPENSE_SUBACC_SUMS = 50572;
// The body is _BSRL_BALANCES_BODY (21 bytes). Each answer row is _BSRL_BALANCE_ROW, 161 bytes
// holding seven money fields of 14 bytes.
inline constexpr int REQ_BSRL_BALANCES = 50573;
inline constexpr int REQ_GOODS_COST = 50581;
// The body has a variable length: a 12-byte Count, then Count ids of 12 bytes each, so three goods
// make 12 + 3 * 12 = 48 bytes. The answer rows are _GOODS_COST_ROW, the same as for 50581.
inline constexpr int REQ_GOODS_AVG_COST = 50582;
inline constexpr int REQ_FINSHEET_LATEST = 50583;
inline constexpr int REQ_LEDGER_SUMMARY_BOOK = 50584;
inline constexpr int REQ_LEDGER_DETAIL_BOOK = 50585;
inline constexpr int REQ_RECEIVABLE_ITEMS = 50586;
inline constexpr int REQ_BSRL_ACCOUNT_DETAIL = 50587;
inline constexpr int REQ_MEMBER_RECEIVABLE_SUM = 50588;
inline constexpr int REQ_MEMBER_RECEIVABLE_ITEMS = 50589;
// The answer rows are _LEDGER_FIGURES_ROW (121 bytes), the same record that 50592 answers, and the
// body is a year and a date.
inline constexpr int REQ_BALANCE_SHEET = 50591;
inline constexpr int REQ_PROFIT_ITEMS = 50592;
inline constexpr int REQ_INCOME_STATEMENT = 50593;
inline constexpr int REQ_OVERDUE_RECEIVABLES = 50594;
inline constexpr int REQ_GOODS_MONEY_SUMMARY = 50595;

// This number polls the 12-byte handle that REQ_SETTLE_START answered, even though it is numbered
// below it.
inline constexpr int REQ_SETTLE_PROGRESS = 81001;
inline constexpr int REQ_COMM_MODE_LIST = 90141;
inline constexpr int REQ_YEAR_LIST = 90241;
inline constexpr int REQ_YEAR_CHECK = 90242;
// This request has no body. The answer is _LOGIN_ANSWER, 61 bytes, whose 16-character Timestamp
// matches the width of the request header's Timestamp field.
inline constexpr int REQ_LOGIN = 91001;
inline constexpr int REQ_CHANGE_PASSWORD = 91002;
// The answer replaces the session timestamp with the one in _NEXT_FIN_DAY_ANSWER, read at offset
// 22.
inline constexpr int REQ_NEXT_FIN_DAY = 99998;
// As the highest number, its failures run to -(9999900 + n), which stays far inside an int.
inline constexpr int REQ_SETTLE_START = 99999;

}  // namespace velk::wire
