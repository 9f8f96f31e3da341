// One credential: the 55-byte record of the credential files, and its key in the store.
//
//   offset width
//      0     1   kind: 0 the server's management password, 1 a member's log-in password
//      1    12   owner: kind 1 the member's MemberId in decimal; empty for kind 0
//     13    20   creation time "YYYY-MM-DD hh:mm:ss" (kind 0 SystemPara.CreateTime, kind 1 the
//                member's Members.CreateTime), binding the password to that database row
//     33     1   valid: 1 sets the key's entry, anything else removes it
//     34    21   password, GBK, at most 20 bytes and a terminator
//
// On disk bytes 13..31 and 34..53 are scrambled: byte i of each text (from 0) is XORed with
// ((i + 73) * 2) mod 256. The rule is its own inverse; the terminators (32, 54) stay plain.
// Key: kind 0 "0" + creation time; otherwise "%1d%s%s" of kind, owner and creation time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velk::server {

inline constexpr unsigned char IDENTITY_KIND_SERVER = 0;
inline constexpr unsigned char IDENTITY_KIND_MEMBER = 1;
inline constexpr std::size_t kMaxPasswordBytes = 20;

#pragma pack(push, 1)
struct _IDENTITY_REC {
  unsigned char Kind;
  char Owner[12];
  char CreateTime[20];
  unsigned char Valid;
  char Password[21];
};
#pragma pack(pop)
static_assert(sizeof(_IDENTITY_REC) == 55);
static_assert(offsetof(_IDENTITY_REC, CreateTime) == 13);
static_assert(offsetof(_IDENTITY_REC, Valid) == 33);
static_assert(offsetof(_IDENTITY_REC, Password) == 34);

// A zero-filled, valid record. False (record untouched) when the password (GBK bytes) is
// longer than 20 bytes or holds a zero byte, or a text does not fit its field.
bool MakeIdentityRecord(unsigned char kind, std::string_view owner, std::string_view createTime,
                        std::string_view passwordGbk, _IDENTITY_REC& rec);

// Toggles the scrambling of both text fields (plain <-> disk form).
void ScrambleIdentityRecord(_IDENTITY_REC& rec);

std::string IdentityKey(const _IDENTITY_REC& rec);
std::string ServerPasswordKey(std::string_view createTime);
std::string MemberPasswordKey(int memberId, std::string_view createTime);

// The password up to its terminator (bounded by the field).
std::string IdentityPassword(const _IDENTITY_REC& rec);

}  // namespace velk::server
