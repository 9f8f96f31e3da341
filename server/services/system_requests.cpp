// System requests (wire/system_records.h):
//
//   91002  the caller's new password (the header's user, already checked) is stored at once
//          through the credential store; a password of more than 20 bytes or without its
//          terminator is refused and nothing is stored. One whose file is in place but
//          whose folder could not be synced (kPasswordMayBeStored) gets no answer.
//   90241  Years, newest first: -9024101 "年度表记录数为空！" when there is none.
//   90242  the months of a year that the books cover: from the month the accounts were
//          established (in that year) or January, to the financial date's month (current
//          year) or December; -9024201 "非系统使用年度，请核实！" for a year not in Years.
//   90141  CommModes in display order.
//
// The three lists read the database the data-set selector chose; the password change binds
// to the member row of the current database, which is the one every password check reads.
#include "server/services/system_requests.h"

#include <cstring>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/credential_record.h"
#include "server/core/credential_store.h"
#include "server/core/db_access.h"
#include "server/services/handler_helpers.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk::server {
namespace {

constexpr const char* MSG_PASSWORD_NOT_CHANGED = "修改密码操作失败！";
constexpr const char* MSG_NO_YEARS = "年度表记录数为空！";
constexpr const char* MSG_NOT_A_YEAR = "非系统使用年度，请核实！";

// Characters [from, from + count) of a date text as a number, atoi-like; 0 when missing.
int NumberAt(const std::string& s, std::size_t from, std::size_t count) {
  return from < s.size() ? static_cast<int>(text::ParseInt(s.substr(from, count))) : 0;
}

// The new password of a 91002 body; false when it has no terminator inside its field.
bool NewPasswordOf(const text::FieldReader& body, std::string& password) {
  const std::size_t field = sizeof(wire::_CHANGE_PASSWORD_BODY::NewPassword);
  const std::size_t available = std::min(field, body.size());
  if (available == 0 || !std::memchr(body.data(), 0, available)) return false;
  password = body.Raw(0, field);
  return true;
}

}  // namespace

void RegisterSystemRequests(HandlerTable& table) {
  table.Add(wire::REQ_CHANGE_PASSWORD, HandleChangePassword);
  table.Add(wire::REQ_YEAR_LIST, HandleYearList);
  table.Add(wire::REQ_YEAR_CHECK, HandleYearCheck);
  table.Add(wire::REQ_COMM_MODE_LIST, HandleCommModeList);
}

int HandleChangePassword(RequestContext& ctx) {
  std::string password;
  int status = wire::RESULT_BAD_PASSWORD;
  if (NewPasswordOf(ctx.body, password) && password.size() <= kMaxPasswordBytes)
    status = ctx.dba.credentials().SetPassword(ctx.dba.current(), IDENTITY_KIND_MEMBER, ctx.session.userName, password);
  // Neither changed nor not: no answer, which the client takes for one lost, and looks.
  if (status == kPasswordMayBeStored) return CDBAccess::kOutcomeUnknown;
  if (status < 0) ctx.reply.SetReplyMessage(MSG_PASSWORD_NOT_CHANGED);
  return status;
}

int HandleYearList(RequestContext& ctx) {
  store::CRecordReader r;
  r.Open(ctx.db, "select * from Years order by TheYear desc");
  if (r.RecordCount() < 1) return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_YEAR_LIST, 1), MSG_NO_YEARS);
  using Row = wire::_YEAR_LIST_ROW;
  return AnswerRows<Row>(r, ctx.reply, [](text::FieldWriter& row, store::CRecordReader& y) {
    PutText(row, VELK_FIELD(Row, TheYear), y.GetString("TheYear"));
    PutInt(row, VELK_FIELD(Row, IsCurrent), y.GetInt("IsCurrent"));
  });
}

int HandleYearCheck(RequestContext& ctx) {
  const std::string year = ctx.body.Text(0, ctx.body.size());
  store::CRecordReader r;
  r.Open(ctx.db, "SELECT IsCurrent from Years where TheYear=?", year);
  if (r.RecordCount() < 1) return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_YEAR_CHECK, 1), MSG_NOT_A_YEAR);
  const bool isCurrent = r.GetInt("IsCurrent") == 1;
  r.Open(ctx.db, "SELECT OstrelDate,CurrentAccDate from SystemPara");
  const std::string established = r.GetString("OstrelDate");
  const int first = text::ParseInt(year) == NumberAt(established, 0, 4) ? NumberAt(established, 5, 2) : 1;
  const int last = isCurrent ? NumberAt(r.GetString("CurrentAccDate"), 5, 2) : 12;
  if (first > last) return 0;  // inconsistent dates: no month
  using Row = wire::_YEAR_CHECK_ROW;
  text::FieldWriter out = ctx.reply.Records(last - first + 1, sizeof(Row));
  for (int month = first; month <= last; ++month) out.Int((month - first) * sizeof(Row), sizeof(Row::Month), month);
  return last - first + 1;
}

int HandleCommModeList(RequestContext& ctx) {
  store::CRecordReader r;
  r.Open(ctx.db, "select * from CommModes order by OrderID");
  using Row = wire::_COMM_MODE_ROW;
  return AnswerRows<Row>(r, ctx.reply, [](text::FieldWriter& row, store::CRecordReader& m) {
    PutInt(row, VELK_FIELD(Row, CommModeId), m.GetInt("CommModeId"));
    PutText(row, VELK_FIELD(Row, CommModeName), m.GetString("CommModeName"));
  });
}

}  // namespace velk::server
