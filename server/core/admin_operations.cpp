// Administration operations (see admin_operations.h). Every statement takes the names and
// ids as bound parameters, so a quote in a name is only a character of the name.
#include "server/core/admin_operations.h"

#include <utility>

#include "platform/clock/clock.h"
#include "platform/store/record_reader.h"
#include "platform/text/gbk.h"
#include "platform/text/number.h"
#include "platform/text/trim.h"
#include "server/core/credential_record.h"
#include "server/core/credential_store.h"
#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/core/id_allocator.h"
#include "wire/codes.h"
#include "wire/notices.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// Status for a refused password check or change; a caller that treats any negative status as a
// refusal reports it with the text left in message.
constexpr int kRefused = -4;

constexpr const char* kWrongServerPassword = "口令验证失败！";
constexpr const char* kServerPasswordNotChanged = "修改密码操作失败！";
constexpr const char* kAdminPasswordNotSet = "设置管理员密码失败！";
constexpr const char* kEmptyName = "姓名不能为空!";
constexpr const char* kNameExists = "姓名已存在!";
constexpr const char* kNoMoreMembers = "成员数量达到上限!";

// -101 is also kNoSuchMemberStatus, so the same number means different failures in AddEmployee and
// in the administrator operations; the text in message tells them apart.
constexpr int kEmptyNameStatus = -101;
constexpr int kNameExistsStatus = -102;
constexpr int kNoMoreMembersStatus = -103;
constexpr int kNoSuchMemberStatus = -101;

// Sets the text and hands back the status, so a lambda can refuse in one return; a negative status
// inside InTransaction also skips the commit.
int Fail(std::string& message, const char* text, int status) {
  message = text;
  return status;
}

// The credential store's answer to a password change as the operation gives it.
int PasswordSet(int stored, std::string& message, const char* refused, const char* mayBeStored) {
  // Any non-negative answer from the credential store counts as stored and becomes 0; every
  // negative one becomes -4, with the may-be-stored text only for kPasswordMayBeStored.
  if (stored >= 0) return 0;
  return Fail(message, stored == kPasswordMayBeStored ? mayBeStored : refused, kRefused);
}

// Appends without clearing the list, so rows read before a database error stay in it; the
// arguments are bound to the statement's placeholders in order.
template <class... A>
void ReadNameList(store::Database& db, std::vector<_MEMBERNAME_REC>& list, const char* sql, A&&... args) {
  store::CRecordReader r;
  r.Open(db, sql, std::forward<A>(args)...);
  for (; !r.IsEOF(); r.MoveNext()) list.push_back({r.GetInt("MemberId"), r.GetString("MemberName")});
}

// True only for exactly one row matching both name and id, so an id whose member has been renamed
// gives false.
bool IsOneMember(store::Database& db, int memberId, const std::string& name) {
  store::CRecordReader r;
  r.Open(db, "select * from Members where MemberName=? and MemberId=?", name, memberId);
  return r.RecordCount() == 1;
}

}  // namespace

