// See ledger_book_rows.h.
#include "finance/queries/ledger_book_rows.h"

#include <cstdio>

#include "finance/queries/ledger_sides.h"
#include "platform/text/number.h"

namespace velk::finance {
namespace {

// Keeps the last six characters, e.g. "202403000017" gives "000017"; an id of six or fewer
// characters stays whole.
std::string SerialOf(const std::string& voucherId) {
  return voucherId.size() > 6 ? voucherId.substr(voucherId.size() - 6) : voucherId;
}

// Year, month and day are read at offsets 0, 5 and 8 of "YYYY-MM-DD". A part past the end of a
// short date comes out empty, but the 年/月/日汇总 text is still built.
std::string DayText(const std::string& date) {
  auto part = [&](std::size_t pos, std::size_t n) { return date.size() > pos ? date.substr(pos, n) : std::string(); };
  return part(0, 4) + "年" + part(5, 2) + "月" + part(8, 2) + "日汇总";
}

// A line counts only when its quantity is nonzero or its money is nonzero after rounding to cents.
// Lines that fail get no row and leave the balance unchanged.
bool Moves(double money, std::int64_t amount) { return amount != 0 || !CentSum(money).IsZero(); }

}  // namespace

// For a credit-side book the sign turns: a stored opening of -500.00 on a payable book starts the
// balance at 500.00.
RunningBalance::RunningBalance(int side, double openSum, std::int64_t openAmount)
    : m_side(side), m_money(openSum), m_amount(openAmount) {
  if (side == SIDE_CREDIT) {
    m_money = m_money.Negated();
    m_amount = -m_amount;
  }
}

// An action equal to the book's side adds. Any other value subtracts, including one that is
// neither debit nor credit.
void RunningBalance::Post(int action, double money, std::int64_t amount) {
  if (action == m_side) {
    m_money.Add(money);
    m_amount += amount;
  } else {
    m_money.Subtract(money);
    m_amount -= amount;
  }
}

ReportColumns SummaryBookColumns(int side) {
  return {{"汇总日期", kAlignLeft, 70},
          {"摘要", kAlignLeft, 292},
          {"借方金额", kAlignRight, 100},
          {"贷方金额", kAlignRight, 100},
          {BalanceHeading(side), kAlignRight, 100}};
}

// The day's debit is posted as a debit and its credit as a credit. On a debit-side book, balance
// 100.00 with debit 30.00 and credit 10.00 becomes 120.00. Skipped days carry the balance
// unchanged. No quantities are posted here.
std::vector<ReportRow> SummaryBookRows(int side, double openSum, const std::vector<clientnet::_LEDGERSUM_ITEM>& days) {
  std::vector<ReportRow> rows;
  RunningBalance balance(side, openSum);
  if (!balance.money().IsZero()) rows.push_back({"", kCarriedForwardText, "", "", balance.money().Text()});
  for (const clientnet::_LEDGERSUM_ITEM& day : days) {
    if (!Moves(day.DebitSum, 0) && !Moves(day.CreditSum, 0)) continue;
    balance.Post(SIDE_DEBIT, day.DebitSum);
    balance.Post(SIDE_CREDIT, day.CreditSum);
    rows.push_back({day.CountDate, DayText(day.CountDate), CentSum(day.DebitSum).Text(), CentSum(day.CreditSum).Text(),
                    balance.money().Text()});
  }
  return rows;
}

ReportColumns DetailBookColumns(int side, BookLayout layout) {
  if (layout == BookLayout::kQuantity)
    return {{"记帐日期", kAlignLeft, 70},  {"凭证号", kAlignCenter, 48},  {"摘要", kAlignLeft, 154},
            {"借数量", kAlignRight, 50},   {"借方金额", kAlignRight, 80}, {"贷数量", kAlignRight, 50},
            {"贷方金额", kAlignRight, 80}, {"余数量", kAlignRight, 50},   {BalanceHeading(side), kAlignRight, 80}};
  return {{"记帐日期", kAlignLeft, 70},   {"凭证号", kAlignCenter, 48},   {"摘要", kAlignLeft, 244},
          {"借方金额", kAlignRight, 100}, {"贷方金额", kAlignRight, 100}, {BalanceHeading(side), kAlignRight, 100}};
}

// Both layouts share the date, serial and summary cells 0 to 2. In the quantity layout, quantity
// cells 3 and 5 come before each money cell, so the money moves from 3/4 to 4/6. The balance money
// is always the last cell.
std::vector<ReportRow> DetailBookRows(int side, BookLayout layout, int openAmount, double openSum,
                                      const std::vector<clientnet::_LEDGERDETAIL_ITEM>& lines) {
  const bool quantities = layout == BookLayout::kQuantity;
  // Cells of the movement and balance columns, by layout.
  const std::size_t width = quantities ? 9 : 6;
  const std::size_t debitMoney = quantities ? 4 : 3, creditMoney = quantities ? 6 : 4;
  const std::size_t debitAmount = 3, creditAmount = 5, balanceAmount = 7, balanceMoney = width - 1;

  std::vector<ReportRow> rows;
  RunningBalance balance(side, openSum, openAmount);
  // In the money layout, a nonzero opening quantity on its own does not add the carried-forward
  // row.
  if (!balance.money().IsZero() || (quantities && balance.amount() != 0)) {
    ReportRow row(width);
    row[2] = kCarriedForwardText;
    if (quantities) row[balanceAmount] = text::FormatInt(balance.amount());
    row[balanceMoney] = balance.money().Text();
    rows.push_back(std::move(row));
  }
  for (const clientnet::_LEDGERDETAIL_ITEM& line : lines) {
    if (!Moves(line.SumofMoney, line.Amount)) continue;
    // The line is posted before its row is built, so the balance cells show the balance after this
    // line.
    balance.Post(line.ActionType, line.SumofMoney, line.Amount);
    ReportRow row(width);
    row[0] = line.AccDate;
    row[kDetailSerialColumn] = SerialOf(line.VoucherId);
    row[2] = line.Descript;
    const bool debit = line.ActionType == SIDE_DEBIT, credit = line.ActionType == SIDE_CREDIT;
    // A line whose action type is neither debit nor credit still changes the balance, by
    // subtraction, but shows no movement figures.
    if (debit || credit) {
      row[debit ? debitMoney : creditMoney] = CentSum(line.SumofMoney).Text();
      if (quantities) row[debit ? debitAmount : creditAmount] = text::FormatInt(line.Amount);
    }
    if (quantities) row[balanceAmount] = text::FormatInt(balance.amount());
    row[balanceMoney] = balance.money().Text();
    rows.push_back(std::move(row));
  }
  return rows;
}

// For example, "2024-03-15" with "000017" gives "202403000017". The serial is padded to at least
// six digits, so a longer one is printed whole.
std::string VoucherIdOfDetailRow(const std::string& date, const std::string& serial) {
  const long long number = text::ParseInt(serial);
  if (number == 0 || date.size() < 7) return {};
  char id[32];
  std::snprintf(id, sizeof id, "%4d%02d%06lld", static_cast<int>(text::ParseInt(date.substr(0, 4))),
                static_cast<int>(text::ParseInt(date.substr(5, 2))), number);
  return id;
}

}  // namespace velk::finance
