// The credential store (see credential_store.h). The map is guarded by its own mutex as
// well as by the database lock its callers hold, so that no caller can ever race on it.
// Database reads happen before the map is locked.
#include "server/core/credential_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/credential_file.h"

namespace velk::server {
namespace {

constexpr int kSetPasswordRefused = -4;
constexpr const char* kDamagedSuffix = ".damaged";

std::string ReadServerCreateTime(store::Database& db) {
  store::CRecordReader r;
  r.Open(db, "select CreateTime from SystemPara");
  return r.GetString("CreateTime");
}

}  // namespace

CredentialStore::CredentialStore(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

void CredentialStore::FoldFilesOfThePreviousRun() {
  LoadCredentialFile(kIdentitySysFile);
  LoadCredentialFile(kIdentityAddFile);
  // Without a data folder there is nothing to fold; the first start makes the folder and
  // the files.
  struct stat st {};
  if (::stat(m_dataDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) SaveCredentialFiles();
}

std::string CredentialStore::PathOf(const std::string& fileName) const { return m_dataDir + "/" + fileName; }

int CredentialStore::LoadCredentialFile(const std::string& fileName) {
  std::vector<unsigned char> content;
  switch (ReadCredentialFile(PathOf(fileName), content)) {
    case CredentialFileRead::kMissing: return 0;
    case CredentialFileRead::kDamaged:
      // Kept aside, since the save that follows a load would otherwise destroy it.
      std::fprintf(stderr, "credential file %s is damaged: it holds no records (kept as %s%s)\n",
                   PathOf(fileName).c_str(), fileName.c_str(), kDamagedSuffix);
      ::rename(PathOf(fileName).c_str(), (PathOf(fileName) + kDamagedSuffix).c_str());
      return 1;
    case CredentialFileRead::kRead: break;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  Apply(content);
  return 1;
}

// Records in file order: a valid one sets its key's entry, any other removes it.
void CredentialStore::Apply(const std::vector<unsigned char>& content) {
  for (std::size_t at = 0; at + sizeof(_IDENTITY_REC) <= content.size(); at += sizeof(_IDENTITY_REC)) {
    _IDENTITY_REC rec;
    std::memcpy(&rec, content.data() + at, sizeof rec);
    ScrambleIdentityRecord(rec);
    std::string key = IdentityKey(rec);
    if (rec.Valid == 1)
      m_mapIdentity[key] = rec;
    else
      m_mapIdentity.erase(key);
  }
}

std::vector<unsigned char> CredentialStore::MapContent() const {
  std::vector<unsigned char> content;
  content.reserve(m_mapIdentity.size() * sizeof(_IDENTITY_REC));
  for (const auto& [key, plain] : m_mapIdentity) {
    _IDENTITY_REC rec = plain;
    ScrambleIdentityRecord(rec);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
    content.insert(content.end(), bytes, bytes + sizeof rec);
  }
  return content;
}

bool CredentialStore::SaveCredentialFiles() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return SaveLocked();
}

// Identity.add goes only once the new Identity.sys stays: a machine that stops before an
// unsynced rename reaches the disk may bring the old Identity.sys back.
bool CredentialStore::SaveLocked() {
  const CredentialFileWrite written = WriteCredentialFile(PathOf(kIdentitySysFile), MapContent());
  if (written != CredentialFileWrite::kWritten) {
    SayNotWritten(kIdentitySysFile, written, "Identity.add is kept");
    return false;
  }
  ::unlink(PathOf(kIdentityAddFile).c_str());
  return true;
}

void CredentialStore::SayNotWritten(const std::string& fileName, CredentialFileWrite written,
                                    const char* consequence) const {
  if (written == CredentialFileWrite::kUnsynced)
    std::fprintf(stderr, "credential file %s was replaced, but its folder could not be synced: %s\n",
                 PathOf(fileName).c_str(), consequence);
  else
    std::fprintf(stderr, "cannot write credential file %s\n", PathOf(fileName).c_str());
}

void CredentialStore::StartNewDatabase(const std::string& createTime) {
  _IDENTITY_REC rec;
  bool ok = MakeIdentityRecord(IDENTITY_KIND_SERVER, "", createTime, "", rec);
  if (ok) {
    ScrambleIdentityRecord(rec);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
    ok = WriteCredentialFile(PathOf(kIdentitySysFile), {bytes, bytes + sizeof rec}) == CredentialFileWrite::kWritten;
  }
  if (ok) {
    LoadCredentialFile(kIdentitySysFile);
    LoadCredentialFile(kIdentityAddFile);
    ok = SaveCredentialFiles();
  }
  if (!ok)
    throw store::DbError(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN), "cannot write " + PathOf(kIdentitySysFile));
}

int CredentialStore::CheckPassword(store::Database& db, int kind, const std::string& userName,
                                   const std::string& passwordGbk, int* memberId, int* style) {
  std::string key;
  if (kind == IDENTITY_KIND_SERVER) {
    key = ServerPasswordKey(ReadServerCreateTime(db));
  } else {
    store::CRecordReader r;
    r.Open(db, "select MemberId,Style,CreateTime from Members where Style>=32 and MemberName=?", userName);
    if (r.RecordCount() != 1) return 0;
    key = MemberPasswordKey(r.GetInt("MemberId"), r.GetString("CreateTime"));
    if (memberId) *memberId = r.GetInt("MemberId");
    if (style) *style = r.GetInt("Style");
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_mapIdentity.find(key);
  if (it == m_mapIdentity.end()) return 0;
  return IdentityPassword(it->second) == passwordGbk ? 1 : 0;
}

int CredentialStore::SetPassword(store::Database& db, int kind, const std::string& userName,
                                 const std::string& newPasswordGbk) {
  if (newPasswordGbk.size() > kMaxPasswordBytes || newPasswordGbk.find('\0') != std::string::npos)
    return kSetPasswordRefused;
  _IDENTITY_REC rec;
  if (kind == IDENTITY_KIND_SERVER) {
    const std::string key = ServerPasswordKey(ReadServerCreateTime(db));
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapIdentity.find(key);
    if (it == m_mapIdentity.end()) return kSetPasswordRefused;
    rec = it->second;
    std::memset(rec.Password, 0, sizeof rec.Password);
    std::memcpy(rec.Password, newPasswordGbk.data(), newPasswordGbk.size());
  } else {
    store::CRecordReader r;
    r.Open(db, "select MemberId,CreateTime from Members where Style>=32 and MemberName=?", userName);
    const std::string owner = text::FormatInt(r.GetInt("MemberId"));  // throws without a row
    if (!MakeIdentityRecord(IDENTITY_KIND_MEMBER, owner, r.GetString("CreateTime"), newPasswordGbk, rec))
      return kSetPasswordRefused;
  }
  return Store(rec);
}

// Appends the record to Identity.add (read, extend, replace), then puts it in the map.
int CredentialStore::Store(const _IDENTITY_REC& plain) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<unsigned char> content;
  if (ReadCredentialFile(PathOf(kIdentityAddFile), content) == CredentialFileRead::kDamaged) {
    // Its changes are all in the map: carry the whole map, so that none is lost at restart.
    std::fprintf(stderr, "credential file %s is damaged: rewritten from memory\n", PathOf(kIdentityAddFile).c_str());
    content = MapContent();
  }
  content.resize(content.size() - content.size() % sizeof(_IDENTITY_REC));
  _IDENTITY_REC rec = plain;
  ScrambleIdentityRecord(rec);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
  content.insert(content.end(), bytes, bytes + sizeof rec);
  const CredentialFileWrite written = WriteCredentialFile(PathOf(kIdentityAddFile), content);
  if (written == CredentialFileWrite::kFailed) {
    SayNotWritten(kIdentityAddFile, written, "");
    return kSetPasswordRefused;
  }
  // In place, synced or not: the running store reads what the next start would.
  m_mapIdentity[IdentityKey(plain)] = plain;
  if (written == CredentialFileWrite::kWritten) return 0;
  SayNotWritten(kIdentityAddFile, written, "the new password may be lost if the machine stops before it is synced");
  return kPasswordMayBeStored;
}

std::vector<std::string> CredentialStore::Keys() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> keys;
  for (const auto& entry : m_mapIdentity) keys.push_back(entry.first);
  return keys;
}

}  // namespace velk::server
