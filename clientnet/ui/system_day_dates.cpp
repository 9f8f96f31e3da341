// Date fields that follow the system day; see system_day_dates.h.
#include "clientnet/ui/system_day_dates.h"

namespace velk::clientui {

bool FollowSystemDay(std::string& shownDay, const std::string& today, std::initializer_list<CDateCtrlEx*> dates) {
  if (today.empty() || shownDay == today) return false;
  for (CDateCtrlEx* date : dates) {
    if (clock::FormatDate(date->GetDateTime()) == shownDay) date->SetDateByString(today.c_str());
  }
  shownDay = today;
  return true;
}

}  // namespace velk::clientui
