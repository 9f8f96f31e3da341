// The notices that one delivery brings to a window (notice_event.h): the codes of the server's
// notices that came together, each once, in the order they first came. A window refreshes
// once for the whole set: a verification's 133, 134 and 135 are one change to show.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace velk::ui {

class NoticeSet {
 public:
  NoticeSet() = default;
  NoticeSet(std::initializer_list<int> codes) {
    for (int code : codes) Add(code);
  }

  void Add(int code) {
    if (!Has(code)) m_codes.push_back(code);
  }
  void Add(const NoticeSet& other) {
    for (int code : other.m_codes) Add(code);
  }
  // `code` stands for `by` from now on (nothing when `code` is not in the set).
  void Replace(int code, int by) {
    if (!Has(code)) return;
    std::erase(m_codes, code);
    Add(by);
  }
  bool Has(int code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }
  bool HasAny(std::initializer_list<int> codes) const {
    return std::any_of(codes.begin(), codes.end(), [this](int code) { return Has(code); });
  }
  bool empty() const { return m_codes.empty(); }
  const std::vector<int>& Codes() const { return m_codes; }

  friend bool operator==(const NoticeSet&, const NoticeSet&) = default;

 private:
  std::vector<int> m_codes;
};

}  // namespace velk::ui
