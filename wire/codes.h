// The fixed vocabulary of numbers shared by the server and every client: ledger codes,
// fixed sub-accounts, business and action types, payment modes, voucher line flag bits,
// receivable memo item kinds, the style and flag rules of the base-record trees, ledger
// sides and the key texts of the running sheets. None of them is configurable; they are
// written into requests, answers and database columns as plain integers.
//
// Sign conventions of the running sheets (no constant, but every writer must follow them):
// - FinancialSheet balances are debit-positive: a debit adds, a credit subtracts; asset-side
//   ledgers keep positive balances, liability and equity ledgers negative ones (their
//   opening balances are written negated, money and quantity).
// - ConsignSheet keeps goods consigned out (OpenOut, CloseOut) negative and goods held on
//   consignment (OpenIn, CloseIn) positive.
// - InvtSheet quantities are the stock of one goods record in one storage area.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace velk::wire {

// ---- Ledger accounts (LedgerAccounts.LedgerId) ----

inline constexpr int LEDGER_CASH = 1001;
inline constexpr int LEDGER_BANK = 1002;
inline constexpr int LEDGER_NOTES_RECEIVABLE = 1121;  // not in the chart: no openings, no vouchers
inline constexpr int LEDGER_RECEIVABLE = 1122;
inline constexpr int LEDGER_PREPAYMENT = 1123;
inline constexpr int LEDGER_OTHER_RECEIVABLE = 1221;
inline constexpr int LEDGER_CONSIGNED_OUT = 1261;
inline constexpr int LEDGER_CONSIGNED_IN = 1271;
inline constexpr int LEDGER_STOCK = 1405;
inline constexpr int LEDGER_DEFERRED = 1472;
inline constexpr int LEDGER_FIXED_ASSET = 1601;
inline constexpr int LEDGER_LOAN = 2001;
inline constexpr int LEDGER_NOTES_PAYABLE = 2201;  // not in the chart: no openings, no vouchers
inline constexpr int LEDGER_PAYABLE = 2202;
inline constexpr int LEDGER_ADVANCE_RECEIPT = 2203;
inline constexpr int LEDGER_OTHER_PAYABLE = 2241;
inline constexpr int LEDGER_PAID_IN_CAPITAL = 4001;
inline constexpr int LEDGER_CURRENT_PROFIT = 4103;
inline constexpr int LEDGER_PROFIT_DIST = 4104;
inline constexpr int LEDGER_REVENUE = 6001;
inline constexpr int LEDGER_NONOP_INCOME = 6301;
inline constexpr int LEDGER_COST = 6401;
inline constexpr int LEDGER_TAXES = 6403;
inline constexpr int LEDGER_EXPENSE = 6601;
inline constexpr int LEDGER_FINANCE_COST = 6603;
inline constexpr int LEDGER_NONOP_EXPENSE = 6711;

// LedgerAccounts.Style: 1 is the asset side, any other value liabilities and equity.
inline constexpr int LEDGER_STYLE_ASSET = 1;
constexpr bool IsAssetStyle(int ledgerStyle) { return ledgerStyle == LEDGER_STYLE_ASSET; }

// Sides of the ledgers for the financial sheet. 1121, 1271 and 2201 are on neither list.
inline constexpr std::array<int, 9> ASSET_SIDE_LEDGERS = {
    LEDGER_CASH,          LEDGER_BANK,  LEDGER_RECEIVABLE, LEDGER_PREPAYMENT, LEDGER_OTHER_RECEIVABLE,
    LEDGER_CONSIGNED_OUT, LEDGER_STOCK, LEDGER_DEFERRED,   LEDGER_FIXED_ASSET};
inline constexpr std::array<int, 7> LIABILITY_SIDE_LEDGERS = {
    LEDGER_LOAN,           LEDGER_PAYABLE,    LEDGER_ADVANCE_RECEIPT, LEDGER_OTHER_PAYABLE, LEDGER_PAID_IN_CAPITAL,
    LEDGER_CURRENT_PROFIT, LEDGER_PROFIT_DIST};

