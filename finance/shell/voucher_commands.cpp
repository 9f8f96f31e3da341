// See voucher_commands.h.
#include "finance/shell/voucher_commands.h"

#include <algorithm>

namespace velk::finance {
namespace {

// The pop-ups of the menu, as the rows name them.
constexpr MenuPlace kAssets{"(&A)非商品资产变动"};
// The second field is the parent place, so this pop-up sits inside kAssets; a place given no
// parent, such as kAssets, becomes a pop-up on the menu bar itself. EntriesOf finds pop-ups by
// their title among their siblings, so two places under the same parent with the same title would
// merge into one pop-up.
constexpr MenuPlace kFixedAssets{"(&2) 固定资产变动", &kAssets};
constexpr MenuPlace kDeferredItems{"(&3) 待摊项目变动", &kAssets};
constexpr MenuPlace kGoodsAndTrade{"(&B)商品购销与经营"};
constexpr MenuPlace kDebts{"(&C)债权债务变动"};
constexpr MenuPlace kPrepayments{"(&1) 预付帐款变动", &kDebts};
constexpr MenuPlace kReceivables{"(2) 应收帐款与票据变动", &kDebts};
constexpr MenuPlace kOtherReceivables{"(3) 其他应收款变动", &kDebts};
constexpr MenuPlace kLoans{"(&4) 融资借款变动", &kDebts};
constexpr MenuPlace kAdvanceReceipts{"(&5) 预收帐款变动", &kDebts};
constexpr MenuPlace kPayables{"(6) 应付帐款与票据变动", &kDebts};
constexpr MenuPlace kOtherPayables{"(7) 其他应付款变动", &kDebts};
constexpr MenuPlace kTaxesAndExpenses{"(&D)税金费用收支"};
constexpr MenuPlace kNonOperating{"(&D)其他营业外收支"};
constexpr MenuPlace kEquity{"(&E)所有者权益变动"};

// The rows' order is the menu's order. Each command is added after the entries already under its
// place, and a pop-up is made where its first command comes. Rows without a startMode are never
// matched by VoucherCommandOfStartMode. With two rows of the same id, FindVoucherCommand and
// VoucherCaption see only the first.
const std::vector<VoucherCommand> kCommands = {
    {.id = ID_FUND_TRANSFER,
     .menu = &kAssets,
     .menuText = "(&1) 货币资产内部流转核算",
     .caption = "制作货币资产内部流转凭证",
     .dialogClass = "CFundTransferVoucherDlg",
     .dialogResource = 169,
     .afterCancel = AfterCancel::EndsAlways},
    {.id = ID_FIXED_ASSET_BUY,
     .menu = &kFixedAssets,
     .menuText = "固定资产购置",
     .caption = "制作固定资产购置记帐凭证",
     .dialogClass = "CFixedAssetBuyVoucherDlg",
     .dialogResource = 223,
     .startMode = "FIXEDASSETBUY",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_FIXED_ASSET_PROFIT,
     .menu = &kFixedAssets,
     .menuText = "固定资产增加或盘盈",
     .caption = "制作固定资产增加或盘盈记帐凭证",
     .dialogClass = "CFixedAssetProfitVoucherDlg",
     .dialogResource = 225,
     .startMode = "FIXEDASSETPROFIT",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_FIXED_ASSET_PRECIATE,
     .menu = &kFixedAssets,
     .menuText = "固定资产手工折旧",
     .caption = "制作固定资产手工折旧记帐凭证",
     .dialogClass = "CFixedAssetPreciateVoucherDlg",
     .dialogResource = 226,
     .startMode = "FIXEDASSETPRECIATE",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_FIXED_ASSET_HANDLE,
     .menu = &kFixedAssets,
     .menuText = "固定资产转让和处置",
     .caption = "制作固定资产转让和处置记帐凭证",
     .dialogClass = "CFixedAssetHandleVoucherDlg",
     .dialogResource = 228,
     .startMode = "FIXEDASSETHANDLE",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_FIXED_ASSET_LOSS,
     .menu = &kFixedAssets,
     .menuText = "固定资产减少或损失",
     .caption = "制作固定资产减少或损失记帐凭证",
     .dialogClass = "CFixedAssetLossVoucherDlg",
     .dialogResource = 227,
     .startMode = "FIXEDASSETLOSS",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_FIXED_ASSET_ALLOC,
     .menu = &kFixedAssets,
     .menuText = "固定资产调拨",
     .caption = "制作固定资产调拨记帐凭证",
     .dialogClass = "CFixedAssetAllocVoucherDlg",
     .dialogResource = 241,
     .startMode = "FIXEDASSETALLOC",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_FIXED_ASSET_RENEW,
     .menu = &kFixedAssets,
     .menuText = "固定资产改造更新",
     .caption = "制作固定资产改造更新记帐凭证",
     .dialogClass = "CFixedAssetRenewVoucherDlg",
     .dialogResource = 242,
     .startMode = "FIXEDASSETRENEW",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_DEFERRED_BUY,
     .menu = &kDeferredItems,
     .menuText = "待摊费用产生和低值品购置",
     .caption = "制作购进待摊项目记帐凭证",
     .dialogClass = "CDeferredBuyVoucherDlg",
     .dialogResource = 230,
     .startMode = "DEFERREDBUY",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_DEFERRED_PROFIT,
     .menu = &kDeferredItems,
     .menuText = "待摊费用产生和低值品盘盈",
     .caption = "制作待摊项目盘盈记帐凭证",
     .dialogClass = "CDeferredProfitVoucherDlg",
     .dialogResource = 231,
     .startMode = "DEFERREDPROFIT",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_DEFERRED_AMORTIZE,
     .menu = &kDeferredItems,
     .menuText = "待摊费用和低值品手工摊销",
     .caption = "制作待摊项目手工摊销记帐凭证",
     .dialogClass = "CDeferredAmortizeVoucherDlg",
     .dialogResource = 232,
     .startMode = "DEFERREDAMORTIZE",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_DEFERRED_HANDLE,
     .menu = &kDeferredItems,
     .menuText = "待摊费用和低值品转让",
     .caption = "制作待摊项目转让和处置记帐凭证",
     .dialogClass = "CDeferredHandleVoucherDlg",
     .dialogResource = 233,
     .startMode = "DEFERREDHANDLE",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_DEFERRED_LOSS,
     .menu = &kDeferredItems,
     .menuText = "待摊费用和低值品报废与损失",
     .caption = "制作待摊项目减少或损失记帐凭证",
     .dialogClass = "CDeferredLossVoucherDlg",
     .dialogResource = 234,
     .startMode = "DEFERREDLOSS",
     .afterCancel = AfterCancel::EndsInStartMode},
    {.id = ID_GOODS_PURCHASE,
     .menu = &kGoodsAndTrade,
     .menuText = "(&1) 商品采购核算",
     .caption = "制作商品采购业务记帐凭证",
     .dialogClass = "CGoodsPurchaseVoucherDlg",
     .dialogResource = 163},
    {.id = ID_GOODS_SALE,
     .menu = &kGoodsAndTrade,
     .menuText = "(&2) 商品销售核算",
     .caption = "制作商品销售业务记帐凭证",
     .dialogClass = "CGoodsSaleVoucherDlg",
     .dialogResource = 158},
    {.id = ID_GOODS_SPLIT,
     .menu = &kGoodsAndTrade,
     .menuText = "(&3) 商品拆并核算",
     .caption = "制作商品拆并业务记帐凭证",
     .dialogClass = "CGoodsSplitVoucherDlg",
     .dialogResource = 179},
    {.id = ID_GOODS_PROFIT_LOSS,
     .menu = &kGoodsAndTrade,
     .menuText = "(&4) 商品损益核算",
     .caption = "制作商品损益记帐凭证",
     .dialogClass = "CGoodsProfitLossVoucherDlg",
     .dialogResource = 181},
    {.id = ID_GOODS_CONSIGN,
     .menu = &kGoodsAndTrade,
     .menuText = "(&5) 商品委托核算",
     .caption = "制作商品委托类业务记帐凭证",
     .dialogClass = "CGoodsConsignVoucherDlg",
     .dialogResource = 172},
    {.id = ID_GOODS_ALLOC,
     .menu = &kGoodsAndTrade,
     .menuText = "(6) 商品库区间调拨核算",
     .caption = "制作商品调拨记帐凭证",
     .dialogClass = "CGoodsAllocVoucherDlg",
     .dialogResource = 243},
    {.id = ID_OPERATING_INCOME,
     .menu = &kGoodsAndTrade,
     .menuText = "(&7) 营业收入核算",
     .caption = "制作营业收入核算记帐凭证",
     .dialogClass = "COperatingIncomeVoucherDlg",
     .dialogResource = 195},
    {.id = ID_OPERATING_COST,
     .menu = &kGoodsAndTrade,
     .menuText = "(8) 营业成本核算",
     .caption = "制作营业支出记帐凭证",
     .dialogClass = "COperatingCostVoucherDlg",
     .dialogResource = 201},
    {.id = ID_PREPAY,
     .menu = &kPrepayments,
     .menuText = "支付预付款核算",
     .caption = "制作预付帐款记帐凭证",
     .dialogClass = "CPrepayVoucherDlg",
     .dialogResource = 183},
    {.id = ID_PREPAY_TRANSFER,
     .menu = &kPrepayments,
     .menuText = "收回或转移预付款核算",
     .caption = "制作预付帐款转帐或核销记帐凭证",
     .dialogClass = "CPrepayTransferVoucherDlg",
     .dialogResource = 185},
    {.id = ID_LEND_FUNDS,
     .menu = &kReceivables,
     .menuText = "借出资金核算",
     .caption = "制作借出资金记帐凭证",
     .dialogClass = "CLendFundsVoucherDlg",
     .dialogResource = 196},
    {.id = ID_RECEIVABLE_COLLECT,
     .menu = &kReceivables,
     .menuText = "收款核销应收款核算",
     .caption = "制作应收帐款收款核销记帐凭证",
     .dialogClass = "CReceivableCollectVoucherDlg",
     .dialogResource = 192},
    {.id = ID_NONOP_LEND,
     .menu = &kOtherReceivables,
     .menuText = "非经营活动资金借出核算",
     .caption = "制作非经营活动借出资金记帐凭证",
     .dialogClass = "CNonOpLendVoucherDlg",
     .dialogResource = 186},
    {.id = ID_OTHER_RECEIVABLE,
     .menu = &kOtherReceivables,
     .menuText = "其他应收款收款与核销核算",
     .caption = "制作其他应收款转帐或核销记帐凭证",
     .dialogClass = "COtherReceivableVoucherDlg",
     .dialogResource = 187},
    {.id = ID_LOAN,
     .menu = &kLoans,
     .menuText = "取得融资借款核算",
     .caption = "制作借款融资发生记帐凭证",
     .dialogClass = "CLoanVoucherDlg",
     .dialogResource = 188},
    {.id = ID_LOAN_REPAY,
     .menu = &kLoans,
     .menuText = "融资借款归还与核销核算",
     .caption = "制作借款融资归还核算记帐凭证",
     .dialogClass = "CLoanRepayVoucherDlg",
     .dialogResource = 204},
    {.id = ID_ADV_RECV,
     .menu = &kAdvanceReceipts,
     .menuText = "收取预收款核算",
     .caption = "制作预收帐款发生记帐凭证",
     .dialogClass = "CAdvRecvVoucherDlg",
     .dialogResource = 189},
    {.id = ID_ADV_RECV_RETURN,
     .menu = &kAdvanceReceipts,
     .menuText = "归还预收款核算",
     .caption = "制作预收帐款归还核算记帐凭证",
     .dialogClass = "CAdvRecvReturnVoucherDlg",
     .dialogResource = 202},
    {.id = ID_PAYABLE_REPAY,
     .menu = &kPayables,
     .menuText = "偿还和核销应付款核算",
     .caption = "制作偿还和核销应付帐款记帐凭证",
     .dialogClass = "CPayableRepayVoucherDlg",
     .dialogResource = 206},
    {.id = ID_OTHER_PAYABLE,
     .menu = &kOtherPayables,
     .menuText = "产生其他应付款核算",
     .caption = "制作其他应付款产生记帐凭证",
     .dialogClass = "COtherPayableVoucherDlg",
     .dialogResource = 190},
    {.id = ID_OTHER_PAYABLE_REPAY,
     .menu = &kOtherPayables,
     .menuText = "支付和核销其他应付款核算",
     .caption = "制作偿还和核销其他应付款记帐凭证",
     .dialogClass = "COtherPayableRepayVoucherDlg",
     .dialogResource = 207},
    {.id = ID_TAX_EXPENSE,
     .menu = &kTaxesAndExpenses,
     .menuText = "(&1) 纳税及经营管理费用支出",
     .caption = "制作税金交纳及经营管理费用支出记帐凭证",
     .dialogClass = "CTaxExpenseVoucherDlg",
     .dialogResource = 171},
    {.id = ID_SALARY_PAY,
     .menu = &kTaxesAndExpenses,
     .menuText = "(2) 职工薪酬支出",
     .caption = "制作职工薪酬支出凭证",
     .dialogClass = "CSalaryPayVoucherDlg",
     .dialogResource = 173},
    {.id = ID_FINANCE_COST,
     .menu = &kTaxesAndExpenses,
     .menuText = "(3) 财务费用收支",
     .caption = "制作财务费用收支记帐凭证",
     .dialogClass = "CFinanceCostVoucherDlg",
     .dialogResource = 199},
    {.id = ID_OTHER_NONOP_INCOME,
     .menu = &kNonOperating,
     .menuText = "(&1) 其他营业外收入",
     .caption = "制作其他营业外收入记帐凭证",
     .dialogClass = "COtherNonOpIncomeVoucherDlg",
     .dialogResource = 208},
    {.id = ID_OTHER_NONOP_EXPENSE,
     .menu = &kNonOperating,
     .menuText = "(&2) 其他营业外支出",
     .caption = "制作其他营业外支出记帐凭证",
     .dialogClass = "COtherNonOpExpenseVoucherDlg",
     .dialogResource = 209},
    {.id = ID_CAPITAL_CHANGE,
     .menu = &kEquity,
     .menuText = "(&1) 资本投入与撤出核算",
     .caption = "制作实收资本变动记帐凭证",
     .dialogClass = "CCapitalChangeVoucherDlg",
     .dialogResource = 211},
    {.id = ID_PROFIT_DIST,
     .menu = &kEquity,
     .menuText = "(&2) 利润分配核算",
     .caption = "制作利润分配记帐凭证",
     .dialogClass = "CProfitDistVoucherDlg",
     .dialogResource = 213},
    {.id = ID_QUERY_VOUCHER,
     .menu = nullptr,
     .menuText = "(&R)凭证查询冲正",
     .caption = "凭证查询及冲正",
     .dialogClass = "CQueryVoucherDlg",
     .dialogResource = 164},
};

// The pop-up of a place in the menu under construction, made at the end of its parent's
// entries when the place's first command comes.
std::vector<MenuNode>& EntriesOf(std::vector<MenuNode>& bar, const MenuPlace* place) {
  // A null place stands for the menu bar, so this ends the walk up the parent chain.
  if (place == nullptr) return bar;
  // The parent's entry list is resolved first, so nested pop-ups are made from the top down. For
  // kFixedAssets, the kAssets pop-up is found or made on the bar, and its children are then
  // searched.
  std::vector<MenuNode>& siblings = EntriesOf(bar, place->parent);
  // Only entries with exactly the place's title match, so two places whose titles differ by one
  // character get separate pop-ups.
  const auto it =
      std::find_if(siblings.begin(), siblings.end(), [place](const MenuNode& n) { return n.text == place->title; });
  if (it != siblings.end()) return it->children;
  // The new pop-up goes after whatever its parent holds so far. For example, the fund-transfer
  // command comes before the fixed-asset pop-up inside kAssets, because its row is first. The
  // returned reference must be used before this sibling list grows again, since a later push_back
  // may move its elements.
  siblings.push_back(Popup(place->title, {}));
  return siblings.back().children;
}

}  // namespace

// The table is returned in row order, the same order VoucherMenu walks.
const std::vector<VoucherCommand>& VoucherCommands() { return kCommands; }

// This is a linear search that stops at the first row with the id. An id no row has gives nullptr,
// which callers must check before use.
const VoucherCommand* FindVoucherCommand(int id) {
  const auto it =
      std::find_if(kCommands.begin(), kCommands.end(), [id](const VoucherCommand& c) { return c.id == id; });
  return it == kCommands.end() ? nullptr : &*it;
}

// An empty mode returns null without a scan. Otherwise the first row whose startMode equals the
// text exactly, case included, is returned. For example, "FIXEDASSETLOSS" gives the
// ID_FIXED_ASSET_LOSS row.
const VoucherCommand* VoucherCommandOfStartMode(std::string_view startMode) {
  if (startMode.empty()) return nullptr;
  for (const VoucherCommand& c : kCommands)
    if (c.startMode != nullptr && startMode == c.startMode) return &c;
  return nullptr;
}

// An unknown id yields an empty string, never null, so the result can be passed on as a caption
// text without a check.
const char* VoucherCaption(int id) {
  const VoucherCommand* command = FindVoucherCommand(id);
  return command == nullptr ? "" : command->caption;
}

// This tells whether a voucher dialog closes after a cancel. EndsAlways closes it every time,
// Refresh never does, and EndsInStartMode closes it only when startModeSet is true. For example,
// ID_FIXED_ASSET_BUY with startModeSet false gives false, while ID_FUND_TRANSFER gives true either
// way.
bool EndsAfterCancel(const VoucherCommand& command, bool startModeSet) {
  switch (command.afterCancel) {
    case AfterCancel::EndsAlways: return true;
    case AfterCancel::EndsInStartMode: return startModeSet;
    case AfterCancel::Refresh: return false;
  }
  // This is reached only for an afterCancel value outside the three cases above, which is treated
  // as no close.
  return false;
}

// The menu is built once, on the first call, as a function-local static, whose initialisation C++
// runs once even when several threads call at the same time. Later calls return the same vector.
const std::vector<MenuNode>& VoucherMenu() {
  static const std::vector<MenuNode> menu = [] {
    std::vector<MenuNode> bar;
    // Each command is appended to its place's pop-up, and EntriesOf makes that pop-up first if
    // needed. Tracing the first two rows: kAssets is made on the bar and gets the fund-transfer
    // command; then kFixedAssets is made inside kAssets and gets the fixed-asset purchase command.
    // The query row, whose menu is null, lands on the bar directly, after the kEquity pop-up.
    for (const VoucherCommand& c : kCommands) EntriesOf(bar, c.menu).push_back(Command(c.id, c.menuText));
    return bar;
  }();
  return menu;
}

// The bar has two voucher buttons, then a row with id 0 and a null text, then the query button.
// Whatever reads this list must accept that row's null text.
const std::vector<ToolButton>& VoucherToolBar() {
  static const std::vector<ToolButton> bar = {{ID_GOODS_PURCHASE, "制作商品采购凭证"},
                                              {ID_GOODS_SALE, "制作商品销售凭证"},
                                              {0, nullptr},
                                              {ID_QUERY_VOUCHER, "查询和制作冲正凭证"}};
  return bar;
}

}  // namespace velk::finance
