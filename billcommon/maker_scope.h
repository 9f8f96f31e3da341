// The scope of a pending-bill page, without widgets: the entries of its scope combo, each
// naming whose bills it lists. The bill client offers "我的制单", "其他制单" and "所有制单 ";
// the warehouse client "所有制单" and "指定制单". The maker controls (maker_choice.h) show
// only with an entry that lists a chosen maker's bills.
#pragma once

#include <optional>

namespace velk::billcommon {

enum class ScopeMakers {
  kOwn,     // the user's own bills
  kChosen,  // the bills of the maker chosen with "查"
  kAll,     // every maker's bills
};

struct MakerScope {
  const char* text;
  ScopeMakers makers;
};

// The maker id the list is asked for (0: all makers); nothing when the scope names a chosen
// maker and none is chosen, which lists nothing and asks the server nothing.
inline std::optional<int> ScopeMakerId(ScopeMakers makers, int ownId, std::optional<int> chosen) {
  switch (makers) {
    case ScopeMakers::kOwn: return ownId;
    case ScopeMakers::kChosen: return chosen;
    case ScopeMakers::kAll: break;
  }
  return 0;
}

}  // namespace velk::billcommon
