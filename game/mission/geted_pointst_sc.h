#pragma once
// The score popups of a mission run ("PointsTextInfo" under the mission canvas): at most three
// shown or waiting at once (more are dropped), shown 0.8 s apart while others wait to go, each
// hidden by its "HidePointsText" animation and put away 1.4 s later for reuse.

#include <deque>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class GetedPointstSc : public plat::ComponentT<GetedPointstSc> {
 public:
  static constexpr std::string_view kTypeName = "GetedPointstSc";

  plat::Ref<plat::GameObject> pointsObject;                 // popup template: a text and an animator
  std::deque<plat::Ref<plat::GameObject>> pointsTexts;      // shown, waiting to be hidden
  std::deque<std::string> waitingToAdToQueue;               // not yet shown
  std::deque<plat::Ref<plat::GameObject>> scoreTextObject;  // every popup made, for reuse
  int MaxDisplayedText = 3;
  int CountDisplayedText = 0;
  bool canDestroy = true;    // no hide routine is running
  bool startdequeu = false;  // the show routine is running
  // Every text asked for, shown or dropped (the driver prints them).
  plat::Event<std::string> onAnnounced;
  // A popup came on screen with this text; a text dropped because three were shown or waiting.
  plat::Event<std::string> onShown, onDropped;

  // Queues a popup; dropped when three are already shown or waiting.
  void AddNewPointsText(const std::string& text);

  void visitFields(plat::FieldVisitor& v) override;

 private:
  plat::Routine showTexts();
  plat::Routine hideOldest();
  plat::Routine putAway(plat::Ref<plat::GameObject> popup);
  void show(const std::string& text);
};
