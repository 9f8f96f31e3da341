// The server's DDL and seed rows; see schema.h for the contract. Tables are described as
// data (name and typed columns) and turned into CREATE TABLE text here, so the three bill
// tables share one column list and every table is spelled once. Seed rows are data tables
// too, inserted with bound parameters.
#include "server/core/schema.h"

#include <sqlite3.h>

#include <string_view>

#include "wire/codes.h"

namespace velk::server {
namespace {

enum class Type {
  kLong,     // 32-bit integer, defaults to 0
  kDouble,   // money and other reals, defaults to 0
  kText,     // GBK text in the wire's terms; dates and times are text too
  kName,     // text that lists sort by: GBK (pinyin) order
  kYesNo,    // 0 or 1, defaults to 0 (false)
  kCounter,  // numbered by the database
};

struct Column {
  const char* name;
  Type type;
};

struct Table {
  const char* name;
  std::vector<Column> columns;
};

using T = Type;

// One row of a bill: InvcBills, and the first part of InvtBills and AccInvtBills.
const std::vector<Column>& BillColumns() {
  static const std::vector<Column> columns = {
      {"BillId", T::kText},       {"OpId", T::kLong},         {"MakerId", T::kLong},     {"MakeTime", T::kText},
      {"BusinessType", T::kLong}, {"BsRlId", T::kLong},       {"PaymentMode", T::kLong}, {"Descript", T::kText},
      {"ActionType", T::kLong},   {"SubId", T::kLong},        {"InvtId", T::kLong},      {"Remark", T::kText},
      {"Amount", T::kLong},       {"SumofMoney", T::kDouble}, {"ReverseId", T::kText},
  };
  return columns;
}

// A verified bill row: the bill's columns and who verified it when.
std::vector<Column> VerifiedBillColumns() {
  std::vector<Column> columns = BillColumns();
  columns.insert(columns.end(), {{"VerifyId", T::kLong}, {"VerifyTime", T::kText}, {"IsReversed", T::kLong}});
  return columns;
}

const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = {
      {"SystemPara", {{"CreateTime", T::kText},          {"CurrentSystemTime", T::kText},
                      {"IsAccEstablished", T::kYesNo},   {"CurrentAccDate", T::kText},
                      {"OstrelDate", T::kText},          {"LastAllocMembYear", T::kText},
                      {"LastAllocMembId", T::kLong},     {"LastAllocBsRlYear", T::kText},
                      {"LastAllocBsRlId", T::kLong},     {"LastAllocInvtYear", T::kText},
                      {"LastAllocInvtId", T::kLong},     {"LastAllocAssetYear", T::kText},
                      {"LastAllocAssetId", T::kLong},    {"LastAllocSalAccYear", T::kText},
                      {"LastAllocSalAccId", T::kLong},   {"LastAllocStorageYear", T::kText},
                      {"LastAllocStorageId", T::kLong},  {"LastAllocInvcBillDate", T::kText},
                      {"LastAllocInvcBillId", T::kLong}, {"LastAllocInvtBillMonth", T::kText},
                      {"LastAllocInvtBillId", T::kLong}, {"LastAllocVchMonth", T::kText},
                      {"LastAllocVchId", T::kLong},      {"LastAllocRecvItemYear", T::kText},
                      {"LastAllocRecvItemId", T::kLong}}},
      {"Years", {{"TheYear", T::kText}, {"IsCurrent", T::kLong}}},
      {"Members",
       {{"MemberId", T::kLong},
        {"MemberName", T::kName},
        {"Style", T::kLong},
        {"ParentId", T::kLong},
        {"CreateTime", T::kText},
        {"WorkState", T::kLong},
        {"Flag", T::kLong},
        {"LastEditName", T::kText},
        {"LastEditTime", T::kText}}},
      {"WGroupMembers", {{"WGroupId", T::kLong}, {"MemberId", T::kLong}}},
      {"Employees", {{"EmployeeId", T::kLong}, {"EmployeeName", T::kText}}},
      {"CommModes", {{"CommModeId", T::kLong}, {"CommModeName", T::kText}, {"OrderID", T::kLong}}},
      {"EmplCommList",
       {{"AccountId", T::kCounter},
        {"EmployeeId", T::kLong},
        {"CommModeId", T::kLong},
        {"Account", T::kText},
        {"Remark", T::kText}}},
      {"BsRelations",
       {{"BsRelationId", T::kLong},
        {"BsRelationName", T::kName},
        {"Style", T::kLong},
        {"ParentId", T::kLong},
        {"CreateTime", T::kText},
        {"ChargeId", T::kLong},
        {"CardId", T::kText},
        {"Address", T::kText},
        {"postcode", T::kText},
        {"Remark", T::kText},
        {"Flag", T::kLong},
        {"LastEditName", T::kText},
        {"LastEditTime", T::kText}}},
      {"Inventories",
       {{"InventoryId", T::kLong},
        {"InventoryName", T::kName},
        {"Style", T::kLong},
        {"ParentId", T::kLong},
        {"Model", T::kName},
        {"Unit", T::kName},
        {"BarCode", T::kText},
        {"Maker", T::kText},
        {"Descript", T::kText},
        {"CreateTime", T::kText},
        {"Flag", T::kLong},
        {"LastEditName", T::kText},
        {"LastEditTime", T::kText}}},
      {"LedgerAccounts", {{"LedgerId", T::kLong}, {"LedgerName", T::kText}, {"Style", T::kLong}, {"Remark", T::kText}}},
      {"SubAccounts",
       {{"LedgerId", T::kLong},
        {"AccountId", T::kLong},
        {"AccountName", T::kName},
        {"Remark", T::kName},
        {"Flag", T::kLong},
        {"CreateTime", T::kText},
        {"LastEditName", T::kText},
        {"LastEditTime", T::kText}}},
      {"OstrelData",
       {{"LedgerId", T::kLong},
        {"SubId", T::kLong},
        {"MemberId", T::kLong},
        {"BsRelationId", T::kLong},
        {"InventoryId", T::kLong},
        {"SumofMoney", T::kDouble},
        {"Amount", T::kLong},
        {"AmtPeriod", T::kLong},
        {"SalvageValue", T::kDouble}}},
      {"InvcBills", BillColumns()},
      {"InvtBills", VerifiedBillColumns()},
      {"AccInvtBills", VerifiedBillColumns()},
      {"InvtDetail",
       {{"Id", T::kCounter},
        {"KeepTime", T::kText},
        {"BillId", T::kText},
        {"SubId", T::kLong},
        {"InventoryId", T::kLong},
        {"BusinessType", T::kLong},
        {"ActionType", T::kLong},
        {"Amount", T::kLong},
        {"Descript", T::kText}}},
      {"InvtSheet",
       {{"TakeDate", T::kText},
        {"SubId", T::kLong},
        {"InventoryId", T::kLong},
        {"Opening", T::kLong},
        {"Purchasing", T::kLong},
        {"Selling", T::kLong},
        {"Merging", T::kLong},
        {"Spliting", T::kLong},
        {"Gain", T::kLong},
        {"Lost", T::kLong},
        {"ConsignmentIn", T::kLong},
        {"ConsignmentOut", T::kLong},
        {"AllocIn", T::kLong},
        {"AllocOut", T::kLong},
        {"Closing", T::kLong},
        {"IdString", T::kText}}},
      {"ConsignSheet",
       {{"TakeDate", T::kText},
        {"SubId", T::kLong},
        {"InventoryId", T::kLong},
        {"BsRelationId", T::kLong},
        {"OpenIn", T::kLong},
        {"OpenOut", T::kLong},
        {"DebitIn", T::kLong},
        {"DebitOut", T::kLong},
        {"CreditIn", T::kLong},
        {"CreditOut", T::kLong},
        {"CloseIn", T::kLong},
        {"CloseOut", T::kLong},
        {"IdString", T::kText}}},
      {"Vouchers",
       {{"VoucherId", T::kText},    {"TabId", T::kLong},       {"LineId", T::kLong},     {"KeepTime", T::kText},
        {"AccDate", T::kText},      {"MakerId", T::kLong},     {"BillId", T::kText},     {"ServiceDate", T::kText},
        {"Descript", T::kText},     {"LedgerId", T::kLong},    {"SubId", T::kLong},      {"MemberId", T::kLong},
        {"BsRelationId", T::kLong}, {"InventoryId", T::kLong}, {"ActionType", T::kLong}, {"Amount", T::kLong},
        {"SumofMoney", T::kDouble}, {"Remark", T::kText},      {"IsReversed", T::kLong}, {"ReverseId", T::kText},
        {"Flag", T::kLong},         {"RecvItemId", T::kText}}},
      {"FinancialSheet",
       {{"CountDate", T::kText},
        {"LedgerId", T::kLong},
        {"SubId", T::kLong},
        {"MemberId", T::kLong},
        {"BsRelationId", T::kLong},
        {"InventoryId", T::kLong},
        {"OpenAmount", T::kLong},
        {"DebitAmount", T::kLong},
        {"CreditAmount", T::kLong},
        {"CloseAmount", T::kLong},
        {"OpenSum", T::kDouble},
        {"DebitSum", T::kDouble},
        {"CreditSum", T::kDouble},
        {"CloseSum", T::kDouble},
        {"IdString", T::kText}}},
      {"Receivables",
       {{"CountDate", T::kText},
        {"RecvItemId", T::kText},
        {"BsRelationId", T::kLong},
        {"MemberId", T::kLong},
        {"InventoryId", T::kLong},
        {"Descript", T::kText},
        {"Style", T::kLong},
        {"Amount", T::kLong},
        {"SumofMoney", T::kDouble}}},
      {"FixedAssets",
       {{"SubId", T::kLong},
        {"MemberId", T::kLong},
        {"Amount", T::kLong},
        {"SumofMoney", T::kDouble},
        {"SalvageValue", T::kDouble},
        {"PreciPeriod", T::kLong},
        {"OrgAmount", T::kLong},
        {"OrgCost", T::kDouble},
        {"OrgPeriod", T::kLong}}},
      {"DeferredExp",
       {{"SubId", T::kLong},
        {"MemberId", T::kLong},
        {"SumofMoney", T::kDouble},
        {"PreciPeriod", T::kLong},
        {"OrgCost", T::kDouble},
        {"OrgPeriod", T::kLong}}},
      {"MovAvgCosts", {{"InventoryId", T::kLong}, {"MovAvgCost", T::kDouble}}},
  };
  return tables;
}

// ---------------------------------------------------------------------------------------
// Indexes. None is unique and none carries a collation of its own, so they change no
// result, only the speed of the handlers' lookups: the running sheets by key and date,
// bills and vouchers by number, the base-record trees by id, parent and name.
//
// Every index of Vouchers and FinancialSheet costs pages at every voucher saved, so these
// two carry only what a statement of the handlers seeks by. The books select a member,
// relation or goods key in a ledger and often one sub-account of it: their indexes go on
// to SubId, so that a key used rarely on one sub-account is found by its own lines instead
// of walking every line of the key in the ledger; FinancialSheet's end in CountDate, the
// order the summary books group by, or the planner prefers the ledger's index for that
// order and walks the whole sub-account. FinancialSheet's goods index leads with the goods:
// it serves the moving-average walk over the storage areas as well as the goods books and
// the check whether a goods record is in use.
//
// Most voucher lines name no member, and many no relation or no goods: the voucher lines'
// member, relation and goods indexes hold only the lines that name one (a partial index on
// KeyIsSet), which a book of one key never reads. Each line left out is a page less in a
// save's commit where the line's ledger has its own place in the index. So do the
// receivable items' member and relation indexes: an item names one or the other. This
// SQLite rewrites a row's entry in every partial index of its table at each update of the
// row: a reversal's mark and an item's receipt pay that, which are fewer than the lines and
// items made; the running balances, whose day's row of a key nearly every line updates,
// keep whole indexes (partial ones there: as many pages a save over 10,000 vouchers in
// bench_voucher_save, two more of the relation and goods indexes for one less of the member
// index).
struct Index {
  const char* name;
  const char* table;
  const char* columns;
  const char* keyColumn = nullptr;  // set: only rows whose key column is not 0
};

constexpr Index kIndexes[] = {
    {"ixMembersId", "Members", "MemberId"},
    {"ixMembersParent", "Members", "ParentId"},
    {"ixMembersName", "Members", "MemberName"},
    {"ixWGroupMembersMember", "WGroupMembers", "MemberId"},
    {"ixEmplCommListEmployee", "EmplCommList", "EmployeeId"},
    {"ixBsRelationsId", "BsRelations", "BsRelationId"},
    {"ixBsRelationsParent", "BsRelations", "ParentId"},
    {"ixBsRelationsName", "BsRelations", "BsRelationName"},
    {"ixInventoriesId", "Inventories", "InventoryId"},
    {"ixInventoriesParent", "Inventories", "ParentId"},
    {"ixInventoriesName", "Inventories", "InventoryName,Model,Unit"},
    {"ixSubAccountsKey", "SubAccounts", "LedgerId,AccountId"},
    {"ixOstrelDataLedger", "OstrelData", "LedgerId"},
    {"ixInvcBillsBill", "InvcBills", "BillId"},
    {"ixInvtBillsBill", "InvtBills", "BillId"},
    {"ixInvtBillsReverse", "InvtBills", "ReverseId"},
    {"ixAccInvtBillsBill", "AccInvtBills", "BillId"},
    {"ixAccInvtBillsReverse", "AccInvtBills", "ReverseId"},
    {"ixInvtDetailBill", "InvtDetail", "BillId"},
    {"ixInvtDetailKey", "InvtDetail", "SubId,InventoryId,KeepTime"},
    {"ixInvtSheetKey", "InvtSheet", "SubId,InventoryId,TakeDate"},
    {"ixInvtSheetIdString", "InvtSheet", "IdString,TakeDate"},
    {"ixInvtSheetDate", "InvtSheet", "TakeDate"},
    {"ixConsignSheetKey", "ConsignSheet", "SubId,InventoryId,BsRelationId,TakeDate"},
    {"ixConsignSheetIdString", "ConsignSheet", "IdString,TakeDate"},
    {"ixConsignSheetDate", "ConsignSheet", "TakeDate"},
    {"ixVouchersVoucher", "Vouchers", "VoucherId"},
    {"ixVouchersLedger", "Vouchers", "LedgerId,SubId"},
    {"ixVouchersRelation", "Vouchers", "BsRelationId,LedgerId,SubId", "BsRelationId"},
    {"ixVouchersMember", "Vouchers", "MemberId,LedgerId,SubId", "MemberId"},
    {"ixVouchersGoods", "Vouchers", "InventoryId,LedgerId,SubId", "InventoryId"},
    {"ixFinancialSheetIdString", "FinancialSheet", "IdString,CountDate"},
    {"ixFinancialSheetLedger", "FinancialSheet", "LedgerId,SubId,CountDate"},
    {"ixFinancialSheetGoods", "FinancialSheet", "InventoryId,LedgerId,SubId,CountDate"},
    {"ixFinancialSheetRelation", "FinancialSheet", "BsRelationId,LedgerId,SubId,CountDate"},
    {"ixFinancialSheetMember", "FinancialSheet", "MemberId,LedgerId,SubId,CountDate"},
    {"ixReceivablesItem", "Receivables", "RecvItemId"},
    {"ixReceivablesRelation", "Receivables", "BsRelationId", "BsRelationId"},
    {"ixReceivablesMember", "Receivables", "MemberId", "MemberId"},
    {"ixFixedAssetsKey", "FixedAssets", "SubId,MemberId"},
    {"ixDeferredExpKey", "DeferredExp", "SubId,MemberId"},
    {"ixMovAvgCostsGoods", "MovAvgCosts", "InventoryId"},
};

// Indexes earlier databases were made with that no statement seeks by any more: dropped
// when such a database opens. Only names of this list are ever dropped.
constexpr const char* kRetiredIndexes[] = {
    "ixVouchersAccDate",
    "ixVouchersBill",
    "ixFinancialSheetDate",
};

// ---------------------------------------------------------------------------------------
// Seed rows: what a new database comes with. The first-start initialisation keeps them
// (it removes only sub-accounts with Flag 1), and the server never writes these tables
// apart from SubAccounts rows of its own.

// The chart of accounts. Style is the class of the code's first digit: 1 assets,
// 2 liabilities, 4 owners' equity, 6 profit and loss (only 1 counts as the asset side).
// The remark says which parts besides the sub-account a ledger's balances are kept by.
struct LedgerSeed {
  int id;
  const char* name;
  int style;
  const char* remark;
};

constexpr const char* kByRelation = "按业务关系核算";
constexpr const char* kByMemberOrRelation = "按成员或业务关系核算";
constexpr const char* kByRelationAndGoods = "按业务关系和商品核算";
constexpr const char* kByAll = "按成员、业务关系和商品核算";
constexpr const char* kByGoods = "按商品核算";
constexpr const char* kByMember = "按成员核算";

using namespace velk::wire;

constexpr LedgerSeed kLedgers[] = {
    {LEDGER_CASH, "现金", 1, "明细科目为现金帐户"},
    {LEDGER_BANK, "银行存款", 1, "明细科目为银行帐户"},
    {LEDGER_RECEIVABLE, "应收帐款与票据", 1, kByRelation},
    {LEDGER_PREPAYMENT, "预付帐款", 1, kByRelation},
    {LEDGER_OTHER_RECEIVABLE, "其他应收款", 1, kByMemberOrRelation},
    {LEDGER_CONSIGNED_OUT, "委托商品", 1, kByRelationAndGoods},
    {LEDGER_CONSIGNED_IN, "受托代销商品", 1, kByAll},
    {LEDGER_STOCK, "库存商品", 1, kByGoods},
    {LEDGER_DEFERRED, "待摊项目", 1, kByMember},
    {LEDGER_FIXED_ASSET, "固定资产", 1, kByMember},
    {LEDGER_LOAN, "融资借款", 2, kByRelation},
    {LEDGER_PAYABLE, "应付帐款与票据", 2, kByRelation},
    {LEDGER_ADVANCE_RECEIPT, "预收帐款", 2, kByRelation},
    {LEDGER_OTHER_PAYABLE, "其他应付款", 2, kByMemberOrRelation},
    {LEDGER_PAID_IN_CAPITAL, "实收资本", 4, ""},
    {LEDGER_CURRENT_PROFIT, "本年利润", 4, ""},
    {LEDGER_PROFIT_DIST, "利润分配", 4, ""},
    {LEDGER_REVENUE, "营业和销售收入", 6, kByAll},
    {LEDGER_NONOP_INCOME, "营业外收入", 6, ""},
    {LEDGER_COST, "营业和销售成本", 6, kByAll},
    {LEDGER_TAXES, "税金及附加", 6, ""},
    {LEDGER_EXPENSE, "经营管理费用", 6, kByMember},
    {LEDGER_FINANCE_COST, "财务费用", 6, kByAll},
    {LEDGER_NONOP_EXPENSE, "营业外支出", 6, ""},
};

// The fixed sub-accounts. Flag 0: only rows made by request carry 1, and only those may be
// changed or deleted by request or removed by the first-start initialisation.
struct SubAccountSeed {
  int ledger;
  int id;
  const char* name;
};

constexpr int kFixedSubAccountFlag = 0;
static_assert(kFixedSubAccountFlag != SUBACC_FLAG_REQUEST);

constexpr SubAccountSeed kSubAccounts[] = {
    {LEDGER_REVENUE, SUBACC_OPERATING, "营业收入"},
    {LEDGER_REVENUE, SUBACC_GOODS_SALES, "商品销售收入"},
    {LEDGER_REVENUE, SUBACC_OPERATING_TRANSIT, "在途营业收入"},
    {LEDGER_REVENUE, SUBACC_GOODS_TRANSIT, "在途销售收入"},
    {LEDGER_COST, SUBACC_OPERATING, "营业成本"},
    {LEDGER_COST, SUBACC_GOODS_SALES, "商品销售成本"},
    {LEDGER_COST, SUBACC_OPERATING_TRANSIT, "在途营业成本"},
    {LEDGER_COST, SUBACC_GOODS_TRANSIT, "在途销售成本"},
    {LEDGER_FINANCE_COST, SUBACC_OPERATING, "利息收入"},
    {LEDGER_FINANCE_COST, SUBACC_GOODS_SALES, "利息支出"},
    {LEDGER_FINANCE_COST, SUBACC_OPERATING_TRANSIT, "汇兑损益"},
    {LEDGER_FINANCE_COST, SUBACC_GOODS_TRANSIT, "其他"},
    {LEDGER_EXPENSE, SUBACC_DEPRECIATION, "固定资产折旧"},
    {LEDGER_EXPENSE, SUBACC_AMORTIZATION, "待摊摊销"},
    {LEDGER_EXPENSE, SUBACC_BAD_DEBT, "坏帐计提"},
};

struct CommModeSeed {
  int id;
  const char* name;
  int order;
};

constexpr CommModeSeed kCommModes[] = {
    {1, "办公电话", 1}, {2, "手机", 2}, {3, "住宅电话", 3}, {4, "传真", 4}, {5, "电子邮件", 5}, {6, "QQ", 6},
};

// Nothing in the system adds employees; one row lets the communication accounts be used.
struct EmployeeSeed {
  int id;
  const char* name;
};

constexpr EmployeeSeed kEmployees[] = {
    {1, "系统管理员"},
};

// ---------------------------------------------------------------------------------------

bool IsIdentifier(std::string_view s) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  for (char c : s) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

const char* TypeSql(Type type) {
  switch (type) {
    case Type::kLong:
    case Type::kYesNo: return "INTEGER DEFAULT 0";
    case Type::kDouble: return "REAL DEFAULT 0";
    case Type::kText: return "TEXT";
    case Type::kName: return "TEXT COLLATE GBK";
    case Type::kCounter: return "INTEGER PRIMARY KEY AUTOINCREMENT";
  }
  return "TEXT";
}

std::string CreateTableSql(const std::string& schema, const Table& table) {
  std::string sql = "CREATE TABLE " + schema + "." + table.name + "(";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) sql += ",";
    sql += std::string(table.columns[i].name) + " " + TypeSql(table.columns[i].type);
  }
  return sql + ")";
}

