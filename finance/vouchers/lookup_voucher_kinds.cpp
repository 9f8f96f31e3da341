// See lookup_voucher_kinds.h. Ledger names are those each dialog's lines show.
#include "finance/vouchers/lookup_voucher_kinds.h"

#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/voucher_messages.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using wire::ACTION_CREDIT;
using wire::ACTION_DEBIT;
using wire::VFLAG_RECV;

// Ledgers shared by several entries, with the names their lines show.
constexpr LedgerRef kReceivable{wire::LEDGER_RECEIVABLE, "应收帐款与票据"};
constexpr LedgerRef kPrepayment{wire::LEDGER_PREPAYMENT, "预付帐款"};
constexpr LedgerRef kOtherReceivable{wire::LEDGER_OTHER_RECEIVABLE, "其他应收款"};
constexpr LedgerRef kExpense{wire::LEDGER_EXPENSE, "经营管理费用"};

// Plain cash and bank positions: sub-account details, no line-1 sub-account, both flags 0.
const AccountChoice kCash{"现金", kCashLedger};
const AccountChoice kBank{"银行存款", kBankLedger};
const AccountChoice kBadDebtExpense{"经营管理费用", kExpense, DetailSource::BadDebt};

// The lending dialogs' cash or bank line keeps the receivable item (the server makes it from
// the flag).
const AccountChoice kCashLent{"现金", kCashLedger, DetailSource::SubAccounts, {}, 0, VFLAG_RECV};
const AccountChoice kBankLent{"银行存款", kBankLedger, DetailSource::SubAccounts, {}, 0, VFLAG_RECV};

// Line-1 sub-accounts of the operating-income positions: revenue for cash and bank, the in-transit
// revenue for the receivable.
constexpr SubAccountRef kOperatingRevenue{wire::SUBACC_OPERATING, "营业收入"};
constexpr SubAccountRef kOperatingRevenueTransit{wire::SUBACC_OPERATING_TRANSIT, "在途营业收入"};

}  // namespace

const LookupVoucherKind kAdvRecvVoucher{
    .commandId = ID_ADV_RECV,
    .note = nullptr,
    .noteIcon = false,
    .party = PartyKind::Partner,
    .partyLabel = "付款单位：",
    .partySelectionTitle = "请选择预收款来源单位",
    .amountLabel = "付款金额：",
    .accountGroup = "收款帐户",
    .accounts = {kCash, kBank},
    .handler = HandlerMode::Inert,
    .handlerSelectionTitle = nullptr,
    .noPartyText = "请选择预收款单位！",
    .noDetailText = kNoReceivingDetailText,
    .zeroAmountText = "融资金额不能为零！",
    .descript = "",
    .line1Ledger = {wire::LEDGER_ADVANCE_RECEIPT, "预收帐款"},
    .line1Side = ACTION_CREDIT,
};

const LookupVoucherKind kLoanVoucher{
    .commandId = ID_LOAN,
    .note = nullptr,
    .noteIcon = false,
    .party = PartyKind::Partner,
    .partyLabel = "资金来源：",
    .partySelectionTitle = "请选择融资借款出资单位",
    .amountLabel = "融资金额：",
    .accountGroup = "收款帐户",
    .accounts = {kCash, kBank},
    .handler = HandlerMode::Lookup,
    .handlerSelectionTitle = kHandlerSelectionTitle,
    .noPartyText = "请选择资金来源单位！",
    .noDetailText = kNoReceivingDetailText,
    .zeroAmountText = "融资金额不能为零！",
    .descript = "",
    .line1Ledger = {wire::LEDGER_LOAN, "融资借款"},
    .line1Side = ACTION_CREDIT,
};

