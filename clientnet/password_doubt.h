// A password change whose answer never came, and whose look (login_requests.h) could not reach
// the server either: the server may hold the new password, or still the old one. The program
// goes on signing with the old one, the one it knows held. Once the server refuses one of its
// requests "密码不正确！", CallServer (request_call.h) sends that request again, once, signed with
// the new password: a request refused for its password did nothing on the server, so nothing is
// done twice. Answered, the new password holds: the program's record signs with it from then on
// and the program says so. Refused too, neither password holds, and the refusal says that.
// A later change of the password that is answered ends the doubt.
//
// The password may have been changed in another program of the same user, too: the server
// then refuses every request this program signs with its record's password, one that held (the
// program signed in with it, or a request signed with it was answered). The first such
// refusal asks the user for the password the server holds now (the program's `ask`), and the
// request is sent again signed with it: answered, the program's record signs with it from then
// on; refused too, the user is asked again, told so. A user who does not give it is told to
// sign in again (kSignInAgainText, as the request's refusal), and is not asked again for that
// password: the requests refused for it later say the same words. A request signed with a
// password the record has replaced since it was made (a renewal of the session before it took
// the new one) is sent again with the record's, without a word. The password change itself
// (91002), whose refusal is its dialog's own, never asks.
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

// The refusal of a request signed with a password the server no longer takes, once the user
// has not given the one it holds.
inline constexpr const char* kSignInAgainText =
    "密码不正确！本用户的密码可能已经在另一个程序中修改，请退出本程序，用现在的密码重新登录。";

class PasswordDoubt : public ThreadInstalled<PasswordDoubt> {
 public:
  // Asks the user for the password the server holds now; `refusedBefore`: the one given last
  // was refused too. Nothing: the user did not give one.
  using Ask = std::function<std::optional<std::string>(bool refusedBefore)>;
  // Sends the refused request again signed with `again`; its result replaces the refusal.
  using SendAgain = std::function<void(const _NETSERVICE_PARA& again)>;

  // record: the program's connection record, signed in with, which takes the new password once
  // it is found to hold; say: tells the user (kNewPasswordHoldsText); ask: see Ask (none: a
  // refusal of the record's password is left as it is).
  PasswordDoubt(_NETSERVICE_PARA& record, std::function<void(const char* text)> say, Ask ask = {});

  // The change of the password that `signedWith` carries to `newPassword` is in doubt; it takes
  // the place of a doubt before it.
  void Begin(const _NETSERVICE_PARA& signedWith, std::string_view newPassword);
  // A change of the password of `signedWith`'s user on its server was answered.
  void End(const _NETSERVICE_PARA& signedWith);
  bool InDoubt() const { return m_change.has_value(); }

  // For CallServer, after the answer to request `requestNo` sent with `outgoing`: when the
  // server refused its password, sends it again as above (`result` then holds what that got)
  // or says to sign in again; nothing otherwise.
  void AfterAnswer(int requestNo, const _NETSERVICE_PARA& outgoing, _NET_RESULT& result, const SendAgain& sendAgain);

 private:
  // A password of a user on a server.
  struct Signing {
    std::string server;
    int port = 0;
    std::string user;
    std::string password;
    bool operator==(const Signing&) const = default;
  };
  struct Change {
    Signing old;
    std::string newPassword;
  };
  static Signing SigningOf(const _NETSERVICE_PARA& para);
  static bool SameUser(const Signing& a, const Signing& b);
  bool OfTheChange(const _NETSERVICE_PARA& para) const;
  // The request sent again with the new password of the change in doubt: `result` changed to
  // say it when neither password holds. A network failure tells nothing, and the doubt stays.
  void TryTheNewPassword(const _NETSERVICE_PARA& outgoing, _NET_RESULT& result, const SendAgain& sendAgain);
  // The record signs with `password` from now on, in place of the one `signedWith` carried.
  void Replace(const _NETSERVICE_PARA& signedWith, const std::string& password);
  // Asks for the server's password until one is answered or the user gives none.
  void AskForTheServersPassword(const _NETSERVICE_PARA& outgoing, _NET_RESULT& result, const SendAgain& sendAgain);

  _NETSERVICE_PARA& m_record;
  std::function<void(const char*)> m_say;
  Ask m_ask;
  std::optional<Change> m_change;
  std::optional<Change> m_replaced;  // the record's password replaced: the old one, the one now
  std::optional<Signing> m_givenUp;  // refused, and the user gave none in its place
  Signing m_held;                    // the record's password as it last held
  bool m_asking = false;
};

// The server's refusal of the password a request was signed with.
bool RefusedForThePassword(const _NET_RESULT& result);
// Whether an answer tells which password holds: one passed the server's check of the
// password, or was refused by it. No answer does not, nor a failure of the server itself
// (a system or data access error), which may come before the password is checked.
bool TellsWhichPasswordHolds(const _NET_RESULT& result);

}  // namespace velk::clientnet
