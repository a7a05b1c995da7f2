#pragma once
// The mission board's controller, on the board's own camera: while the board is open a tap on a
// mission picture opens the information panel of its offer; the panel plays the offer, closes,
// or sends the player to the bonus in the gold shop. Playing without a scoped rifle blinks an
// error over the panel.

#include <string>
#include <string_view>
#include <vector>

#include "game/mission/mision_info_sc.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

class SelectMisionSript : public plat::ComponentT<SelectMisionSript> {
 public:
  static constexpr std::string_view kTypeName = "SelectMisionSript";
  // The error shown when the hub refuses to start the mission.
  static constexpr std::string_view kNoScopeError = "Select gun or put scope on gun!";
  // The map every offer is played on.
  static constexpr std::string_view kMissionScene = "Mountain";
  // A touch that has gone this many pixels along either axis is a drag, not a tap.
  static constexpr float kDragPixels = 15;

  plat::Ref<plat::GameObject> tableCanvas;  // holds the board pictures
  plat::Ref<plat::GameObject> misionInfo;   // template of the information panel
  plat::Ref<plat::GameObject> errorMesage;  // template of the error message
  const plat::Sprite* dayIcon = nullptr;
  const plat::Sprite* nightIcon = nullptr;
  // The hub's safe-area canvas that panels are made under (taken from the hub on OnStart).
  plat::Ref<plat::GameObject> canvas;

  plat::Ref<plat::GameObject> errorMesageB;  // the error message on screen
  bool debug = false;                        // mouse instead of touch
  bool canMove = true;
  bool onbutton = false;
  bool openMision = false;  // an information panel is open
  plat::Ref<plat::Camera> cam;
  bool onCameraWiew = false;
  bool move = false;  // the current touch has become a drag
  float timeToNextTouch = 0.5f;
  double timeSpend = 0;              // game time of the last accepted tap
  plat::Ref<plat::GameObject> info;  // the information panel on screen
  std::vector<plat::Ref<plat::BoxCollider>> boxCollider;
  plat::Ref<plat::GameObject> selectedimage;  // the picture whose panel is open
  plat::Vec2 firstpoint, secondpoint;

  // The player tapped the table: panels go under the hub's canvas, the pictures become tappable.
  void OnStart();
  // The board closes: no panel, no error, pictures no longer tappable.
  void onCloseWindow();
  // "PlayButton": ask the hub to start the selected offer; a refusal blinks the error.
  void PlaySelectedMision();
  // "Cancel": the panel goes (its children at once, itself a moment later), and the error with it.
  void CancelMision();
  // "BonusButton": the gold shop at its bonus section.
  void ShowShop();
  // Destroys the children of `from`, each after its own children, from the last to the first;
  // then `from` itself when destroySelf.
  static void DestroyAllchildren(plat::GameObject& from, bool destroySelf);
  // Opens the panel for the offer of the picture `hit`; nothing when a panel is open or `hit` is
  // not a board picture.
  void showMisionInfo(plat::GameObject& hit);
  // "Kill NAME" for the first killTarget objective, else "Kill all bodyguards" for a
  // killAllBodyGuards one, else "Score points" for a getXPoints one, else the offer's title.
  static std::string FindAndPrintTitle(const MisionInfoSc& offer);

  void start() override;
  void update() override;
  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("tableCanvas", tableCanvas)("misionInfo", misionInfo)("errorMesage", errorMesage)("dayIcon", dayIcon)(
        "nightIcon", nightIcon)("canvas", canvas)("debug", debug)("timeToNextTouch", timeToNextTouch);
  }

 private:
  // Collects the colliders of the pictures under tableCanvas and switches them on or off.
  void enablePictureColliders(bool enable);
  void touchInput();
  // Casts from the board camera through `pixel`; a hit opens its panel (and, with noteTap, starts
  // the pause before the next tap counts).
  void castAndOpen(plat::Vec2 pixel, bool noteTap);
  void fillPanel(plat::GameObject& panel, const MisionInfoSc& offer);
  void destroyError();
  plat::Routine showErrorMesage(plat::Ref<plat::GameObject> message);
  plat::Routine closePanel(plat::Ref<plat::GameObject> panel);
};
