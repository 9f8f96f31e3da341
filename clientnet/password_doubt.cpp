// A password change in doubt; see password_doubt.h.
#include "clientnet/password_doubt.h"

#include <utility>

#include "wire/requests.h"
#include "wire/status.h"

namespace velk::clientnet {

bool RefusedForThePassword(const _NET_RESULT& result) {
  return !IsNetworkFailure(result) && result.status == wire::RESULT_BAD_PASSWORD &&
         result.message == wire::MSG_BAD_PASSWORD;
}

bool TellsWhichPasswordHolds(const _NET_RESULT& result) {
  return !IsNetworkFailure(result) && result.status != wire::RESULT_SYSTEM_ERROR &&
         result.status != wire::RESULT_DATA_ACCESS_ERROR;
}

PasswordDoubt::PasswordDoubt(_NETSERVICE_PARA& record, std::function<void(const char*)> say, Ask ask)
    : ThreadInstalled(this),
      m_record(record),
      m_say(std::move(say)),
      m_ask(std::move(ask)),
      m_held(SigningOf(record)) {}

PasswordDoubt::Signing PasswordDoubt::SigningOf(const _NETSERVICE_PARA& para) {
  return {ParaText(para.ServerAddress), para.RequestPort, ParaText(para.UserName), ParaText(para.Password)};
}

bool PasswordDoubt::SameUser(const Signing& a, const Signing& b) {
  return a.server == b.server && a.port == b.port && a.user == b.user;
}

void PasswordDoubt::Begin(const _NETSERVICE_PARA& signedWith, std::string_view newPassword) {
  m_change = Change{SigningOf(signedWith), std::string(newPassword)};
}

void PasswordDoubt::End(const _NETSERVICE_PARA& signedWith) {
  const Signing user = SigningOf(signedWith);
  if (m_change && SameUser(m_change->old, user)) m_change.reset();
  if (m_givenUp && SameUser(*m_givenUp, user)) m_givenUp.reset();
}

bool PasswordDoubt::OfTheChange(const _NETSERVICE_PARA& para) const {
  return m_change && m_change->old == SigningOf(para);
}

void PasswordDoubt::AfterAnswer(int requestNo, const _NETSERVICE_PARA& outgoing, _NET_RESULT& result,
                                const SendAgain& sendAgain) {
  if (!RefusedForThePassword(result)) {
    if (TellsWhichPasswordHolds(result) && SigningOf(outgoing) == SigningOf(m_record)) m_held = SigningOf(m_record);
    return;
  }
  if (OfTheChange(outgoing)) {
    TryTheNewPassword(outgoing, result, sendAgain);
    return;
  }
  const Signing signedWith = SigningOf(outgoing);
  const Signing record = SigningOf(m_record);
  if (m_replaced && m_replaced->old == signedWith && SameUser(record, signedWith) &&
      record.password == m_replaced->newPassword) {
    _NETSERVICE_PARA again = outgoing;
    SetParaText(again.Password, record.password);
    sendAgain(again);
    return;
  }
  // A password that never held (mistyped into the record, say) was not changed elsewhere.
  if (requestNo == wire::REQ_CHANGE_PASSWORD || signedWith != record || signedWith != m_held) return;
  if (m_givenUp == signedWith) {
    result.message = kSignInAgainText;
    return;
  }
  if (m_ask && !m_asking) AskForTheServersPassword(outgoing, result, sendAgain);
}

void PasswordDoubt::TryTheNewPassword(const _NETSERVICE_PARA& outgoing, _NET_RESULT& result,
                                      const SendAgain& sendAgain) {
  _NETSERVICE_PARA again = outgoing;
  SetParaText(again.Password, m_change->newPassword);
  sendAgain(again);
  if (!TellsWhichPasswordHolds(result)) return;
  const std::string newPassword = std::exchange(m_change, std::nullopt)->newPassword;
  if (RefusedForThePassword(result)) {
    result.message = kNeitherPasswordHoldsText;
    return;
  }
  Replace(outgoing, newPassword);
  if (m_say) m_say(kNewPasswordHoldsText);
}

// The request may have gone out from a copy of the record: the program's own record takes the
// password when it still signs as the request did.
void PasswordDoubt::Replace(const _NETSERVICE_PARA& signedWith, const std::string& password) {
  const Signing old = SigningOf(signedWith);
  if (SigningOf(m_record) != old) return;
  SetParaText(m_record.Password, password);
  m_replaced = Change{old, password};
  m_held = SigningOf(m_record);  // answered with it
}

// A request refused for a password the record signs with: the user's other program may have
// changed it. Each request refused again did nothing on the server, so nothing is done twice.
void PasswordDoubt::AskForTheServersPassword(const _NETSERVICE_PARA& outgoing, _NET_RESULT& result,
                                             const SendAgain& sendAgain) {
  m_asking = true;  // a request sent while the user is asked waits for the answer, unasked
  bool refusedBefore = false;
  for (;;) {
    const std::optional<std::string> typed = m_ask(refusedBefore);
    if (!typed) {
      m_givenUp = SigningOf(outgoing);
      result.message = kSignInAgainText;
      break;
    }
    _NETSERVICE_PARA again = outgoing;
    SetParaText(again.Password, *typed);
    sendAgain(again);
    if (!RefusedForThePassword(result)) {
      // A network failure or a failure of the server itself proves no password: asked again
      // at the next refusal.
      if (TellsWhichPasswordHolds(result)) Replace(outgoing, *typed);
      break;
    }
    refusedBefore = true;
  }
  m_asking = false;
}

}  // namespace velk::clientnet
