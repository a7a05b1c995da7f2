#pragma once
// A person's model switcher: the close-view model while the scope is zoomed far in, the normal
// model otherwise, and the person's status canvas. The player camera drives it. A model is the
// LodModel on its object: switching shows and hides its renderers and never deactivates an object,
// so a person out of view keeps his colliders and a fallen body stays where it lies.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class myLodGroup : public plat::ComponentT<myLodGroup> {
 public:
  static constexpr std::string_view kTypeName = "myLodGroup";

  plat::Ref<plat::GameObject> zoominObject;
  plat::Ref<plat::GameObject> normalObject;  // may be empty
  plat::Ref<plat::GameObject> worldCanvas;
  int lastID = -1;

  void onStart();
  // i: 1 inside the scope's view, 0 outside; a repeated i changes nothing.
  void ShowTargetLod(int i);
  void zoomInShowTarget(int i);
  // The canvas shows exactly when `visible` is false (callers pass true for "out of view").
  void SetVisibleCanvasOnTarget(bool visible);

  void visitFields(plat::FieldVisitor& v) override {
    v("zoominObject", zoominObject)("normalObject", normalObject)("worldCanvas", worldCanvas)("lastID",
                                                                                              lastID);
  }

 private:
  void showModels(bool normal, bool zoomin);
};
