// Rows of a list picked before a nested event loop and looked up again after it.
//
// A context menu, a message box or a modal dialog runs its own event loop, and the notices
// that come meanwhile are handled in it: a page or dialog that refills its rows on notices
// may have refilled them by the time the loop returns, so an index taken before the loop no
// longer names the row the user picked, or names nothing. The picked rows are therefore kept
// by their keys (row ids, unique in a list) and found again afterwards:
//
//   const KeptRows kept(&_SAS_STOCKBILLREC::BillId, m_rows, {row});
//   menu.exec(at);
//   const std::optional<std::vector<int>> again = kept.FindIn(m_rows);
//   if (!again) return;  // a picked row is gone: nothing happens
//
// A pick of no rows finds no rows (an empty vector), which is not the same as a picked row
// that is gone (nothing). An index outside the rows it was taken from counts as a row gone.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velk::clientnet {

template <class Row, class Key = std::string>
class KeptRows {
 public:
  KeptRows(Key Row::*key, const std::vector<Row>& rows, const std::vector<int>& picked) : m_key(key) {
    for (int index : picked) {
      if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) {
        m_lost = true;
        continue;
      }
      m_keys.push_back(rows[static_cast<std::size_t>(index)].*key);
    }
  }

  // Where the picked rows stand in `rows` now, in the order picked; nothing when one is gone.
  std::optional<std::vector<int>> FindIn(const std::vector<Row>& rows) const {
    if (m_lost) return std::nullopt;
    std::vector<int> found;
    for (const Key& key : m_keys) {
      const int at = IndexOf(rows, key);
      if (at < 0) return std::nullopt;
      found.push_back(at);
    }
    return found;
  }

  // The single picked row's index now; -1 when it is gone (or none was picked).
  int FindOneIn(const std::vector<Row>& rows) const {
    const std::optional<std::vector<int>> found = FindIn(rows);
    return found && found->size() == 1 ? found->front() : -1;
  }

 private:
  int IndexOf(const std::vector<Row>& rows, const Key& key) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].*m_key == key) return static_cast<int>(i);
    return -1;
  }

  Key Row::*m_key;
  std::vector<Key> m_keys;
  bool m_lost = false;
};

}  // namespace velk::clientnet