constexpr const char* kWhere = " WHERE ";

// " WHERE MemberId<>0" for a partial index, "" for a whole one.
std::string IndexCondition(const Index& index) { return index.keyColumn ? kWhere + KeyIsSet(index.keyColumn) : ""; }

// "MemberId,LedgerId,SubId WHERE MemberId<>0": what tells one version's index from another's.
std::string IndexShape(const Index& index) { return index.columns + IndexCondition(index); }

std::string CreateIndexSql(const std::string& schema, const Index& index) {
  return "CREATE INDEX " + schema + "." + index.name + " ON " + index.table + "(" + index.columns + ")" +
         IndexCondition(index);
}

// The main schema's index as IndexShape spells it ("" when there is none): its columns from
// SQLite, its condition from the text it was made with (an earlier version made none). The
// name is one of this file's constants.
std::string IndexShapeIn(store::Database& db, const char* name) {
  store::Statement s = db.Prepare(std::string("PRAGMA main.index_info(") + name + ")");
  std::string shape;
  while (s.Step()) shape += (shape.empty() ? "" : ",") + s.Text(2);  // in seqno order
  store::Statement made = db.Prepare("select sql from main.sqlite_master where type='index' and name=?");
  made.BindAll(std::string(name));
  if (made.Step()) {
    const std::string sql = made.Text(0);
    const std::size_t where = sql.find(kWhere);
    if (where != std::string::npos) shape += sql.substr(where);
  }
  return shape;
}

