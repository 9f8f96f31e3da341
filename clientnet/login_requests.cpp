// Login and password change; layouts in wire/system_records.h.
#include "clientnet/login_requests.h"

#include <algorithm>
#include <cstring>

#include "clientnet/password_doubt.h"
#include "clientnet/request_call.h"
#include "wire/requests.h"
#include "wire/system_records.h"

namespace velk::clientnet {

using wire::_CHANGE_PASSWORD_BODY;
using wire::_LOGIN_ANSWER;

_NET_RESULT RequestLogin(_NETSERVICE_PARA para, std::string* systemDate, std::string* finDate, std::string* timestamp,
                         int* memberId, std::uint8_t* memberStyle, int* notifyPort) {
  Answer a = CallServer(para, "", wire::REQ_LOGIN);
  if (auto r = SingleRecord<_LOGIN_ANSWER>(a)) {
    if (systemDate) *systemDate = r->Text(&_LOGIN_ANSWER::SystemDate);
    if (finDate) *finDate = r->Text(&_LOGIN_ANSWER::AccDate);
    if (timestamp) *timestamp = r->Raw(&_LOGIN_ANSWER::Timestamp);
    if (memberId) *memberId = r->Int(&_LOGIN_ANSWER::MemberId);
    if (memberStyle) *memberStyle = r->Byte(&_LOGIN_ANSWER::Style);
    if (notifyPort) *notifyPort = r->Int(&_LOGIN_ANSWER::NotifyPort);
  }
  return a.result;
}

_NET_RESULT RequestChangePassword(_NETSERVICE_PARA para, std::string_view newPassword) {
  RecordWriter<_CHANGE_PASSWORD_BODY> body;
  body.Text(&_CHANGE_PASSWORD_BODY::NewPassword, newPassword);
  _NET_RESULT r = CallServer(para, "", wire::REQ_CHANGE_PASSWORD, body.Body()).result;
  PasswordDoubt* doubt = PasswordDoubt::OfThread();
  if (!AnswerLost(r)) {
    if (r.status >= 0 && doubt != nullptr) doubt->End(para);
    return r;
  }
  // The server may have stored the new password although its answer never came; the caller
  // would then sign every later request with one the server refuses. A query signed with the
  // new password tells which one holds.
  _NETSERVICE_PARA signedWithNew = para;
  SetParaText(signedWithNew.Password, newPassword);
  const _NET_RESULT check = CallServer(signedWithNew, "", wire::REQ_YEAR_LIST).result;
  if (RefusedForThePassword(check)) return r;  // not stored: the current password holds
  if (!TellsWhichPasswordHolds(check)) {
    // Nothing tells which holds until the server answers the password.
    if (doubt != nullptr) doubt->Begin(para, newPassword);
    r.message = SaidFor(r, kPasswordChangeInDoubtText);
    return r;
  }
  // The answer passed the password check with the new password.
  if (doubt != nullptr) doubt->End(para);
  _NET_RESULT stored;
  stored.time = check.time;
  return stored;
}

void SetTimestamp(_NETSERVICE_PARA& para, std::string_view timestamp) {
  std::memset(para.Timestamp, 0, sizeof para.Timestamp);
  std::memcpy(para.Timestamp, timestamp.data(), std::min(timestamp.size(), sizeof para.Timestamp));
}

_NET_RESULT SignIn(_NETSERVICE_PARA& para, std::string* systemDate, std::string* finDate) {
  std::string sysDate, accDate, timestamp;
  int memberId = 0, notifyPort = 0;
  std::uint8_t memberStyle = 0;
  const _NET_RESULT r = RequestLogin(para, &sysDate, &accDate, &timestamp, &memberId, &memberStyle, &notifyPort);
  if (r.status <= 0) return r;
  SetTimestamp(para, timestamp);
  para.MemberId = memberId;
  para.MemberStyle = memberStyle;
  para.NotifyPort = notifyPort;
  if (systemDate) *systemDate = std::move(sysDate);
  if (finDate) *finDate = std::move(accDate);
  return r;
}

}  // namespace velk::clientnet