const LookupVoucherKind kLendFundsVoucher{
    .commandId = ID_LEND_FUNDS,
    .note = "本功能用来核算企业对外单位提供借出资金的核算。",
    .noteIcon = true,
    .party = PartyKind::Partner,
    .partyLabel = "客户单位：",
    .partySelectionTitle = "请选择客户单位",
    .amountLabel = "借出金额：",
    .accountGroup = "支付帐户",
    .accounts = {kCashLent, kBankLent},
    .handler = HandlerMode::Lookup,
    .handlerSelectionTitle = kHandlerSelectionTitle,
    .noPartyText = "请选择对方单位！",
    .noDetailText = kNoPayingDetailText,
    .zeroAmountText = kZeroAmountText,
    .descript = "借出资金：",
    .line1Ledger = kReceivable,
    .line1Side = ACTION_DEBIT,
};

const LookupVoucherKind kOtherPayableVoucher{
    .commandId = ID_OTHER_PAYABLE,
    .note = nullptr,
    .noteIcon = false,
    .party = PartyKind::Counterpart,
    .partyLabel = "业务对象：",
    .partySelectionTitle = "请选择其他应付款业务对象",
    .amountLabel = "发生金额：",
    .accountGroup = "收款帐户",
    .accounts = {kCash, kBank},
    .handler = HandlerMode::None,
    .handlerSelectionTitle = nullptr,
    .noPartyText = "请选择业务对象！",
    .noDetailText = kNoReceivingDetailText,
    .zeroAmountText = kZeroAmountText,
    .descript = "",
    .line1Ledger = {wire::LEDGER_OTHER_PAYABLE, "其他应付款"},
    .line1Side = ACTION_CREDIT,
};

const LookupVoucherKind kNonOpLendVoucher{
    .commandId = ID_NONOP_LEND,
    .note = "本功能用于企业与非主营活动所发生的资金借出债权产生核算（例如员工预支差旅费、医药费等）。",
    .noteIcon = false,
    .party = PartyKind::Counterpart,
    .partyLabel = "业务对象：",
    .partySelectionTitle = "请选择其他应收款业务对象",
    .amountLabel = "借出金额：",
    .accountGroup = "支付帐户",
    .accounts = {kCash, kBank},
    .handler = HandlerMode::None,
    .handlerSelectionTitle = nullptr,
    .noPartyText = "请选择业务对象！",
    .noDetailText = kNoPayingDetailText,
    .zeroAmountText = kZeroAmountText,
    .descript = "",
    .line1Ledger = kOtherReceivable,
    .line1Side = ACTION_DEBIT,
};

const LookupVoucherKind kOtherReceivableVoucher{
    .commandId = ID_OTHER_RECEIVABLE,
    .note = nullptr,
    .noteIcon = false,
    .party = PartyKind::Counterpart,
    .partyLabel = "业务对象：",
    .partySelectionTitle = "请选择其他应收款业务对象",
    .amountLabel = "核销金额：",
    .accountGroup = "接收或核销帐户",
    .accounts = {kCash, kBank, kBadDebtExpense},
    .handler = HandlerMode::None,
    .handlerSelectionTitle = nullptr,
    .noPartyText = "请选择业务对象！",
    .noDetailText = "请选择核销帐户明细科目！",
    .zeroAmountText = kZeroAmountText,
    .descript = "",
    .line1Ledger = kOtherReceivable,
    .line1Side = ACTION_CREDIT,
};

const LookupVoucherKind kPrepayVoucher{
    .commandId = ID_PREPAY,
    .note = "本功能用于企业按照合同或协议约定，预先支付给相关往来单位的商品采购或接受服务与劳务款项的核算。",
    .noteIcon = false,
    .party = PartyKind::Partner,
    .partyLabel = "对方单位：",
    .partySelectionTitle = "请选择预付帐款对方接收单位",
    .amountLabel = "预付金额：",
    .accountGroup = "支付帐户",
    .accounts = {kCash, kBank},
    .handler = HandlerMode::Lookup,
    .handlerSelectionTitle = kHandlerSelectionTitle,
    .noPartyText = "请选择对方单位！",
    .noDetailText = kNoPayingDetailText,
    .zeroAmountText = kZeroAmountText,
    .descript = "预付帐款：",
    .line1Ledger = kPrepayment,
    .line1Side = ACTION_DEBIT,
};

