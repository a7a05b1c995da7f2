#include "game/workshop/build_records.h"

#include "game/profile/channel/save_data_c.h"
#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/workshop/owned_item_names.h"

using T = TransportData::dataTrasport;

namespace buildRecords {

void markTemplateBuilt(itemInfoComponent& item) {
  item.info.bought = true;
  item.info.startBuild = kMinDateTime;
  item.info.startBuildT.clear();
  item.scopeOnGun.reset();
}

void SetItemBuildedAndDropQueue(SaveDataC& channel, const itemInfoComponent& item) {
  const std::string& name = item.object().name();
  if (item.info.typeOfItem == itemInfo::partsType::none) {
    channel.uDat.SetGunBuilded(name);
    channel.DeleteData(T::DropMechanicQueue, name);
  } else {
    channel.uDat.SetPartsBuilded(ownedItemNames(item.info, name));
    channel.DeleteData(T::DropPartsQueue, name);
  }
}

void sendStartChanges(SaveDataC& channel, bool rifleStation,
                      const std::vector<BuildQueue::StartChange>& changes) {
  for (const auto& c : changes)
    channel.UpdateData(rifleStation ? T::UpdateQueueMechanic : T::UpdateQueueParts, c.name,
                       Formater::FormatTime(c.start));
}

std::vector<plat::Ref<itemInfoComponent>> completeFinishedBuilds(SaveDataC* channel, BuildQueue& queue,
                                                                 bool rifleStation, plat::TimePoint now) {
  BuildQueue::Completion done = queue.completeFinished(now);
  for (auto& item : done.finished) {
    if (!item) continue;
    markTemplateBuilt(*item);
    if (channel) SetItemBuildedAndDropQueue(*channel, *item);
  }
  if (channel) sendStartChanges(*channel, rifleStation, done.changes);
  return done.finished;
}

}  // namespace buildRecords
