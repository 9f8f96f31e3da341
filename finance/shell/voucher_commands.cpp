// See voucher_commands.h.
#include "finance/shell/voucher_commands.h"

#include <algorithm>

namespace velk::finance {
namespace {

constexpr AfterCancel R = AfterCancel::Refresh;
constexpr AfterCancel S = AfterCancel::EndsInStartMode;

const std::vector<VoucherCommand> kCommands = {
    {ID_FUND_TRANSFER, "(&1) 货币资产内部流转核算", "CFundTransferVoucherDlg", 169, "制作货币资产内部流转凭证", nullptr,
     AfterCancel::EndsAlways},
    {ID_FIXED_ASSET_BUY, "固定资产购置", "CFixedAssetBuyVoucherDlg", 223, "制作固定资产购置记帐凭证", "FIXEDASSETBUY",
     S},
    {ID_FIXED_ASSET_PROFIT, "固定资产增加或盘盈", "CFixedAssetProfitVoucherDlg", 225, "制作固定资产增加或盘盈记帐凭证",
     "FIXEDASSETPROFIT", S},
    {ID_FIXED_ASSET_PRECIATE, "固定资产手工折旧", "CFixedAssetPreciateVoucherDlg", 226, "制作固定资产手工折旧记帐凭证",
     "FIXEDASSETPRECIATE", S},
    {ID_FIXED_ASSET_HANDLE, "固定资产转让和处置", "CFixedAssetHandleVoucherDlg", 228, "制作固定资产转让和处置记帐凭证",
     "FIXEDASSETHANDLE", S},
    {ID_FIXED_ASSET_LOSS, "固定资产减少或损失", "CFixedAssetLossVoucherDlg", 227, "制作固定资产减少或损失记帐凭证",
     "FIXEDASSETLOSS", S},
    {ID_FIXED_ASSET_ALLOC, "固定资产调拨", "CFixedAssetAllocVoucherDlg", 241, "制作固定资产调拨记帐凭证",
     "FIXEDASSETALLOC", S},
    {ID_FIXED_ASSET_RENEW, "固定资产改造更新", "CFixedAssetRenewVoucherDlg", 242, "制作固定资产改造更新记帐凭证",
     "FIXEDASSETRENEW", S},
    {ID_DEFERRED_BUY, "待摊费用产生和低值品购置", "CDeferredBuyVoucherDlg", 230, "制作购进待摊项目记帐凭证",
     "DEFERREDBUY", S},
    {ID_DEFERRED_PROFIT, "待摊费用产生和低值品盘盈", "CDeferredProfitVoucherDlg", 231, "制作待摊项目盘盈记帐凭证",
     "DEFERREDPROFIT", S},
    {ID_DEFERRED_AMORTIZE, "待摊费用和低值品手工摊销", "CDeferredAmortizeVoucherDlg", 232,
     "制作待摊项目手工摊销记帐凭证", "DEFERREDAMORTIZE", S},
    {ID_DEFERRED_HANDLE, "待摊费用和低值品转让", "CDeferredHandleVoucherDlg", 233, "制作待摊项目转让和处置记帐凭证",
     "DEFERREDHANDLE", S},
    {ID_DEFERRED_LOSS, "待摊费用和低值品报废与损失", "CDeferredLossVoucherDlg", 234, "制作待摊项目减少或损失记帐凭证",
     "DEFERREDLOSS", S},
    {ID_GOODS_PURCHASE, "(&1) 商品采购核算", "CGoodsPurchaseVoucherDlg", 163, "制作商品采购业务记帐凭证", nullptr, R},
    {ID_GOODS_SALE, "(&2) 商品销售核算", "CGoodsSaleVoucherDlg", 158, "制作商品销售业务记帐凭证", nullptr, R},
    {ID_GOODS_SPLIT, "(&3) 商品拆并核算", "CGoodsSplitVoucherDlg", 179, "制作商品拆并业务记帐凭证", nullptr, R},
    {ID_GOODS_PROFIT_LOSS, "(&4) 商品损益核算", "CGoodsProfitLossVoucherDlg", 181, "制作商品损益记帐凭证", nullptr, R},
    {ID_GOODS_CONSIGN, "(&5) 商品委托核算", "CGoodsConsignVoucherDlg", 172, "制作商品委托类业务记帐凭证", nullptr, R},
    {ID_GOODS_ALLOC, "(6) 商品库区间调拨核算", "CGoodsAllocVoucherDlg", 243, "制作商品调拨记帐凭证", nullptr, R},
    {ID_OPERATING_INCOME, "(&7) 营业收入核算", "COperatingIncomeVoucherDlg", 195, "制作营业收入核算记帐凭证", nullptr,
     R},
    {ID_OPERATING_COST, "(8) 营业成本核算", "COperatingCostVoucherDlg", 201, "制作营业支出记帐凭证", nullptr, R},
    {ID_PREPAY, "支付预付款核算", "CPrepayVoucherDlg", 183, "制作预付帐款记帐凭证", nullptr, R},
    {ID_PREPAY_TRANSFER, "收回或转移预付款核算", "CPrepayTransferVoucherDlg", 185, "制作预付帐款转帐或核销记帐凭证",
     nullptr, R},
    {ID_LEND_FUNDS, "借出资金核算", "CLendFundsVoucherDlg", 196, "制作借出资金记帐凭证", nullptr, R},
    {ID_RECEIVABLE_COLLECT, "收款核销应收款核算", "CReceivableCollectVoucherDlg", 192, "制作应收帐款收款核销记帐凭证",
     nullptr, R},
    {ID_NONOP_LEND, "非经营活动资金借出核算", "CNonOpLendVoucherDlg", 186, "制作非经营活动借出资金记帐凭证", nullptr,
     R},
    {ID_OTHER_RECEIVABLE, "其他应收款收款与核销核算", "COtherReceivableVoucherDlg", 187,
     "制作其他应收款转帐或核销记帐凭证", nullptr, R},
    {ID_LOAN, "取得融资借款核算", "CLoanVoucherDlg", 188, "制作借款融资发生记帐凭证", nullptr, R},
    {ID_LOAN_REPAY, "融资借款归还与核销核算", "CLoanRepayVoucherDlg", 204, "制作借款融资归还核算记帐凭证", nullptr, R},
    {ID_ADV_RECV, "收取预收款核算", "CAdvRecvVoucherDlg", 189, "制作预收帐款发生记帐凭证", nullptr, R},
    {ID_ADV_RECV_RETURN, "归还预收款核算", "CAdvRecvReturnVoucherDlg", 202, "制作预收帐款归还核算记帐凭证", nullptr, R},
    {ID_PAYABLE_REPAY, "偿还和核销应付款核算", "CPayableRepayVoucherDlg", 206, "制作偿还和核销应付帐款记帐凭证",
     nullptr, R},
    {ID_OTHER_PAYABLE, "产生其他应付款核算", "COtherPayableVoucherDlg", 190, "制作其他应付款产生记帐凭证", nullptr, R},
    {ID_OTHER_PAYABLE_REPAY, "支付和核销其他应付款核算", "COtherPayableRepayVoucherDlg", 207,
     "制作偿还和核销其他应付款记帐凭证", nullptr, R},
    {ID_TAX_EXPENSE, "(&1) 纳税及经营管理费用支出", "CTaxExpenseVoucherDlg", 171,
     "制作税金交纳及经营管理费用支出记帐凭证", nullptr, R},
    {ID_SALARY_PAY, "(2) 职工薪酬支出", "CSalaryPayVoucherDlg", 173, "制作职工薪酬支出凭证", nullptr, R},
    {ID_FINANCE_COST, "(3) 财务费用收支", "CFinanceCostVoucherDlg", 199, "制作财务费用收支记帐凭证", nullptr, R},
    {ID_OTHER_NONOP_INCOME, "(&1) 其他营业外收入", "COtherNonOpIncomeVoucherDlg", 208, "制作其他营业外收入记帐凭证",
     nullptr, R},
    {ID_OTHER_NONOP_EXPENSE, "(&2) 其他营业外支出", "COtherNonOpExpenseVoucherDlg", 209, "制作其他营业外支出记帐凭证",
     nullptr, R},
    {ID_CAPITAL_CHANGE, "(&1) 资本投入与撤出核算", "CCapitalChangeVoucherDlg", 211, "制作实收资本变动记帐凭证", nullptr,
     R},
    {ID_PROFIT_DIST, "(&2) 利润分配核算", "CProfitDistVoucherDlg", 213, "制作利润分配记帐凭证", nullptr, R},
    {ID_QUERY_VOUCHER, "(&R)凭证查询冲正", "CQueryVoucherDlg", 164, "凭证查询及冲正", nullptr, R},
};

// The menu entry of a command: its text from the table.
MenuNode Entry(int id) { return Command(id, FindVoucherCommand(id)->menuText); }
std::vector<MenuNode> Entries(std::initializer_list<int> ids) {
  std::vector<MenuNode> out;
  for (int id : ids) out.push_back(Entry(id));
  return out;
}

}  // namespace

const std::vector<VoucherCommand>& VoucherCommands() { return kCommands; }

const VoucherCommand* FindVoucherCommand(int id) {
  const auto it =
      std::find_if(kCommands.begin(), kCommands.end(), [id](const VoucherCommand& c) { return c.id == id; });
  return it == kCommands.end() ? nullptr : &*it;
}

const VoucherCommand* VoucherCommandOfStartMode(std::string_view startMode) {
  if (startMode.empty()) return nullptr;
  for (const VoucherCommand& c : kCommands)
    if (c.startMode != nullptr && startMode == c.startMode) return &c;
  return nullptr;
}

bool EndsAfterCancel(const VoucherCommand& command, bool startModeSet) {
  switch (command.afterCancel) {
    case AfterCancel::EndsAlways: return true;
    case AfterCancel::EndsInStartMode: return startModeSet;
    case AfterCancel::Refresh: return false;
  }
  return false;
}

const std::vector<MenuNode>& VoucherMenu() {
  static const std::vector<MenuNode> menu = [] {
    std::vector<MenuNode> assets{Entry(ID_FUND_TRANSFER)};
    assets.push_back(
        Popup("(&2) 固定资产变动",
              Entries({ID_FIXED_ASSET_BUY, ID_FIXED_ASSET_PROFIT, ID_FIXED_ASSET_PRECIATE, ID_FIXED_ASSET_HANDLE,
                       ID_FIXED_ASSET_LOSS, ID_FIXED_ASSET_ALLOC, ID_FIXED_ASSET_RENEW})));
    assets.push_back(Popup("(&3) 待摊项目变动", Entries({ID_DEFERRED_BUY, ID_DEFERRED_PROFIT, ID_DEFERRED_AMORTIZE,
                                                         ID_DEFERRED_HANDLE, ID_DEFERRED_LOSS})));
    return std::vector<MenuNode>{
        Popup("(&A)非商品资产变动", assets),
        Popup("(&B)商品购销与经营",
              Entries({ID_GOODS_PURCHASE, ID_GOODS_SALE, ID_GOODS_SPLIT, ID_GOODS_PROFIT_LOSS, ID_GOODS_CONSIGN,
                       ID_GOODS_ALLOC, ID_OPERATING_INCOME, ID_OPERATING_COST})),
        Popup("(&C)债权债务变动", {Popup("(&1) 预付帐款变动", Entries({ID_PREPAY, ID_PREPAY_TRANSFER})),
                                   Popup("(2) 应收帐款与票据变动", Entries({ID_LEND_FUNDS, ID_RECEIVABLE_COLLECT})),
                                   Popup("(3) 其他应收款变动", Entries({ID_NONOP_LEND, ID_OTHER_RECEIVABLE})),
                                   Popup("(&4) 融资借款变动", Entries({ID_LOAN, ID_LOAN_REPAY})),
                                   Popup("(&5) 预收帐款变动", Entries({ID_ADV_RECV, ID_ADV_RECV_RETURN})),
                                   Popup("(6) 应付帐款与票据变动", Entries({ID_PAYABLE_REPAY})),
                                   Popup("(7) 其他应付款变动", Entries({ID_OTHER_PAYABLE, ID_OTHER_PAYABLE_REPAY}))}),
        Popup("(&D)税金费用收支", Entries({ID_TAX_EXPENSE, ID_SALARY_PAY, ID_FINANCE_COST})),
        Popup("(&D)其他营业外收支", Entries({ID_OTHER_NONOP_INCOME, ID_OTHER_NONOP_EXPENSE})),
        Popup("(&E)所有者权益变动", Entries({ID_CAPITAL_CHANGE, ID_PROFIT_DIST})),
        Entry(ID_QUERY_VOUCHER),
    };
  }();
  return menu;
}

const std::vector<ToolButton>& VoucherToolBar() {
  static const std::vector<ToolButton> bar = {{ID_GOODS_PURCHASE, "制作商品采购凭证"},
                                              {ID_GOODS_SALE, "制作商品销售凭证"},
                                              {0, nullptr},
                                              {ID_QUERY_VOUCHER, "查询和制作冲正凭证"}};
  return bar;
}

}  // namespace velk::finance