// Runs op (returning a status) under the database lock in a transaction committed when the
// status is 0 or more; a database error rolls back and answers -2 with its text, any other
// failure -1 "未知系统错误，请联系软件开发商！". A commit that the next start may yet find
// answers -2 too, its text followed by kChangeMayBeStoredText, and is said on standard
// error: the server goes on, and a crash before its next commit would bring the change back.
template <class Op>
int AdminOperations::InTransaction(std::string& message, Op op) {
  // The lock is taken before the transaction starts and released only on return, so the rollback
  // of an uncommitted transaction also runs under it.
  const auto lock = m_dba.LockDatabase();
  try {
    store::Transaction tx(m_dba.current());
    const int status = op(m_dba.current());
    // A negative status leaves the transaction uncommitted, so every change op made is undone
    // while its status and message pass through unchanged.
    if (status >= 0) tx.Commit();
    return status;
  } catch (const store::CommitInDoubt& e) {
    message = DataAccessErrorText(e) + kChangeMayBeStoredText;
    m_dba.SayCommitInDoubt(e, "the administration was told that its change may or may not be stored");
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (const store::DbError& e) {
    message = DataAccessErrorText(e);
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    // The window runs these on a thread of their own: nothing may leave them.
    message = wire::MSG_SYSTEM_ERROR;
    return wire::RESULT_SYSTEM_ERROR;
  }
}

int AdminOperations::VerifyServerPassword(const std::string& password, std::string& message) {
  return InTransaction(message, [&](store::Database& db) {
    // Only an answer of exactly 1 verifies; the server's credential has an empty name and is
    // compared as the GBK bytes of the given text.
    if (m_dba.credentials().CheckPassword(db, IDENTITY_KIND_SERVER, "", text::Utf8ToGbk(password)) == 1) return 0;
    return Fail(message, kWrongServerPassword, kRefused);
  });
}

int AdminOperations::ChangeServerPassword(const std::string& newPassword, std::string& message) {
  return InTransaction(message, [&](store::Database& db) {
    return PasswordSet(m_dba.credentials().SetPassword(db, IDENTITY_KIND_SERVER, "", text::Utf8ToGbk(newPassword)),
                       message, kServerPasswordNotChanged, kServerPasswordMayBeChangedText);
  });
}

void AdminOperations::GetMemberList(std::vector<_MEMBERNAME_REC>& list, std::string& message) {
  InTransaction(message, [&](store::Database& db) {
    // Style 32 and above are people: 32 for a woman and 33 otherwise, as AddEmployee stores them.
    ReadNameList(db, list, "select * from Members where Style>=32 order by MemberName collate GBK");
    return 0;
  });
}

void AdminOperations::GetAdminList(std::vector<_MEMBERNAME_REC>& list, std::string& message) {
  InTransaction(message, [&](store::Database& db) {
    ReadNameList(db, list,
                 "select * from Members where MemberId in (select MemberId from WGroupMembers "
                 "where WGroupId=?) order by MemberName collate GBK",
                 WGROUP_ADMINISTRATORS);
    return 0;
  });
}

int AdminOperations::AddEmployee(const std::string& name, int sex, std::string& message, int* newId) {
  // Trimmed before any database work, so an all-blank name answers -101 without taking the lock.
  const std::string trimmed = text::TrimSpaces(name);
  if (trimmed.empty()) return Fail(message, kEmptyName, kEmptyNameStatus);
  const int status = InTransaction(message, [&](store::Database& db) {
    store::CRecordReader r;
    r.Open(db, "select * from Members where MemberName=?", trimmed);
    // The duplicate check uses the trimmed name: adding " Li " finds an existing "Li" and answers
    // -102.
    if (r.RecordCount() > 0) return Fail(message, kNameExists, kNameExistsStatus);
    std::string id;
    // Only an answer of 1 from the allocator counts; the id comes back as text and is parsed into
    // the member id.
    if (AllocateId(db, IDKIND_MEMB, id) != 1) return Fail(message, kNoMoreMembers, kNoMoreMembersStatus);
    const int style = sex == ADMIN_SEX_FEMALE ? wire::STYLE_MEMBER_FEMALE : wire::STYLE_MEMBER;
    const int memberId = static_cast<int>(text::ParseInt(id));
    db.Exec(
        "insert into Members(MemberId,MemberName,Style,ParentId,CreateTime,WorkState) "
        "values(?,?,?,?,?,?)",
        memberId, trimmed, style, 0, clock::FormatDateTime(clock::Now()), 0);
    // Written before the commit, so *newId is meaningful only when the returned status is 0 or
    // more.
    if (newId) *newId = memberId;
    return 0;
  });
  // Posted after the lock is released, and only once the insert is committed.
  if (status >= 0) m_dba.PostNotice(wire::NOTICE_MEMBERS);
  return status;
}

int AdminOperations::AddAdministrator(int memberId, const std::string& name, std::string& message) {
  return InTransaction(message, [&](store::Database& db) {
    if (!IsOneMember(db, memberId, name)) return Fail(message, kNoSuchMemberText, kNoSuchMemberStatus);
    store::CRecordReader r;
    r.Open(db, "select * from WGroupMembers where MemberId=? and WGroupId=?", memberId, WGROUP_ADMINISTRATORS);
    // The membership row is inserted only when missing, so granting twice still answers 0 and
    // leaves one row.
    if (r.RecordCount() == 0)
      db.Exec("insert into WGroupMembers(WGroupId,MemberId) values(?,?)", WGROUP_ADMINISTRATORS, memberId);
    return 0;
  });
}

int AdminOperations::RemoveAdministrator(int memberId, const std::string& name, std::string& message) {
  return InTransaction(message, [&](store::Database& db) {
    if (!IsOneMember(db, memberId, name)) return Fail(message, kNoSuchMemberText, kNoSuchMemberStatus);
    // A member not in the group matches no row; the delete changes nothing and the answer is still
    // 0.
    db.Exec("delete from WGroupMembers where MemberId=? and WGroupId=?", memberId, WGROUP_ADMINISTRATORS);
    return 0;
  });
}

int AdminOperations::SetAdminPassword(const std::string& name, const std::string& password, std::string& message) {
  return InTransaction(message, [&](store::Database& db) {
    // An administrator's credential is looked up by member name, and the password is stored as its
    // GBK bytes.
    return PasswordSet(m_dba.credentials().SetPassword(db, IDENTITY_KIND_MEMBER, name, text::Utf8ToGbk(password)),
                       message, kAdminPasswordNotSet, kAdminPasswordMayBeSetText);
  });
}

}  // namespace velk::server
