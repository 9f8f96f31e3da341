// A password change in doubt; see password_doubt.h.
#include "clientnet/password_doubt.h"

#include <utility>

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

PasswordDoubt::PasswordDoubt(_NETSERVICE_PARA& record, std::function<void(const char*)> say)
    : ThreadInstalled(this), m_record(record), m_say(std::move(say)) {}

void PasswordDoubt::Begin(const _NETSERVICE_PARA& signedWith, std::string_view newPassword) {
  m_change = Change{ParaText(signedWith.ServerAddress), signedWith.RequestPort, ParaText(signedWith.UserName),
                    ParaText(signedWith.Password), std::string(newPassword)};
}

void PasswordDoubt::End(const _NETSERVICE_PARA& signedWith) {
  if (m_change && m_change->server == ParaText(signedWith.ServerAddress) && m_change->port == signedWith.RequestPort &&
      m_change->user == ParaText(signedWith.UserName))
    m_change.reset();
}

bool PasswordDoubt::OfTheChange(const _NETSERVICE_PARA& para) const {
  return m_change && m_change->server == ParaText(para.ServerAddress) && m_change->port == para.RequestPort &&
         m_change->user == ParaText(para.UserName) && m_change->oldPassword == ParaText(para.Password);
}

std::optional<_NETSERVICE_PARA> PasswordDoubt::SendAgainWith(const _NETSERVICE_PARA& outgoing,
                                                             const _NET_RESULT& result) const {
  if (!RefusedForThePassword(result) || !OfTheChange(outgoing)) return std::nullopt;
  _NETSERVICE_PARA again = outgoing;
  SetParaText(again.Password, m_change->newPassword);
  return again;
}

void PasswordDoubt::Tried(_NET_RESULT& result) {
  if (!m_change || !TellsWhichPasswordHolds(result)) return;
  // The request may have gone out from a copy of the record: the program's own record takes
  // the new password when it still signs with the old one.
  const bool recordSignsWithTheOld = OfTheChange(m_record);
  const std::string newPassword = std::exchange(m_change, std::nullopt)->newPassword;
  if (RefusedForThePassword(result)) {
    result.message = kNeitherPasswordHoldsText;
    return;
  }
  if (recordSignsWithTheOld) SetParaText(m_record.Password, newPassword);
  if (m_say) m_say(kNewPasswordHoldsText);
}

}  // namespace velk::clientnet
