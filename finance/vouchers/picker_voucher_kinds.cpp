// The six picker-shape voucher dialogs' entries (picker_voucher.h).
#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/picker_voucher.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

// Both transfer entries share these modes; the third text describes the move into payables that
// kPayableLedger books.
constexpr std::array<const char*, 3> kRepayModes = {"现金还款", "银行转帐还款", "转入应付帐款或票据"};
// This ledger is the third ledger of the two transfer entries and the main ledger of
// kPayableRepayKind. Its name is what the ledger-name edit and the lines show.
constexpr LedgerRef kPayableLedger{wire::LEDGER_PAYABLE, "应付帐款与票据"};
// This is the third ledger of both write-off entries; its settlement line names no party.
constexpr LedgerRef kNonOpIncomeLedger{wire::LEDGER_NONOP_INCOME, "营业外收入"};

}  // namespace

// The party is a partner and the handler is required. Generate refuses an amount above the shown
// balance. Mode 2 credits payables with the partner in the detail combo. The summary is "归还预收" +
// name + "款项".
const PickerVoucherKind kAdvRecvReturnKind{
    .commandId = ID_ADV_RECV_RETURN,
    .note = "本功能用于核算返还向客户收取的多余或未使用的预收款。",
    .partyGroup = "预收帐款信息",
    .settleGroup = "核算还款内容",
    .partyLabel = "客户单位：",
    .partyIdType = PARTY_PARTNER,
    .pickerTitle = "请选择预收帐款来源单位",
    .balanceLabel = "当前预收款余额：",
    .modeLabel = "还款或核销方式：",
    .modes = kRepayModes,
    .amountLabel = "还款核销金额：",
    .hasHandler = true,
    .mainLedger = {wire::LEDGER_ADVANCE_RECEIPT, "预收帐款"},
    .mainSide = wire::ACTION_DEBIT,
    .third = ThirdWay::Transfer,
    .thirdLedger = kPayableLedger,
    .noPartyText = "请选择预收款来源单位！",
    .zeroText = "还款金额不能为零！",
    .aboveBalanceText = "还款金额不能大于当前预收款余额！",
    .summaryPrefix = "归还预收",
    .summarySuffix = "款项",
};

// This has the same shape as kAdvRecvReturnKind: a partner party, a handler, the balance check and
// a transfer into payables. Only the main ledger, the texts and the summary "归还" + name + "借款"
// differ.
const PickerVoucherKind kLoanRepayKind{
    .commandId = ID_LOAN_REPAY,
    .note = "本功能用于针对企业从各类金融机构或业务相关单位取得的融资借款的归还核算。",
    .partyGroup = "融资借款信息",
    .settleGroup = "核算还款内容",
    .partyLabel = "借款来源单位：",
    .partyIdType = PARTY_PARTNER,
    .pickerTitle = "请选择融资借款来源单位",
    .balanceLabel = "当前的借款余额：",
    .modeLabel = "还款或核销方式：",
    .modes = kRepayModes,
    .amountLabel = "还款核销金额：",
    .hasHandler = true,
    .mainLedger = {wire::LEDGER_LOAN, "融资借款"},
    .mainSide = wire::ACTION_DEBIT,
    .third = ThirdWay::Transfer,
    .thirdLedger = kPayableLedger,
    .noPartyText = "请选择资金来源单位！",
    .zeroText = "还款金额不能为零！",
    .aboveBalanceText = "还款金额不能大于当前借款余额！",
    .summaryPrefix = "归还",
    .summarySuffix = "借款",
};

// The main line is a credit, so the settlement line is a debit. A member or partner may be the
// party. With no balance label and no handler, Generate checks only the party, category, detail
// and amount. Index 0 is barred to members, who are moved to index 2, the catch-all. The summary
// is category text + "-" + name.
const PickerVoucherKind kOtherNonOpIncomeKind{
    .commandId = ID_OTHER_NONOP_INCOME,
    .note =
        "本功能用于核算企业发生的与其生产经营无直接关系的各项收入，包括非货币性交易收益、罚款净收入等。"
        "处置资产的收益和债务豁免所得请使用相应的功能核算。",
    .partyGroup = "其他营业外收入信息",
    .settleGroup = "收入核算帐户",
    .partyLabel = "收入来源：",
    .partyIdType = PARTY_MEMBER_OR_PARTNER,
    .pickerTitle = "请选择收入对象",
    .categoryId = 1137,
    .categoryLabel = "收入类别：",
    .categories = {"税费返还款", "罚款收入", "其他营业外收入"},
    .modeLabel = "核算方式：",
    .modes = {"现金收款", "银行转帐收款", "记入其他应收款"},
    .amountLabel = "收入金额：",
    .amountInPartyGroup = true,
    .mainLedger = {wire::LEDGER_NONOP_INCOME, "营业外收入"},
    .mainSide = wire::ACTION_CREDIT,
    .third = ThirdWay::Counterpart,
    .thirdLedger = {wire::LEDGER_OTHER_RECEIVABLE, "其他应收款"},
    .noPartyText = "请选择收入对象！",
    .noCategoryText = "请选择收入类别！",
    .zeroText = "收入金额不能为零！",
    .summaryOfCategory = true,
};

