// The voucher-save body; layout in voucher_line.h. Each member is named once, in the
// tables below, with the wire field it travels in.
#include "wire/voucher_line.h"

#include <cstddef>
#include <limits>

// Offset and width of a line field, and the member of the same name.
#define VELK_LINE_FIELD(name) \
  { offsetof(_VOUCHERLINE_WIRE, name), sizeof(_VOUCHERLINE_WIRE::name), &VoucherLineFields::name }

namespace velk::wire {
namespace {

// One wire field of a line: its offset and width inside the 330-byte slot, and the member of
// VoucherLineFields it carries, so the writer and the reader walk the same tables.
template <typename T>
struct LineField {
  std::size_t offset;
  std::size_t width;
  T VoucherLineFields::*member;
};

// The eleven numeric members. Both WriteVoucherLine and ReadVoucherLine loop over this table, so a
// member listed here travels both ways at once.
constexpr LineField<int> kIntFields[] = {
    VELK_LINE_FIELD(TabId),      VELK_LINE_FIELD(LineId),   VELK_LINE_FIELD(MakerId),      VELK_LINE_FIELD(LedgerId),
    VELK_LINE_FIELD(SubId),      VELK_LINE_FIELD(MemberId), VELK_LINE_FIELD(BsRelationId), VELK_LINE_FIELD(InventoryId),
    VELK_LINE_FIELD(ActionType), VELK_LINE_FIELD(Amount),   VELK_LINE_FIELD(Flag),
};

constexpr LineField<std::string> kTextFields[] = {
    VELK_LINE_FIELD(BillId), VELK_LINE_FIELD(ServiceDate), VELK_LINE_FIELD(Descript),
    VELK_LINE_FIELD(Remark), VELK_LINE_FIELD(ReverseId),   VELK_LINE_FIELD(RecvItemId),
};

// Money is kept apart because it is written with two decimals and read back as a double.
constexpr LineField<double> kMoney = VELK_LINE_FIELD(SumofMoney);

// A field of up to 11 digits, such as "99999999999", does not fit an int; it is pinned to the int
// limits rather than wrapped.
int ClampToInt(long long v) {
  using Limits = std::numeric_limits<int>;
  return static_cast<int>(v > Limits::max() ? Limits::max() : v < Limits::min() ? Limits::min() : v);
}

}  // namespace

bool WriteVoucherLine(text::FieldWriter line, const VoucherLineFields& v) {
  bool whole = true;
  // The write comes before && so that every field is still written after one fails to fit.
  for (const auto& f : kIntFields) whole = line.Int(f.offset, f.width, v.*f.member) && whole;
  // Texts cut to width-1 bytes are accepted, so their result is not checked.
  for (const auto& f : kTextFields) line.Text(f.offset, f.width, v.*f.member);
  return line.Money(kMoney.offset, kMoney.width, v.*kMoney.member) && whole;
}

VoucherLineFields ReadVoucherLine(const text::FieldReader& line) {
  VoucherLineFields v;
  for (const auto& f : kIntFields) v.*f.member = ClampToInt(line.Int(f.offset, f.width));
  for (const auto& f : kTextFields) v.*f.member = line.Text(f.offset, f.width);
  v.*kMoney.member = line.Double(kMoney.offset, kMoney.width);
  return v;
}

std::optional<std::vector<char>> MakeVoucherBody(const std::vector<VoucherLineFields>& lines) {
  std::vector<char> body(VoucherBodySize(lines.size()), 0);
  text::FieldWriter w(body);
  w.Int(0, kVoucherCountWidth, static_cast<long long>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first line that does not fit drops the whole body.
    if (!WriteVoucherLine(w.Sub(VoucherLineOffset(i), kVoucherLineSize), lines[i])) return std::nullopt;
  }
  return body;
}

bool ReadVoucherBody(const text::FieldReader& body, std::vector<VoucherLineFields>& lines) {
  lines.clear();
  const long long count = body.Int(0, kVoucherCountWidth);
  if (count < 0 || !body.Covers(kVoucherCountWidth, 0)) return false;
  // Compared by division so that a huge count cannot overflow the size it implies.
  if (static_cast<unsigned long long>(count) > (body.size() - kVoucherCountWidth) / kVoucherLineSize) return false;
  // The check above bounds this: a 672-byte body allows at most (672 - 12) / 330 = 2 lines.
  lines.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i)
    lines.push_back(ReadVoucherLine(body.Sub(VoucherLineOffset(static_cast<std::size_t>(i)), kVoucherLineSize)));
  return true;
}

}  // namespace velk::wire
