// Places of a bounded kind (the request workers, the query turns) shared among the peer
// addresses so that no number of busy addresses keeps one that holds none waiting: one
// address holds half of them at most, and a part of them is kept for addresses that hold
// none (a quarter of the workers, half the query turns, which a processor each bounds): an
// address that holds some takes another only while more than that part is free. On one or
// two places nothing is kept, and one address may take them all; nor are the query turns
// shared while one address alone is on the server (turn_gate.h). It only counts: who takes
// a place that comes free is the request line's order (request_line.h). Two addresses that
// each held half the query turns, and one that held three workers in four, kept a 9-byte
// question of a third address waiting for seconds.
#pragma once

#include <cstddef>

namespace velk::server {

class FairPlaces {
 public:
  // keptPart: 4 keeps a quarter for addresses that hold none, 2 half.
  FairPlaces(std::size_t places, std::size_t keptPart)
      : m_places(places < 1 ? 1 : places), m_kept(m_places <= 2 ? 0 : m_places / keptPart) {}

  std::size_t places() const { return m_places; }
  std::size_t share() const { return m_places <= 2 ? m_places : m_places - m_places / 2; }
  std::size_t kept() const { return m_kept; }
  // Whether an address that holds `own` of the places may take one more while `held` are
  // held in all.
  bool MayTake(std::size_t own, std::size_t held) const {
    if (held >= m_places) return false;
    return own == 0 || (own < share() && m_places - held > m_kept);
  }

 private:
  std::size_t m_places;
  std::size_t m_kept;
};

}  // namespace velk::server