void InsertSeedRows(store::Database& db, const std::string& schema) {
  const std::string ledgers =
      "insert into " + schema + ".LedgerAccounts(LedgerId,LedgerName,Style,Remark) values(?,?,?,?)";
  for (const LedgerSeed& l : kLedgers) db.Exec(ledgers, l.id, l.name, l.style, l.remark);

  const std::string subAccounts = "insert into " + schema +
                                  ".SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
                                  "values(?,?,?,'',?)";
  for (const SubAccountSeed& s : kSubAccounts) {
    db.Exec(subAccounts, s.ledger, s.id, s.name, kFixedSubAccountFlag);
  }

  const std::string commModes = "insert into " + schema + ".CommModes(CommModeId,CommModeName,OrderID) values(?,?,?)";
  for (const CommModeSeed& c : kCommModes) db.Exec(commModes, c.id, c.name, c.order);

  const std::string employees = "insert into " + schema + ".Employees(EmployeeId,EmployeeName) values(?,?)";
  for (const EmployeeSeed& e : kEmployees) db.Exec(employees, e.id, e.name);
}

void CreateAll(store::Database& db, const std::string& schema, SeedRows seed) {
  for (const Table& table : Tables()) db.ExecScript(CreateTableSql(schema, table));
  for (const Index& index : kIndexes) db.ExecScript(CreateIndexSql(schema, index));
  if (seed == SeedRows::kWith) InsertSeedRows(db, schema);
}

}  // namespace