template <std::size_t N>
constexpr bool LedgerIn(const std::array<int, N>& list, int ledger) {
  for (int l : list) {
    if (l == ledger) return true;
  }
  return false;
}
constexpr bool IsAssetSideLedger(int ledger) { return LedgerIn(ASSET_SIDE_LEDGERS, ledger); }
constexpr bool IsLiabilitySideLedger(int ledger) { return LedgerIn(LIABILITY_SIDE_LEDGERS, ledger); }

// The current accounts of business relations, in the order the relation balance and
// current-account queries read them.
inline constexpr std::array<int, 7> RELATION_CURRENT_LEDGERS = {
    LEDGER_RECEIVABLE, LEDGER_PREPAYMENT,      LEDGER_OTHER_RECEIVABLE, LEDGER_LOAN,
    LEDGER_PAYABLE,    LEDGER_ADVANCE_RECEIPT, LEDGER_OTHER_PAYABLE};

// Every ledger whose code begins with 6 is a line of the income statement; those beginning
// with 66 are the profit items of the profit report.
constexpr bool IsIncomeStatementLedger(int ledger) { return ledger / 1000 == 6; }
constexpr bool IsProfitItemLedger(int ledger) { return ledger / 100 == 66; }

// Dimensions the posting engine keeps in a FinancialSheet key besides SubId; the others
// are stored as 0.
inline constexpr int KEYDIM_NONE = 0;
inline constexpr int KEYDIM_MEMBER = 1;
inline constexpr int KEYDIM_BSRL = 2;
inline constexpr int KEYDIM_INVT = 4;
inline constexpr int KEYDIM_ALL = KEYDIM_MEMBER | KEYDIM_BSRL | KEYDIM_INVT;

// A code the table does not name (1121 and 2201 among them) keeps all three dimensions.
constexpr int LedgerKeyDimensions(int ledger) {
  switch (ledger) {
    case LEDGER_CASH:
    case LEDGER_BANK:
    case LEDGER_PAID_IN_CAPITAL:
    case LEDGER_CURRENT_PROFIT:
    case LEDGER_PROFIT_DIST:
    case LEDGER_NONOP_INCOME:
    case LEDGER_TAXES:
    case LEDGER_NONOP_EXPENSE: return KEYDIM_NONE;
    case LEDGER_RECEIVABLE:
    case LEDGER_PREPAYMENT:
    case LEDGER_LOAN:
    case LEDGER_PAYABLE:
    case LEDGER_ADVANCE_RECEIPT: return KEYDIM_BSRL;
    case LEDGER_OTHER_RECEIVABLE:
    case LEDGER_OTHER_PAYABLE: return KEYDIM_MEMBER | KEYDIM_BSRL;
    case LEDGER_CONSIGNED_OUT: return KEYDIM_BSRL | KEYDIM_INVT;
    case LEDGER_STOCK: return KEYDIM_INVT;
    case LEDGER_DEFERRED:
    case LEDGER_FIXED_ASSET:
    case LEDGER_EXPENSE: return KEYDIM_MEMBER;
    default: return KEYDIM_ALL;
  }
}

// ---- Fixed sub-accounts (SubAccounts rows that come with the empty database) ----

// Under 6001, 6401 and 6603.
inline constexpr int SUBACC_OPERATING = 10000001;
inline constexpr int SUBACC_GOODS_SALES = 10000002;
inline constexpr int SUBACC_OPERATING_TRANSIT = 10000003;
inline constexpr int SUBACC_GOODS_TRANSIT = 10000004;
// Under 6601.
inline constexpr int SUBACC_DEPRECIATION = 20000001;
inline constexpr int SUBACC_AMORTIZATION = 20000002;
inline constexpr int SUBACC_BAD_DEBT = 20000003;

