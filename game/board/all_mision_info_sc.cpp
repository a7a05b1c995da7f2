/*
 * Fills the mission board from one shared list of offers, which onStart() generates on first use.
 * placeOffers() then makes a picture for each open offer while free positions last, and
 * ImagesToLoad() prepares textures for the offers a player meets next. Pictures and positions
 * point into the list itself, so its elements must not move while they exist.
 */
#include "game/board/all_mision_info_sc.h"

#include <algorithm>
#include <charconv>

#include "game/board/board_pictures.h"
#include "game/mission/mission_creator_script.h"
#include "game/ui/image_info.h"
#include "game/ui/widget_tree.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"

// allMissions is not copied, so it starts as a new empty list. The copied positions drop their
// links to the source's offers but keep their taken flags.
AllMisionInfoSc::AllMisionInfoSc(const AllMisionInfoSc& o)
    : ComponentT(o),
      MissionBoard(o),
      imagePos(o.imagePos),
      missionImage(o.missionImage),
      tableCanvas(o.tableCanvas),
      board(o.board) {
  for (MisionPos& p : imagePos) p.missionOnPoint.reset();
}

std::vector<MisionInfoSc>& AllMisionInfoSc::onStart(const std::string&) {
  if (allMissions->empty()) {
    MissionCreatorScript creator;
    creator.missionImages = board::missionTextures();
    *allMissions = creator.setMissions();
  }
  return *allMissions;
}

void AllMisionInfoSc::placeOffers(std::vector<MisionInfoSc>& offers) {
  // Pictures share their offer with the board's own list; a list from elsewhere becomes it.
  if (&offers != allMissions.get()) *allMissions = offers;
  MissionTextures textures = board::missionTextures();
  std::size_t placed = 0;
  for (MisionInfoSc& offer : *allMissions) {
    if (placed >= imagePos.size()) break;
    if (offer.finisfed) continue;
    // Every position before index `placed` is already taken, so the search can start there. If
    // position 0 was taken beforehand, the first offer gets 1 and the second search, from 1, finds
    // 2.
    auto free = std::find_if(imagePos.begin() + std::ptrdiff_t(placed), imagePos.end(),
                             [](const MisionPos& p) { return !p.taken; });
    // Positions taken before this filling leave fewer free than there are positions.
    if (free == imagePos.end()) break;
    // The template and table are the same for all offers, so a failure would only repeat.
    if (!placePicture(*free, offer, textures)) break;
    ++placed;
  }
}

bool AllMisionInfoSc::placePicture(MisionPos& pos, MisionInfoSc& offer, const MissionTextures& textures) {
  plat::GameObject* table = tableCanvas.get();
  if (!missionImage || !table) {
    plat::Log::error("AllMisionInfoSc on \"" + object().name() + "\": no picture template or table");
    return false;
  }
  plat::GameObject& picture = plat::instantiate(*missionImage, &table->transform());
  plat::Vec3 at = pos.position ? pos.position->transform().position() : table->transform().position();
  // Lowered before the conversion, so the drop is in world units whatever the table's scale.
  at.y -= kPictureDrop;
  plat::Vec3 local = table->transform().inverseTransformPoint(at);
  local.z = 0;
  widgets::setLocalPosition(picture, local);

  board::loadOfferPictures(offer, textures);
  if (auto* image = picture.getComponent<plat::Image>())
    image->sprite = board::pictureSprite(offer.misionMapImage);
  // Points at one offer but shares ownership of the whole list, which therefore lives as long as
  // any such link. `offer` must be an element of allMissions.
  std::shared_ptr<MisionInfoSc> shared(allMissions, &offer);
  if (auto* link = picture.getComponent<ImageInfo>()) link->info = shared;
  pos.taken = true;
  pos.missionOnPoint = std::move(shared);
  return true;
}

void AllMisionInfoSc::OnStart() {
  if (SelectMisionSript* b = board.get()) b->OnStart();
}

void AllMisionInfoSc::onCloseWindow() {
  if (SelectMisionSript* b = board.get()) b->onCloseWindow();
}

// With enough offers, "0;2;3;" loads the gap at 1 and then 4 to 8, six in all. An empty list loads
// 0 to 5. If the gaps alone supply kPicturesInGaps, nothing after the last finished offer is
// loaded.
std::vector<int> AllMisionInfoSc::ImagesToLoad(const std::string& list) {
  std::vector<int> loaded;
  MissionTextures textures = board::missionTextures();
  const int count = int(allMissions->size());
  auto load = [&](int position) {
    if (position < 0 || position >= count) return false;
    board::loadOfferPictures((*allMissions)[std::size_t(position)], textures);
    loaded.push_back(position);
    return true;
  };

  // The ids as numbers: an entry that is not one is skipped.
  std::vector<int> ids;
  for (std::size_t begin = 0; begin < list.size();) {
    std::size_t end = std::min(list.find(';', begin), list.size());
    int id = 0;
    const char* first = list.data() + begin;
    const char* last = list.data() + end;
    auto [stop, error] = std::from_chars(first, last, id);
    // The whole entry must parse, so "3x" and empty entries are skipped; a last entry without ";"
    // still counts.
    if (end > begin && error == std::errc() && stop == last) ids.push_back(id);
    begin = end + 1;
  }
  // Gaps are counted from a finished offer before the first one unless offer 0 is finished itself.
  if (std::find(ids.begin(), ids.end(), 0) == ids.end()) ids.insert(ids.begin(), -1);

  for (std::size_t k = 1; k < ids.size(); ++k)
    for (int p = ids[k - 1] + 1; p < ids[k]; ++p)
      if (load(p) && int(loaded.size()) == kPicturesInGaps) return loaded;
  int wanted = kPicturesToLoad - int(loaded.size());
  // ids is never empty here, since -1 was inserted if 0 was missing. The loop stops at the end of
  // the offers.
  for (int j = 1; j <= wanted; ++j)
    if (!load(ids.back() + j)) break;
  return loaded;
}
