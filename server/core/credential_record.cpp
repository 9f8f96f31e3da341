// Credential record layout, scrambling and keys (see credential_record.h).
#include "server/core/credential_record.h"

#include <cstring>

#include "platform/text/number.h"

namespace velk::server {
namespace {

// 19 covers the "YYYY-MM-DD hh:mm:ss" text and 20 the password bytes, which leaves the terminators
// at offsets 32 and 54 plain.
constexpr std::size_t kScrambledTimeBytes = 19;
constexpr std::size_t kScrambledPasswordBytes = 20;

// Each byte is XORed with (i + 73) * 2 cut to a byte: 146 for i = 0, up to 184 for i = 19.
// Applying it twice restores the text.
void Scramble(char* field, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    field[i] = static_cast<char>(static_cast<unsigned char>(field[i]) ^ static_cast<unsigned char>((i + 73) * 2));
}

// Text of a field up to its terminator, never past the field.
std::string FieldText(const char* field, std::size_t width) {
  // The search stays inside the field, so a field with no zero byte yields all of its width.
  const void* zero = std::memchr(field, 0, width);
  return std::string(field, zero ? static_cast<const char*>(zero) - field : width);
}

bool Put(char* field, std::size_t width, std::string_view text) {
  // The text must be shorter than the field, so the zero-filled record keeps a terminator: a
  // 20-byte password fits the 21-byte field, but 21 bytes fail. A zero byte is refused because
  // FieldText would cut the text there.
  if (text.size() >= width || text.find('\0') != std::string_view::npos) return false;
  std::memcpy(field, text.data(), text.size());
  return true;
}

}  // namespace

bool MakeIdentityRecord(unsigned char kind, std::string_view owner, std::string_view createTime,
                        std::string_view passwordGbk, _IDENTITY_REC& rec) {
  // Built in a local, so rec changes only when every field fits.
  _IDENTITY_REC r;
  std::memset(&r, 0, sizeof r);
  r.Kind = kind;
  r.Valid = 1;
  if (!Put(r.Owner, sizeof r.Owner, owner) || !Put(r.CreateTime, sizeof r.CreateTime, createTime) ||
      !Put(r.Password, sizeof r.Password, passwordGbk))
    return false;
  rec = r;
  return true;
}

void ScrambleIdentityRecord(_IDENTITY_REC& rec) {
  Scramble(rec.CreateTime, kScrambledTimeBytes);
  Scramble(rec.Password, kScrambledPasswordBytes);
}

std::string ServerPasswordKey(std::string_view createTime) { return "0" + std::string(createTime); }

std::string MemberPasswordKey(int memberId, std::string_view createTime) {
  return "1" + text::FormatInt(memberId) + std::string(createTime);
}

// Server records ignore the owner. Others put the decimal kind first, so kind 1 with owner "42"
// gives "142" plus the time, the same key as MemberPasswordKey(42, time).
std::string IdentityKey(const _IDENTITY_REC& rec) {
  std::string time = FieldText(rec.CreateTime, sizeof rec.CreateTime);
  if (rec.Kind == IDENTITY_KIND_SERVER) return ServerPasswordKey(time);
  return text::FormatInt(rec.Kind) + FieldText(rec.Owner, sizeof rec.Owner) + time;
}

std::string IdentityPassword(const _IDENTITY_REC& rec) { return FieldText(rec.Password, sizeof rec.Password); }

}  // namespace velk::server
