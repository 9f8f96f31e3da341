// The session checks of the dispatcher and the login, each on the current database (under
// the database lock, or on a read snapshot of it), in the order the dispatcher runs them:
//
//   CheckPassword    the header's user name and password against the credential store
//                    (a person, Style >= 32, exactly one of that name); 0 or -4
//   HandleLogin      91001: the session data, answered before the steps below
//   CheckPermission  1 only for members of the administrators (WGroupMembers, group 1)
//   CheckTimestamp   the header's timestamp against SystemPara's two dates; 0 or -5
//   CheckServerClock stores the local time as CurrentSystemTime unless the clock went back
//                    (-101); the first request of a new date posts notice 998
//
// The dispatcher's clock step takes the CurrentSystemTime its timestamp step read: both
// run in one transaction, so a second read could only give the same text.
//
// The login answer is wire::_LOGIN_ANSWER: the system date (the first 10 characters of
// CurrentSystemTime), the financial date, the session timestamp (timestamp.h) of the two,
// the member's id and style, and the notification port.
#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/admin_operations.h"
#include "server/core/credential_store.h"
#include "server/core/db_access.h"
#include "server/core/timestamp.h"
#include "wire/notices.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk::server {
namespace {

using Login = wire::_LOGIN_ANSWER;

constexpr const char* kNotEstablished = "系统还没有财务建帐，不能登录！";

// The bill, warehouse and finance clients need established accounts; the opening-accounts
// client and every other kind may log in before.
bool NeedsEstablishedAccounts(char clientKind) { return clientKind == '2' || clientKind == '3' || clientKind == '5'; }

// "%-5d": left-aligned, padded with blanks to five characters.
std::string PortText(int port) {
  std::string digits = text::FormatInt(port);
  if (digits.size() < 5) digits.append(5 - digits.size(), ' ');
  return digits;
}

}  // namespace

int CDBAccess::CheckPassword(store::Database& db, int kind, const std::string& userName, const std::string& password,
                             Session& session) {
  int memberId = 0, style = 0;
  if (m_credentials->CheckPassword(db, kind, userName, password, &memberId, &style) != 1)
    return wire::RESULT_BAD_PASSWORD;
  session.memberId = memberId;
  session.memberStyle = style;
  return 0;
}

int CDBAccess::HandleLogin(store::Database& db, const char clientKind4[4], const std::string& userName, Reply& answer) {
  store::CRecordReader r;
  r.Open(db, "select IsAccEstablished,CurrentSystemTime,CurrentAccDate from SystemPara");
  if (!r.GetBool("IsAccEstablished") && NeedsEstablishedAccounts(clientKind4[0])) {
    answer.SetReplyMessage(kNotEstablished);
    return wire::RESULT_SYSTEM_ERROR;
  }
  const std::string systemDate = r.GetString("CurrentSystemTime").substr(0, 10);
  const std::string finDate = r.GetString("CurrentAccDate");
  answer.AppendReplyField(sizeof(Login::SystemDate), systemDate);
  answer.AppendReplyField(sizeof(Login::AccDate), finDate);
  answer.AppendReplyField(sizeof(Login::Timestamp), MakeTimestamp(DateDigits(systemDate), DateDigits(finDate)));
  r.Open(db, "select MemberId,Style from Members where MemberName=? and Style>=32", userName);
  answer.AppendReplyField(sizeof(Login::MemberId), text::FormatInt(r.GetInt("MemberId")));
  answer.AppendReplyField(sizeof(Login::Style), text::FormatInt(r.GetInt("Style")));
  answer.AppendReplyField(sizeof(Login::NotifyPort), PortText(AnsweredNotifyPort()));
  return 1;
}

// The password step has found the one person of the user's name and put its id in the
// session: the group row of that id is all there is left to read.
int CDBAccess::CheckPermission(store::Database& db, const char* /*clientKind4*/, int /*requestNo*/,
                               const std::string& /*userName*/, Session& session) {
  store::CRecordReader r;
  r.Open(db, "select MemberId from WGroupMembers where WGroupId=? and MemberId=?", WGROUP_ADMINISTRATORS,
         session.memberId);
  return r.RecordCount() < 1 ? 0 : 1;
}

int CDBAccess::CheckTimestamp(store::Database& db, const std::string& timestamp, std::string* storedSystemTime) {
  store::CRecordReader r;
  r.Open(db, "select CurrentSystemTime,CurrentAccDate from SystemPara");
  const std::string systemTime = r.GetString("CurrentSystemTime");
  if (storedSystemTime) *storedSystemTime = systemTime;
  const std::string expected = TimestampDigits(systemTime, r.GetString("CurrentAccDate"));
  return DecodeTimestamp(timestamp) == expected ? 0 : wire::RESULT_STALE_TIMESTAMP;
}

std::string CDBAccess::StoredServerTime(store::Database& db) {
  store::CRecordReader r;
  r.Open(db, "select CurrentSystemTime from SystemPara");
  return r.GetString("CurrentSystemTime");
}

std::string CDBAccess::StoredServerDay() {
  std::lock_guard<std::mutex> lock(m_csDatabase);
  return StoredServerTime(m_current).substr(0, 10);
}

int CDBAccess::CheckServerClock(store::Database& db, clock::DateTime& now, std::string& message) {
  return CheckServerClockAgainst(db, StoredServerTime(db), now, message);
}

int CDBAccess::JudgeClock(const std::string& storedText, clock::DateTime& now, std::string& message) {
  // The owed second first, then the clock: a query that meets the held lock in between owes
  // a reading later than one taken before it, which would be judged a clock that went back.
  const long long owed = m_secondOwed.load();
  now = clock::Now();
  const std::string nowText = clock::FormatDateTime(now);
  // A stored time that does not parse counts as the earliest: the clock step then repairs it.
  clock::DateTime stored;
  clock::ParseDateTime(storedText, stored);
  if (clock::CompareDateTime(now, stored) < 0 || SecondDigits(nowText) < owed) {
    message = wire::MSG_CLOCK_BACK;
    return wire::RESULT_CLOCK_BACK;
  }
  // Requests within one second would rewrite the same text: each write costs a flush to disk.
  return nowText != storedText ? kClockToStore : 0;
}

long long CDBAccess::SecondDigits(const std::string& dateTimeText) {
  long long digits = 0;
  for (const char c : dateTimeText)
    if (c >= '0' && c <= '9') digits = digits * 10 + (c - '0');
  return digits;
}

bool CDBAccess::SameDay(const std::string& storedText, const clock::DateTime& now) {
  return storedText.size() >= 10 && clock::FormatDateTime(now).compare(0, 10, storedText, 0, 10) == 0;
}

void CDBAccess::StoreServerTime(store::Database& db, const clock::DateTime& now) {
  db.Exec("update SystemPara set CurrentSystemTime=?", clock::FormatDateTime(now));
}

int CDBAccess::CheckServerClockAgainst(store::Database& db, const std::string& storedText, clock::DateTime& now,
                                       std::string& message) {
  const int judged = JudgeClock(storedText, now, message);
  if (judged != kClockToStore) return judged;
  StoreServerTime(db, now);
  // The whole date: a server stopped for a month and started on the same day of the month
  // has a new day too, and its clients' timestamps are stale.
  if (!SameDay(storedText, now)) PostNotice(wire::NOTICE_SESSION);
  return 0;
}

}  // namespace velk::server
