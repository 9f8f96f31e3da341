// The id allocator (kinds and formats in id_allocator.h). The statements name only the
// columns of the kind table below, never anything from outside.
#include "server/core/id_allocator.h"

#include <array>
#include <string_view>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"

namespace velk::server {
namespace {

enum class Source { kSystemTime, kFinDate };

// A piece of the source text that goes into the id: characters [start, start + length).
struct Piece {
  int start, length;
};

struct IdKind {
  Source source;
  int periodLength;  // the period: the first characters of the source
  const char* periodColumn;
  const char* counterColumn;
  int largest;
  const char* prefix;           // literal text opening the id
  std::array<Piece, 3> pieces;  // unused places have length 0
  int counterWidth;
};

constexpr Piece kYY{2, 2}, kYYYY{0, 4}, kMM{5, 2}, kDD{8, 2};

using enum Source;

// The kinds in id order; the update of a kind writes its two columns.
constexpr std::array<IdKind, 10> kKinds = {{
    {kSystemTime, 4, "LastAllocMembYear", "LastAllocMembId", 999999, "", {kYY}, 6},
    {kSystemTime, 4, "LastAllocBsRlYear", "LastAllocBsRlId", 999999, "", {kYY}, 6},
    {kSystemTime, 4, "LastAllocInvtYear", "LastAllocInvtId", 999999, "", {kYY}, 6},
    {kSystemTime, 4, "LastAllocAssetYear", "LastAllocAssetId", 999999, "", {kYY}, 6},
    {kSystemTime, 10, "LastAllocInvcBillDate", "LastAllocInvcBillId", 99999, "", {kYY, kMM, kDD}, 5},
    {kSystemTime, 7, "LastAllocInvtBillMonth", "LastAllocInvtBillId", 999999, "", {kYYYY, kMM}, 6},
    {kFinDate, 7, "LastAllocVchMonth", "LastAllocVchId", 999999, "", {kYYYY, kMM}, 6},
    {kSystemTime, 4, "LastAllocSalAccYear", "LastAllocSalAccId", 99999, "3", {kYY}, 5},
    {kFinDate, 4, "LastAllocRecvItemYear", "LastAllocRecvItemId", 99999999, "", {kYYYY}, 8},
    {kSystemTime, 4, "LastAllocStorageYear", "LastAllocStorageId", 999999, "", {kYY}, 6},
}};

// s[start, start + length), clipped to the text.
std::string_view Part(std::string_view s, int start, int length) {
  if (static_cast<std::size_t>(start) >= s.size()) return {};
  return s.substr(start, length);
}

std::string ZeroPadded(int value, int width) {
  std::string digits = text::FormatInt(value);
  if (digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string FormatId(const IdKind& k, std::string_view source, int counter) {
  std::string id = k.prefix;
  for (const Piece& p : k.pieces)
    if (p.length > 0) id += Part(source, p.start, p.length);
  return id + ZeroPadded(counter, k.counterWidth);
}

}  // namespace

int AllocateId(store::Database& db, int kind, std::string& id) {
  if (kind < 1 || kind > static_cast<int>(kKinds.size())) return 0;
  const IdKind& k = kKinds[static_cast<std::size_t>(kind - 1)];
  store::CRecordReader para;
  para.Open(db, "select * from SystemPara");
  const std::string source = para.GetString(k.source == kSystemTime ? "CurrentSystemTime" : "CurrentAccDate");
  const std::string period(Part(source, 0, k.periodLength));
  long long counter = 1;
  if (para.GetString(k.periodColumn) == period) {
    counter = para.GetInt64(k.counterColumn) + 1;
    if (counter > k.largest) return 0;
  }
  para.Close();
  db.Exec(std::string("update SystemPara set ") + k.periodColumn + "=?," + k.counterColumn + "=?", period,
          static_cast<int>(counter));
  id = FormatId(k, source, static_cast<int>(counter));
  return 1;
}

}  // namespace velk::server
