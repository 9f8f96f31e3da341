// See line_expectations.h.
#include "line_expectations.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/number.h"

namespace velk::finance::testing {

// Compares lines pairwise by position, so order matters as much as content; each field is a
// separate EXPECT, so one bad line reports every differing field, not just the first.
void ExpectLinesEqual(const VoucherLines& got, const VoucherLines& want) {
  // ASSERT rather than EXPECT: on a count mismatch the test stops here, so the loop never reads
  // got[i] past the end of a shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const clientnet::_VOUCHERLINE& g = got[i];
    const clientnet::_VOUCHERLINE& w = want[i];
    // The trace gives the 1-based position plus the expected line's tab and number, so a failure
    // points at the wanted line even when got differs.
    SCOPED_TRACE("line " + std::to_string(i + 1) + " (tab " + std::to_string(w.TabId) + ", no. " +
                 std::to_string(w.LineId) + ")");
    EXPECT_EQ(g.VoucherId, w.VoucherId);
    EXPECT_EQ(g.TabId, w.TabId);
    EXPECT_EQ(g.LineId, w.LineId);
    EXPECT_EQ(g.KeepTime, w.KeepTime);
    EXPECT_EQ(g.AccDate, w.AccDate);
    EXPECT_EQ(g.MakerId, w.MakerId);
    EXPECT_EQ(g.MakerStyle, w.MakerStyle);
    EXPECT_EQ(g.MakerName, w.MakerName);
    EXPECT_EQ(g.ServiceDate, w.ServiceDate);
    EXPECT_EQ(g.BillId, w.BillId);
    EXPECT_EQ(g.Descript, w.Descript);
    EXPECT_EQ(g.LedgerId, w.LedgerId);
    EXPECT_EQ(g.LedgerName, w.LedgerName);
    EXPECT_EQ(g.SubId, w.SubId);
    EXPECT_EQ(g.SubName, w.SubName);
    EXPECT_EQ(g.MemberId, w.MemberId);
    EXPECT_EQ(g.MemberName, w.MemberName);
    EXPECT_EQ(g.MemberStyle, w.MemberStyle);
    EXPECT_EQ(g.BsRelationId, w.BsRelationId);
    EXPECT_EQ(g.BsRelationName, w.BsRelationName);
    EXPECT_EQ(g.InventoryId, w.InventoryId);
    EXPECT_EQ(g.InventoryName, w.InventoryName);
    EXPECT_EQ(g.InventoryModel, w.InventoryModel);
    EXPECT_EQ(g.InventoryUnit, w.InventoryUnit);
    EXPECT_EQ(g.ActionType, w.ActionType);
    EXPECT_EQ(g.Amount, w.Amount);
    // Money is compared after text::ToCents, so two doubles that give the same cents pass; the got
    // amount is streamed on failure to show its raw value.
    EXPECT_EQ(text::ToCents(g.SumofMoney), text::ToCents(w.SumofMoney)) << g.SumofMoney;
    EXPECT_EQ(g.Remark, w.Remark);
    EXPECT_EQ(g.IsReversed, w.IsReversed);
    EXPECT_EQ(g.ReverseId, w.ReverseId);
    EXPECT_EQ(g.Flag, w.Flag);
    EXPECT_EQ(g.RecvItemId, w.RecvItemId);
  }
}

clientnet::_VOUCHERLINE LineLike(const clientnet::_VOUCHERLINE& base,
                                 const std::function<void(clientnet::_VOUCHERLINE&)>& edit) {
  // The base is taken by value here, so edit changes only this copy and one common line can seed
  // many expected lines.
  clientnet::_VOUCHERLINE line = base;
  edit(line);
  return line;
}

clientnet::_VOUCHERLINE CommonLine(const VoucherMaker& maker, const std::string& descript) {
  // Designated initializers leave every field not named here at its default, so callers must set
  // ledger, action and amount themselves through LineLike.
  return {.TabId = 1,
          .MakerId = maker.MemberId,
          .MakerStyle = maker.MemberStyle,
          .MakerName = maker.Name,
          .ServiceDate = maker.ServiceDate,
          .Descript = descript};
}

}  // namespace velk::finance::testing
