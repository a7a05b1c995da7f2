#pragma once
// The loading screen that covers every scene change: it shows a progress bar and one tip, waits
// for the scene operations, holds a little longer, then lets the new scene start its opening.
//
// Two parts carry this type: the worker on the start controller's object, which runs the
// changes, and the template's "LoadingScreenma" child, which only lists the tips of its screen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"

class LoadingScrean : public plat::ComponentT<LoadingScrean> {
 public:
  static constexpr std::string_view kTypeName = "LoadingScrean";

  bool finished = false;
  plat::Ref<plat::GameObject> loadingScrean;                // the screen's template
  std::vector<plat::Ref<plat::GameObject>> loadScreenText;  // the tips, all hidden in the template
  plat::Ref<plat::GameObject> loadingScreanB;               // the screen shown, if any
  std::vector<std::shared_ptr<plat::AsyncOp>> scenesLoading;
  plat::Ref<plat::Image> progresBar;
  float totalProgres = 0;

  // Shows the screen unless one is shown: the bar at 0 and one tip of all but the last.
  void showLoadingScrean();
  void loadGarageFromStart(plat::GameObject* screen, float t);
  void loadMap(plat::GameObject* screen, float t, std::string_view map);
  void loadGarage(plat::GameObject* screen, std::string_view mapName, float t);
  void loadStartSc(plat::GameObject* screen, float t);
  void restartScene(std::string_view name, float t);
  // Takes away a screen that no scene change is using (shown while the player's data loads), so a
  // window under it can be used.
  void closeIdleScreen();

  void visitFields(plat::FieldVisitor& v) override {
    v("finished", finished)("loadingScrean", loadingScrean)("loadScreenText", loadScreenText);
  }

 private:
  void begin(plat::GameObject* screen);
  void unload(std::string_view name);
  void load(std::string_view name);
  void run(float t);
  void showProgress();
  plat::Routine progress(std::vector<std::shared_ptr<plat::AsyncOp>> ops, float t, std::uint64_t change);
  // Each change counts up; a routine whose change was overtaken by a later one stops quietly, so
  // the later change alone ends the screen.
  std::uint64_t change_ = 0;
  bool changing_ = false;
};
