#pragma once
// The hub's holder of the mission offers and of the board they are shown on: it generates the
// offers once, puts pictures of the first open ones on the free board positions, and passes the
// opening and closing of the board to the board's camera. It is the hub's MissionBoard while it
// lives.
//
// The offers live in one list that is generated once and never resized, so the pictures (and
// the positions) can share their offer with the list: an offer outlives every picture showing it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/mision_pos.h"
#include "game/board/select_mision_sript.h"
#include "game/hub/mission_board.h"

class AllMisionInfoSc : public plat::ComponentT<AllMisionInfoSc>, public MissionBoard {
 public:
  static constexpr std::string_view kTypeName = "AllMisionInfoSc";
  // Pictures stand this far below their board position.
  static constexpr float kPictureDrop = 0.08f;
  // ImagesToLoad prepares the pictures of this many offers, of which at most kPicturesInGaps
  // between finished ones.
  static constexpr int kPicturesToLoad = 6;
  static constexpr int kPicturesInGaps = 5;

  AllMisionInfoSc() = default;
  // A copy holds no offers of its own yet.
  AllMisionInfoSc(const AllMisionInfoSc& o);

  std::shared_ptr<std::vector<MisionInfoSc>> allMissions = std::make_shared<std::vector<MisionInfoSc>>();
  std::vector<MisionPos> imagePos;           // the board positions
  plat::Ref<plat::GameObject> missionImage;  // template of a board picture
  plat::Ref<plat::GameObject> tableCanvas;   // the object the pictures are made under
  plat::Ref<SelectMisionSript> board;        // the board's camera

  // MissionBoard
  std::vector<MisionInfoSc>& onStart(const std::string& finishedList) override;
  void placeOffers(std::vector<MisionInfoSc>& offers) override;
  void OnStart() override;
  void onCloseWindow() override;

  // Loads the pictures of the offers that follow the finished ones. `list` holds finished offer
  // ids, ascending, each followed by ";". Returns the positions in allMissions whose pictures were
  // loaded, in the order they were.
  std::vector<int> ImagesToLoad(const std::string& list);

  void awake() override { MissionBoard::setCurrent(this, this); }
  void visitFields(plat::FieldVisitor& v) override {
    v("imagePos", imagePos)("missionImage", missionImage)("tableCanvas", tableCanvas)("board", board);
  }

 private:
  // A picture of `offer` at `pos`; false when the board lacks its template or table.
  bool placePicture(MisionPos& pos, MisionInfoSc& offer, const MissionTextures& textures);
};