const LookupVoucherKind kPrepayTransferVoucher{
    .commandId = ID_PREPAY_TRANSFER,
    .note =
        "本功能用来核算企业收回之前按合同约定预支付给其他单位的的款项；如因各种因素已无法收回，按坏帐计提损失处理。",
    .noteIcon = false,
    .party = PartyKind::Partner,
    .partyLabel = "对方单位：",
    .partySelectionTitle = "请选择预付帐款对方接收单位",
    .amountLabel = "核销金额：",
    .accountGroup = "收款核销帐户",
    .accounts = {kCash,
                 kBank,
                 {"应收帐款与票据", kReceivable, DetailSource::PartnerRow, {}, VFLAG_RECV, 0},
                 kBadDebtExpense},
    .handler = HandlerMode::Lookup,
    .handlerSelectionTitle = kHandlerSelectionTitle,
    .noPartyText = "请选择对方单位！",
    .noDetailText = "请选择接收或核销帐户明细科目！",
    .zeroAmountText = kZeroAmountText,
    .descript = "",
    .line1Ledger = kPrepayment,
    .line1Side = ACTION_CREDIT,
};

const LookupVoucherKind kOperatingCostVoucher{
    .commandId = ID_OPERATING_COST,
    .note = "本功能用来核算企业接受其他单位提供的服务与劳务等业务所产生的支出。",
    .noteIcon = false,
    .party = PartyKind::Partner,
    .partyLabel = "业务单位：",
    .partySelectionTitle = "请选择业务单位",
    .amountLabel = "支出金额：",
    .accountGroup = "结算或付款帐户",
    .accounts = {{"现金", kCashLedger, DetailSource::SubAccounts, {wire::SUBACC_OPERATING, "营业成本"}},
                 {"银行存款", kBankLedger, DetailSource::SubAccounts, {wire::SUBACC_OPERATING, "营业成本"}},
                 {"应付帐款与票据",
                  {wire::LEDGER_PAYABLE, "应付帐款与票据"},
                  DetailSource::PartnerRow,
                  {wire::SUBACC_OPERATING, "营业成本"}},
                 {"预付帐款", kPrepayment, DetailSource::PartnerRow, {wire::SUBACC_OPERATING, "营业成本"}}},
    .handler = HandlerMode::Lookup,
    .handlerSelectionTitle = kHandlerSelectionTitle,
    .noPartyText = "请选择对方单位！",
    .noDetailText = "请选择结算或付款帐户明细科目！",
    .zeroAmountText = kZeroAmountText,
    .descript = "营业支出：",
    .line1Ledger = {wire::LEDGER_COST, "营业和销售成本"},
    .line1Side = ACTION_DEBIT,
};

const LookupVoucherKind kOperatingIncomeVoucher{
    .commandId = ID_OPERATING_INCOME,
    .note = "本功能用来核算企业对外提供主营业务服务与劳务等非商品销售类业务所得的收入。",
    .noteIcon = false,
    .party = PartyKind::Partner,
    .partyLabel = "客户单位：",
    .partySelectionTitle = "请选择客户单位",
    .amountLabel = "收入金额：",
    .accountGroup = "结算或收款帐户",
    .accounts = {{"现金", kCashLedger, DetailSource::SubAccounts, kOperatingRevenue},
                 {"银行存款", kBankLedger, DetailSource::SubAccounts, kOperatingRevenue},
                 {"应收帐款与票据", kReceivable, DetailSource::PartnerRow, kOperatingRevenueTransit, VFLAG_RECV}},
    .handler = HandlerMode::Lookup,
    .handlerSelectionTitle = kHandlerSelectionTitle,
    .noPartyText = "请选择对方单位！",
    .noDetailText = "请选择结算帐户明细科目！",
    .zeroAmountText = kZeroAmountText,
    .descript = "营业收入：",
    .line1Ledger = {wire::LEDGER_REVENUE, "营业和销售收入"},
    .line1Side = ACTION_CREDIT,
};

}  // namespace velk::finance