void CreateSchema(store::Database& db, const std::string& schemaName, SeedRows seed) {
  if (!IsIdentifier(schemaName)) {
    throw store::DbError(SQLITE_MISUSE, sqlite3_errstr(SQLITE_MISUSE), "not a schema name: \"" + schemaName + "\"");
  }
  // A savepoint nests in the caller's transaction or opens one of its own, so the schema
  // appears whole or not at all, and with one sync instead of one per statement.
  db.ExecScript("SAVEPOINT velk_create_schema");
  try {
    CreateAll(db, schemaName, seed);
  } catch (...) {
    try {
      db.ExecScript("ROLLBACK TO velk_create_schema; RELEASE velk_create_schema");
    } catch (...) {
      // The statement that failed may have ended the transaction already.
    }
    throw;
  }
  db.ExecScript("RELEASE velk_create_schema");
}

bool IndexesAreCurrent(store::Database& db) {
  for (const char* name : kRetiredIndexes)
    if (!IndexShapeIn(db, name).empty()) return false;
  for (const Index& index : kIndexes)
    if (IndexShapeIn(db, index.name) != IndexShape(index)) return false;
  return true;
}

void UpdateIndexes(store::Database& db) {
  store::Transaction tx(db);
  for (const char* name : kRetiredIndexes) db.ExecScript(std::string("DROP INDEX IF EXISTS main.") + name);
  for (const Index& index : kIndexes) {
    const std::string shape = IndexShapeIn(db, index.name);
    if (shape == IndexShape(index)) continue;
    if (!shape.empty()) db.ExecScript(std::string("DROP INDEX main.") + index.name);
    db.ExecScript(CreateIndexSql("main", index));
  }
  tx.Commit();
}

std::string KeyIsSet(std::string_view column) { return std::string(column) + "<>0"; }

std::string KeyEquals(std::string_view column, int id, std::string_view parameter) {
  return std::string(column) + "=" + std::string(parameter) + (id != 0 ? " and " + KeyIsSet(column) : "");
}

std::vector<std::string> SchemaTableNames() {
  std::vector<std::string> names;
  for (const Table& table : Tables()) names.emplace_back(table.name);
  return names;
}

}  // namespace velk::server
