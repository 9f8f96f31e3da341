// The session requests that every client program shares: the login 91001 (sign-in, and the
// session reload after notice 998) and the password change 91002.
//
// 91001: no body. On success one 61-byte record (wire/system_records.h, _LOGIN_ANSWER): the
//        server's system date and the financial date ("YYYY-MM-DD"), a new 16-character
//        session timestamp, the user's member id and member style, and the server's
//        notification port. Before the accounts are established the finance, bill and
//        warehouse clients are refused with -1 "系统还没有财务建帐，不能登录！".
// 91002: 21-byte body, the new password cut to 20 bytes; only the status is read. The
//        server checks the header's password first, so the caller sends the current one.
//        When the answer is lost after the request went out, the year list (90241) signed
//        with the new password tells whether the server stored it: status 0 when it did,
//        else the lost answer's failure (the current password still holds). When that look
//        gets no answer either, the failure says kPasswordChangeInDoubtText and the change is
//        in doubt on the thread's PasswordDoubt (password_doubt.h), which finds out once the
//        server refuses the current password.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

// The six outputs are written only when the whole answer record came (status above 0).
_NET_RESULT RequestLogin(_NETSERVICE_PARA para, std::string* systemDate, std::string* finDate, std::string* timestamp,
                         int* memberId, std::uint8_t* memberStyle, int* notifyPort);
_NET_RESULT RequestChangePassword(_NETSERVICE_PARA para, std::string_view newPassword);
inline constexpr const char* kPasswordChangeInDoubtText =
    "网络通讯错误：接受应答超时！新密码可能已经保存，也可能没有保存。本程序暂用原密码；服务器再次应答时如果不接受原密码，"
    "本程序改用新密码试一次，并告知哪个密码有效。";

// Puts a session timestamp as the login (or the next financial day, RequestNextFinDay) answered it: its
// bytes cut to the record's 16, the rest of the field zero.
void SetTimestamp(_NETSERVICE_PARA& para, std::string_view timestamp);

// The sign-in every client makes, at its login and when it renews its session: 91001 with the
// record; on success the answer goes into the record (the timestamp as SetTimestamp puts it,
// the member id and style, the server's notification port) and the two dates into theirs
// (either may be nullptr). On failure nothing is written.
_NET_RESULT SignIn(_NETSERVICE_PARA& para, std::string* systemDate, std::string* finDate);

}  // namespace velk::clientnet
