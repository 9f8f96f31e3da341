// The credential store: the management password of the server (kind 0) and the log-in
// passwords of members (kind 1), kept outside the database in two files of the data folder
// and in memory as a map from record key to record (credential_record.h).
//
//   Identity.sys  the whole store as merged at the last start
//   Identity.add  the changes made since, one record appended per change
//
// Each file is one credential block (credential_codec.h) whose content is whole 55-byte
// records in their scrambled form; a shorter rest is ignored; later records win. At start,
// once the database's key has opened Current.db (a start refused before changes neither
// file), the store loads Identity.sys, then Identity.add, and saves, so that afterwards
// Identity.sys holds everything and Identity.add does not exist. At run time the map is the
// truth: every change goes to the map and is appended to Identity.add at once.
//
// A password is bound to its database row through the row's creation time (SystemPara for
// kind 0, Members for kind 1), so a database made anew never accepts an earlier one's
// passwords. Passwords are GBK bytes; they are never logged.
//
// Files are replaced by writing a new file (mode 0600), flushing it to disk, renaming it
// over the old one and syncing the folder; Identity.add is deleted only once the new
// Identity.sys is in place for good (its folder synced). A
// damaged file holds no records, is reported on standard error and is kept aside as
// <name>.damaged.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "server/core/credential_file.h"
#include "server/core/credential_record.h"

namespace velk::server {

inline constexpr const char* kIdentitySysFile = "Identity.sys";
inline constexpr const char* kIdentityAddFile = "Identity.add";
inline constexpr int kPasswordMayBeStored = -5;  // SetPassword: see there

class CredentialStore {
 public:
  // Empty until the files are folded.
  explicit CredentialStore(std::string dataDir);

  // Folds the files of the previous run: load Identity.sys, load Identity.add, save.
  void FoldFilesOfThePreviousRun();

  const std::string& dataDir() const { return m_dataDir; }

  // 1 when the file was read (a damaged one counts as read, holding nothing, and is renamed
  // to <name>.damaged), 0 when it cannot be opened; the map is then unchanged.
  int LoadCredentialFile(const std::string& fileName);
  // Writes the whole map as Identity.sys, then deletes Identity.add. False when the new
  // Identity.sys could not be put in place (Identity.add is then kept).
  bool SaveCredentialFiles();

  // A database was made anew with this creation time: Identity.sys is written afresh with
  // one empty management password bound to it, then loaded, Identity.add loaded, and the
  // map saved. Records of earlier databases stay but match no key any more. Throws
  // store::DbError when the file cannot be written, so that the new database's first-start
  // transaction is rolled back and the next start tries again instead of leaving a database
  // whose management password can never be given.
  void StartNewDatabase(const std::string& createTime);

  // 1 when the password is right, 0 otherwise. Kind 1 looks the member up by name among
  // people (Style >= 32) and refuses unless exactly one row matches; the member's id and
  // style go to *memberId/*style when given. Kind 0 checks the management password of the
  // database (userName unused).
  int CheckPassword(store::Database& db, int kind, const std::string& userName, const std::string& passwordGbk,
                    int* memberId = nullptr, int* style = nullptr);

  // 0 when stored; -4 when there is nothing to change (kind 0 without a stored management
  // password), when the password does not fit (more than 20 bytes) or when Identity.add
  // could not be written (the map is then unchanged); kPasswordMayBeStored when the new
  // Identity.add is in place but its folder could not be synced (the map holds the password,
  // and so does a start after a crash of the process, but a machine that stops before the
  // folder is synced may bring the old one back). Kind 1 binds the password to the first
  // person row of that name; a name without one raises store::DbError.
  int SetPassword(store::Database& db, int kind, const std::string& userName, const std::string& newPasswordGbk);

  // Keys currently held (tests and diagnostics; never the passwords).
  std::vector<std::string> Keys() const;

 private:
  std::string PathOf(const std::string& fileName) const;
  void Apply(const std::vector<unsigned char>& content);
  std::vector<unsigned char> MapContent() const;
  bool SaveLocked();
  // On standard error: the file not written, or (unsynced) what follows.
  void SayNotWritten(const std::string& fileName, CredentialFileWrite written, const char* consequence) const;
  int Store(const _IDENTITY_REC& rec);

  std::string m_dataDir;
  mutable std::mutex m_mutex;
  std::map<std::string, _IDENTITY_REC> m_mapIdentity;
};

}  // namespace velk::server