// The main line is a debit, and the third way credits other payables with the party itself in the
// detail combo. Of the four categories, index 0 is barred to members, who are moved to index 3.
const PickerVoucherKind kOtherNonOpExpenseKind{
    .commandId = ID_OTHER_NONOP_EXPENSE,
    .note =
        "本功能用于核算企业发生的与其生产经营无直接关系的各项支出，包括职工及子弟教育支出、罚款支出、捐赠支出、非常损失"
        "等。"
        "固定资产、长期待摊费用和低值易耗品的损失请使用资产变动的相应功能核算。",
    .partyGroup = "其他营业外支出信息",
    .settleGroup = "支出核算帐户",
    .partyLabel = "支出对象：",
    .partyIdType = PARTY_MEMBER_OR_PARTNER,
    .pickerTitle = "请选择支出对象",
    .categoryId = 1139,
    .categoryLabel = "支出类别：",
    .categories = {"罚款支出", "捐赠支出", "职工及子弟教育支出", "其他营业外支出"},
    .modeLabel = "核算方式：",
    .modes = {"现金支付", "银行转帐支付", "记入其他应付款"},
    .amountLabel = "支出金额：",
    .amountInPartyGroup = true,
    .mainLedger = {wire::LEDGER_NONOP_EXPENSE, "营业外支出"},
    .mainSide = wire::ACTION_DEBIT,
    .third = ThirdWay::Counterpart,
    .thirdLedger = {wire::LEDGER_OTHER_PAYABLE, "其他应付款"},
    .noPartyText = "请选择支出对象！",
    .noCategoryText = "请选择支出类别！",
    .zeroText = "支出金额不能为零！",
    .summaryOfCategory = true,
};

// In mode 2 this write-off credits non-operating income without any party or detail. Its summary
// then switches to "无须偿还应支付" + name + "款项 记入营业外收入".
const PickerVoucherKind kPayableRepayKind{
    .commandId = ID_PAYABLE_REPAY,
    .note =
        "本功能用于核算偿还企业购入材料、商品等或接受劳务所产生的应付账款。"
        "因各种因素确实已经无法支付或无须支付(债权豁免)的应付账款的核销记入营业外收入。",
    .partyGroup = "应付帐款信息",
    .settleGroup = "还款或核销",
    .partyLabel = "应付款的单位：",
    .partyIdType = PARTY_PARTNER,
    .pickerTitle = "请选择应付帐款对象单位",
    .balanceLabel = "当前应付款余额：",
    .modeLabel = "还款或核销方式：",
    .modes = {"现金还款", "银行转帐还款", "无须支付或债务豁免"},
    .amountLabel = "还款核销金额：",
    .hasHandler = true,
    .mainLedger = kPayableLedger,
    .mainSide = wire::ACTION_DEBIT,
    .third = ThirdWay::WriteOff,
    .thirdLedger = kNonOpIncomeLedger,
    .noPartyText = "请选择应付款对象单位！",
    .zeroText = "还款或核销金额不能为零！",
    .aboveBalanceText = "还款或核销金额不能大于当前应付款余额！",
    .summaryPrefix = "偿还应支付",
    .summarySuffix = "款项",
    .writeOffPrefix = "无须偿还应支付",
    .writeOffSuffix = "款项 记入营业外收入",
};

// With no handler, SetParties puts a member party in the member fields and a partner in the
// relation fields. The balance check stays, and mode 2 is a write-off as in kPayableRepayKind.
const PickerVoucherKind kOtherPayableRepayKind{
    .commandId = ID_OTHER_PAYABLE_REPAY,
    .note = "本功能用于核算偿还和核销企业在商品交易与经营业务以外发生的应付和暂收款项。",
    .partyGroup = "其他应付款信息",
    .settleGroup = "支付或核销",
    .partyLabel = "应付或暂收对象：",
    .partyIdType = PARTY_MEMBER_OR_PARTNER,
    .pickerTitle = "请选择其他应付款对象",
    .balanceLabel = "当前其他应付款余额：",
    .modeLabel = "支付或核销方式：",
    .modes = {"现金支付", "银行转帐支付", "无须支付转成营业外收入"},
    .amountLabel = "支付或核销金额：",
    .mainLedger = {wire::LEDGER_OTHER_PAYABLE, "其他应付款"},
    .mainSide = wire::ACTION_DEBIT,
    .third = ThirdWay::WriteOff,
    .thirdLedger = kNonOpIncomeLedger,
    .noPartyText = "请选择其他应付款对象！",
    .zeroText = "支付或核销金额不能为零！",
    .aboveBalanceText = "支付或核销金额不能大于当前其他应付款余额！",
    .summaryPrefix = "偿还应支付",
    .summarySuffix = "款项",
    .writeOffPrefix = "无须偿还应支付",
    .writeOffSuffix = "款项 记入营业外收入",
};

}  // namespace velk::finance
