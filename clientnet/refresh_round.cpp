// One refresh and its network failure; see refresh_round.h.
#include "clientnet/refresh_round.h"

namespace velk::clientnet {

// A round begun while another is open joins it: t_round keeps pointing at the outer round, so the
// outage and the shown and held flags are shared.
RefreshRound::RefreshRound() : m_outer(t_round), m_joined(t_round != nullptr) {
  if (!m_joined) t_round = this;
}

RefreshRound::RefreshRound(Own) : m_outer(t_round), m_joined(false) { t_round = this; }

RefreshRound::~RefreshRound() {
  // Only a round that installed itself restores the previous one, so rounds must end in the
  // reverse order of their start.
  if (!m_joined) t_round = m_outer;
}

std::optional<_NET_RESULT> RefreshRound::Outage() {
  if (t_round == nullptr) return std::nullopt;
  return t_round->m_outage;
}

void RefreshRound::Note(const _NET_RESULT& result) {
  // The first network failure stays the round's outage; later ones do not replace it.
  if (t_round != nullptr && !t_round->m_outage && IsNetworkFailure(result)) t_round->m_outage = result;
}

bool RefreshRound::TakeShowing(const _NET_RESULT& result) {
  if (t_round == nullptr || !IsNetworkFailure(result)) return true;
  if (t_round->m_shown) return false;
  t_round->m_shown = true;
  return true;
}

bool RefreshRound::Hold() {
  if (t_round == nullptr) return false;
  t_round->m_held = true;
  return true;
}

}  // namespace velk::clientnet