// The ledgers whose balances are kept per sub-account: cash and bank accounts, storage
// areas (1405 and their mirrors under 1261 and 1271), deferred items, fixed assets and the
// fixed and own sub-accounts of 6001, 6401, 6601 and 6603. The other ledgers book on
// sub-account 0.
inline constexpr std::array<int, 11> SUBACCOUNT_LEDGERS = {
    LEDGER_CASH,        LEDGER_BANK,    LEDGER_CONSIGNED_OUT, LEDGER_CONSIGNED_IN, LEDGER_STOCK,       LEDGER_DEFERRED,
    LEDGER_FIXED_ASSET, LEDGER_REVENUE, LEDGER_COST,          LEDGER_EXPENSE,      LEDGER_FINANCE_COST};
constexpr bool KeepsSubAccounts(int ledger) { return LedgerIn(SUBACCOUNT_LEDGERS, ledger); }

// SubAccounts.Flag of the rows made by request; only those may be changed or deleted by
// request, and only those go when the current database is emptied. Fixed rows carry
// another value.
inline constexpr int SUBACC_FLAG_REQUEST = 1;

// Sub-accounts of 6601 whose id begins with the digit 3 (their own id kind) are expenses
// booked per member.
constexpr bool IsMemberExpenseSubAccount(long long subId) {
  if (subId <= 0) return false;
  while (subId >= 10) subId /= 10;
  return subId == 3;
}

// ---- Business types of bills (BusinessType of InvcBills, InvtBills, InvtDetail) ----

inline constexpr int BT_OPENING_STOCK = 0;  // opening-stock detail rows (BillId 0 too)
inline constexpr int BT_PURCHASE = 1;
inline constexpr int BT_SALES = 2;
inline constexpr int BT_SPLITMERGE = 3;
inline constexpr int BT_PROFITLOSS = 4;
inline constexpr int BT_CONSIGNIN = 5;
inline constexpr int BT_CONSIGNOUT = 6;
inline constexpr int BT_CONSIGNIN_PURCHASE = 7;
inline constexpr int BT_CONSIGNOUT_SALES = 8;
inline constexpr int BT_ALLOCATION = 9;

// The type a bill is listed with: consigned goods turned purchase or sale (7, 8) go with
// the purchases and sales (7 mod 6 = 1, 8 mod 6 = 2); every other type is listed alone.
constexpr int BusinessTypeClass(int businessType) {
  return businessType == BT_CONSIGNIN_PURCHASE || businessType == BT_CONSIGNOUT_SALES ? businessType % 6 : businessType;
}

// Only trade bills carry a payment mode.
constexpr bool HasPaymentMode(int businessType) {
  return BusinessTypeClass(businessType) == BT_PURCHASE || BusinessTypeClass(businessType) == BT_SALES;
}

// Every verified stock bill except one of type 5 waits in AccInvtBills for its voucher.
constexpr bool WaitsForVoucher(int businessType) { return businessType != BT_CONSIGNIN; }

// ---- Action types ----

// Bill rows and stock detail rows: into or out of the row's storage area.
inline constexpr int ACT_IN = 1;
inline constexpr int ACT_OUT = 2;
// Voucher lines. The posting engine books 1 as debit and any other value as credit.
inline constexpr int ACTION_DEBIT = 1;
inline constexpr int ACTION_CREDIT = 2;
constexpr bool IsDebit(int actionType) { return actionType == ACTION_DEBIT; }

// ---- Payment modes of trade bills ----

inline constexpr int PAY_UNDECIDED = 0;
inline constexpr int PAY_CASH = 1;
inline constexpr int PAY_BANK_TRANSFER = 2;
inline constexpr int PAY_PREPAYMENT = 3;
inline constexpr int PAY_ON_ACCOUNT = 4;

// Display text of a payment mode; a value outside 1 to 4 shows as undecided.
constexpr std::string_view PaymentModeText(int mode) {
  switch (mode) {
    case PAY_CASH: return "现金结款";
    case PAY_BANK_TRANSFER: return "即时银行转帐";
    case PAY_PREPAYMENT: return "预付帐款结算";
    case PAY_ON_ACCOUNT: return "记帐";
    default: return "暂不确定";
  }
}

