#include "game/workshop/item_info.h"

#include <algorithm>

#include "game/profile/date_time.h"
#include "game/profile/formater.h"

itemInfo::itemInfo() : startBuild(kMinDateTime) {}

void itemInfo::setTimeStartBuild(plat::TimePoint start) {
  startBuild = start;
  startBuildT = Formater::FormatTime(start);
}

plat::TimePoint itemInfo::convertStrToDate() {
  if (startBuildT.empty()) return kMinDateTime;
  startBuild = Formater::FormatTime(startBuildT);
  return startBuild;
}

bool itemInfo::findItemInMagCopatibleLIst(const std::vector<sameInfo::magCopatible>* list,
                                          sameInfo::magCopatible value) const {
  if (!list) return std::find(magCopatible.begin(), magCopatible.end(), value) != magCopatible.end();
  return std::any_of(magCopatible.begin(), magCopatible.end(), [&](sameInfo::magCopatible v) {
    return std::find(list->begin(), list->end(), v) != list->end();
  });
}
