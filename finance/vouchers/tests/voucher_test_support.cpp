// See voucher_test_support.h.
#include "voucher_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

#include "clientnet/net_service_para.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance::testing {

// The event is sent straight to the control and handled before this returns. The focus itself does
// not move, so the field's focus-out handling, such as reformatting an amount, can be checked
// right after.
void LeaveField(QWidget* control) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(control, &out);
}

// Tab runs 1 to 3, so the money is 10.00, 20.00 and 30.00. Tests that check lines[2].SumofMoney ==
// 30.0 therefore see whether the third sub-number was left alone.
VoucherLines EarlierVoucher() {
  VoucherLines lines;
  for (std::uint8_t tab = 1; tab <= 3; ++tab) {
    clientnet::_VOUCHERLINE l;
    l.TabId = tab;
    l.LineId = 1;
    l.LedgerId = wire::LEDGER_CASH;
    l.LedgerName = "现金";
    l.ActionType = wire::ACTION_DEBIT;
    l.SumofMoney = 10.0 * tab;
    l.Descript = "旧凭证";
    lines.push_back(l);
  }
  return lines;
}

// On a size mismatch the ASSERT returns from this function before any line is compared. Otherwise
// each line is checked against `want` in order, and the common values come from `session`.
void ExpectVoucher(const VoucherLines& got, const std::string& descript, const std::vector<WantLine>& want,
                   const clientui::ClientSession& session) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // The trace is counted from 1, to match the LineId expected below.
    SCOPED_TRACE("line " + std::to_string(i + 1));
    const clientnet::_VOUCHERLINE& l = got[i];
    const WantLine& w = want[i];
    EXPECT_EQ(l.VoucherId, "");
    EXPECT_EQ(l.TabId, 1);
    EXPECT_EQ(l.LineId, static_cast<int>(i) + 1);
    EXPECT_EQ(l.MakerId, session.para.MemberId);
    EXPECT_EQ(l.MakerStyle, session.para.MemberStyle);
    EXPECT_EQ(l.MakerName, clientnet::ParaText(session.para.UserName));
    EXPECT_EQ(l.ServiceDate, session.finDate);
    EXPECT_EQ(l.BillId, "");
    EXPECT_EQ(l.Descript, descript);
    EXPECT_EQ(l.LedgerId, w.ledger);
    EXPECT_EQ(l.LedgerName, w.ledgerName);
    EXPECT_EQ(l.SubId, w.sub);
    EXPECT_EQ(l.SubName, w.subName);
    EXPECT_EQ(l.MemberId, w.member);
    EXPECT_EQ(l.MemberName, w.memberName);
    EXPECT_EQ(l.MemberStyle, w.memberStyle);
    EXPECT_EQ(l.BsRelationId, w.relation);
    EXPECT_EQ(l.BsRelationName, w.relationName);
    EXPECT_EQ(l.InventoryId, 0);
    EXPECT_EQ(l.InventoryName + l.InventoryModel + l.InventoryUnit, "");
    EXPECT_EQ(l.ActionType, w.side);
    EXPECT_EQ(l.Amount, 0);
    // Money is compared as cents after text::ToCents, so a double that differs only past the cents
    // still passes. On failure the raw value is printed.
    EXPECT_EQ(text::ToCents(l.SumofMoney), text::ToCents(w.money)) << l.SumofMoney;
    EXPECT_EQ(l.Remark, "");
    EXPECT_EQ(l.ReverseId, "");
    EXPECT_EQ(l.Flag, w.flag);
    EXPECT_EQ(l.RecvItemId, "");
  }
}

}  // namespace velk::finance::testing