// ---- Voucher line flag bits (Vouchers.Flag) ----

inline constexpr int VFLAG_RECV = 1;      // keeps a receivable memo item (RecvItemId)
inline constexpr int VFLAG_BILL = 2;      // with a stock BillId: set gives the bill back, clear books it
inline constexpr int VFLAG_ASSET = 4;     // keeps the fixed-asset row (ledger 1601)
inline constexpr int VFLAG_DEFERRED = 8;  // keeps the deferred-item row (ledger 1472)

// ---- Receivable memo items (Receivables.Style of a new item) ----

inline constexpr int RECVITEM_BSRL = 1;             // a business relation's item without member
inline constexpr int RECVITEM_REVENUE_TRANSIT = 2;  // 6001 / 10000003
inline constexpr int RECVITEM_SALES_TRANSIT = 3;    // 6001 / 10000004
inline constexpr int RECVITEM_MEMBER = 4;           // an item with a member
// Description of every item made when the accounts are established (style 1).
inline constexpr std::string_view RECVITEM_OPENING_DESCRIPT = "初始建帐转入";

// +1 when a voucher line of this ledger and action type adds to its memo item, -1 when it
// subtracts: on 1122 a debit adds, on every other ledger a credit adds.
constexpr int RecvItemSign(int ledger, int actionType) {
  bool debit = IsDebit(actionType);
  return (ledger == LEDGER_RECEIVABLE) == debit ? 1 : -1;
}

// ---- Base-record trees (Members, BsRelations, Inventories) ----

// Style below 32 is a directory, 32 or more a leaf.
inline constexpr int STYLE_LEAF_MIN = 32;
constexpr bool IsDirectoryStyle(int style) { return style < STYLE_LEAF_MIN; }
inline constexpr int STYLE_DIRECTORY = 1;       // every directory the server creates
inline constexpr int STYLE_CHARGE_PERSON = 2;   // persons in the tree by person in charge
inline constexpr int STYLE_MEMBER_FEMALE = 32;  // an employee whose sex is "女"
inline constexpr int STYLE_MEMBER = 33;         // any other employee
inline constexpr int STYLE_UNIT = 34;
inline constexpr int STYLE_BSRL = 32;
inline constexpr int STYLE_INVT = 32;

inline constexpr std::string_view SEX_FEMALE = "女";
constexpr int MemberStyleForSex(std::string_view sex) { return sex == SEX_FEMALE ? STYLE_MEMBER_FEMALE : STYLE_MEMBER; }

// Flag of a tree record: 0 outside a marking; marking a subtree sets 2 on its directories
// and 1 on its leaves, and list and deletion requests then filter with "Flag = 1".
inline constexpr int TREE_FLAG_NONE = 0;
inline constexpr int TREE_FLAG_MARKED_LEAF = 1;
inline constexpr int TREE_FLAG_MARKED_DIR = 2;
constexpr int MarkFlagForStyle(int style) {
  return IsDirectoryStyle(style) ? TREE_FLAG_MARKED_DIR : TREE_FLAG_MARKED_LEAF;
}

// ---- Key texts (IdString) of the running sheets ----

// InvtSheet: "%-d%-d" of SubId and InventoryId.
inline std::string InvtSheetKey(int subId, int inventoryId) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%d", subId, inventoryId);
  return buf;
}

// ConsignSheet: "%-d%-d%-d" of BsRelationId, SubId and InventoryId.
inline std::string ConsignSheetKey(int bsRelationId, int subId, int inventoryId) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d%d%d", bsRelationId, subId, inventoryId);
  return buf;
}

// FinancialSheet: "%4d%08d%08d%08d%08d" of LedgerId, SubId, MemberId, BsRelationId and
// InventoryId.
inline std::string FinancialSheetKey(int ledgerId, int subId, int memberId, int bsRelationId, int inventoryId) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%4d%08d%08d%08d%08d", ledgerId, subId, memberId, bsRelationId, inventoryId);
  return buf;
}

}  // namespace velk::wire
