// The credential record: its scrambled disk form and its key, which earlier servers' files
// must still match byte for byte.
#include "server/core/credential_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velk::server {
namespace {

// Byte i of each text is XORed with ((i + 73) * 2) mod 256: 146 for the first byte, 184 for
// the last password byte. The terminators of both fields stay plain, so a 20-byte password
// keeps its zero on disk.
TEST(CredentialRecord, ScramblesBothTextsAndLeavesTheirTerminatorsPlain) {
  _IDENTITY_REC rec;
  ASSERT_TRUE(MakeIdentityRecord(IDENTITY_KIND_MEMBER, "24000001", "2024-03-05 09:00:00", "abcdefghijklmnopqrst", rec));
  _IDENTITY_REC disk = rec;
  ScrambleIdentityRecord(disk);
  const auto* b = reinterpret_cast<const unsigned char*>(&disk);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(std::memcmp(b + 1, "24000001", 9), 0);  // the owner is not scrambled
  EXPECT_EQ(b[13], '2' ^ 146);
  EXPECT_EQ(b[31], '0' ^ ((18 + 73) * 2));
  EXPECT_EQ(b[32], 0);
  EXPECT_EQ(b[33], 1);
  EXPECT_EQ(b[34], 'a' ^ 146);
  EXPECT_EQ(b[53], 't' ^ 184);
  EXPECT_EQ(b[54], 0);
  ScrambleIdentityRecord(disk);
  EXPECT_EQ(std::memcmp(&disk, &rec, sizeof rec), 0);
  EXPECT_EQ(IdentityPassword(rec), "abcdefghijklmnopqrst");
}

TEST(CredentialRecord, KeysNameTheKindTheOwnerAndTheCreationTime) {
  _IDENTITY_REC server, member;
  ASSERT_TRUE(MakeIdentityRecord(IDENTITY_KIND_SERVER, "", "2024-01-01 08:00:00", "", server));
  ASSERT_TRUE(MakeIdentityRecord(IDENTITY_KIND_MEMBER, "1003", "2024-01-02 08:00:00", "x", member));
  EXPECT_EQ(IdentityKey(server), "02024-01-01 08:00:00");
  EXPECT_EQ(IdentityKey(server), ServerPasswordKey("2024-01-01 08:00:00"));
  EXPECT_EQ(IdentityKey(member), "110032024-01-02 08:00:00");
  EXPECT_EQ(IdentityKey(member), MemberPasswordKey(1003, "2024-01-02 08:00:00"));
}

// A password that does not fit must never be written past its field, nor cut silently.
TEST(CredentialRecord, RefusesAPasswordThatDoesNotFitItsField) {
  _IDENTITY_REC rec;
  std::memset(&rec, 0x5A, sizeof rec);
  EXPECT_FALSE(MakeIdentityRecord(IDENTITY_KIND_MEMBER, "1", "t", std::string(21, 'p'), rec));
  EXPECT_FALSE(MakeIdentityRecord(IDENTITY_KIND_MEMBER, "1", "t", std::string("a\0b", 3), rec));
  EXPECT_EQ(rec.Kind, 0x5A);  // untouched
}

// A damaged record without terminators still yields a bounded key and password.
TEST(CredentialRecord, ReadsFieldsWithoutTerminatorsOnlyToTheFieldEnd) {
  _IDENTITY_REC rec;
  std::memset(&rec, 'z', sizeof rec);
  rec.Kind = 1;
  EXPECT_EQ(IdentityPassword(rec), std::string(21, 'z'));
  EXPECT_EQ(IdentityKey(rec), "1" + std::string(12, 'z') + std::string(20, 'z'));
}

}  // namespace
}  // namespace velk::server
