// A password change whose answer never came, and whose look (login_requests.h) could not reach
// the server either: the server may hold the new password, or still the old one. The program
// goes on signing with the old one, the one it knows held. Once the server refuses one of its
// requests "密码不正确！", CallServer (request_call.h) sends that request again, once, signed with
// the new password: a request refused for its password did nothing on the server, so nothing is
// done twice. Answered, the new password holds: the program's record signs with it from then on
// and the program says so. Refused too, neither password holds, and the refusal says that.
// A later change of the password that is answered ends the doubt.
//
// RequestChangePassword begins the doubt on the thread's PasswordDoubt. One per thread at most;
// the program context installs the program's (clientnet/ui/program_context.h), and a thread
// without one sends as it is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "clientnet/thread_installed.h"

namespace velk::clientnet {

// Said once the request sent again with the new password was answered.
inline constexpr const char* kNewPasswordHoldsText =
    "上次修改密码没有收到应答，现已查明：服务器上已经是新密码。本程序从现在起使用新密码，下次登录也请使用新密码。";
// The refusal of the request sent again, when the new password is refused too.
inline constexpr const char* kNeitherPasswordHoldsText =
    "密码不正确！上次修改密码没有收到应答，现已查明：服务器既不接受原密码，也不接受新密码，请重新登录。";

class PasswordDoubt : public ThreadInstalled<PasswordDoubt> {
 public:
  // record: the program's connection record, which takes the new password once it is found to
  // hold; say: tells the user (kNewPasswordHoldsText).
  PasswordDoubt(_NETSERVICE_PARA& record, std::function<void(const char* text)> say);

  // The change of the password that `signedWith` carries to `newPassword` is in doubt; it takes
  // the place of a doubt before it.
  void Begin(const _NETSERVICE_PARA& signedWith, std::string_view newPassword);
  // A change of the password of `signedWith`'s user on its server was answered.
  void End(const _NETSERVICE_PARA& signedWith);
  bool InDoubt() const { return m_change.has_value(); }

  // For CallServer. The server refused `outgoing` with `result`: when it refused its password
  // and a change of that password is in doubt, the record to send it again with (signed with
  // the new password); nothing otherwise.
  std::optional<_NETSERVICE_PARA> SendAgainWith(const _NETSERVICE_PARA& outgoing, const _NET_RESULT& result) const;
  // What the request sent again with the new password got (changed to say it when neither
  // password holds). A network failure tells nothing, and the doubt stays.
  void Tried(_NET_RESULT& result);

 private:
  struct Change {
    std::string server;
    int port = 0;
    std::string user;
    std::string oldPassword;
    std::string newPassword;
  };
  bool OfTheChange(const _NETSERVICE_PARA& para) const;

  _NETSERVICE_PARA& m_record;
  std::function<void(const char*)> m_say;
  std::optional<Change> m_change;
};

// The server's refusal of the password a request was signed with.
bool RefusedForThePassword(const _NET_RESULT& result);
// Whether an answer tells which password holds: one passed the server's check of the
// password, or was refused by it. No answer does not, nor a failure of the server itself
// (a system or data access error), which may come before the password is checked.
bool TellsWhichPasswordHolds(const _NET_RESULT& result);

}  // namespace velk::clientnet
