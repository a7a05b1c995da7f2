#pragma once
// The tutorial on the hub scene: leads a new player through the garage one step at a time. Each
// step names the control or station to use next and how to point at it (an arrow on a control,
// a box on a station with a screen-edge arrow towards it, a dialog with an OK button, the
// touch-and-move hint, the privacy window). The hub and its screens report what the player used
// by name; the report of the current step's name completes it and shows the next. Progress is
// the number of steps passed, kept in the player record and on the server.

#include <cstdint>
#include <string>
#include <vector>

#include "game/hub/hub_tutorial.h"
#include "game/tutorial/info_of_button_to_click.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"

class Guide : public plat::ComponentT<Guide>, public HubTutorial {
 public:
  static constexpr std::string_view kTypeName = "Guide";
  // How long the hub's input stays locked after a dialog's OK, so the tap that closed it does not
  // also land on the garage.
  static constexpr float kUnlockDelay = 0.8f;

  // Index of the current step = steps passed; the step count once finished.
  std::int32_t finsihedGuideNum = 0;
  plat::Ref<MainGameRuner> runner;
  // Templates.
  plat::Ref<plat::GameObject> arrowGUide, boxGUide, TouchAndMoveOnScreen, InfoWindow, InfoWindowMidle,
      PrivacyWindow;
  std::vector<InfoOfButtonToClick> infoOfButtonToClicks;
  // The stations a box can mark, found by name.
  std::vector<plat::Ref<plat::GameObject>> StatinsToShovGuide;
  plat::Ref<plat::GameObject> canvasItemShowOn;
  // The step that points at the hub's back control when the player is somewhere the tutorial
  // does not want.
  InfoOfButtonToClick backButton;
  plat::Ref<plat::Camera> mainCam;

  // What is shown now.
  plat::Ref<plat::GameObject> arrowOnScreen, cubeOnScreen, edgeArrowOnScreen, touchAndMoveImgOnScreen,
      infoWindowOnScreen, PrivacyWindowB;
  plat::Vec3 targetPosition;
  std::int32_t countFinisfGuidPoints = 0;
  std::int32_t lastGuideShown = -1;
  plat::Rect currentSafeArea;

  void visitFields(plat::FieldVisitor& v) override;
  void awake() override;

  // HubTutorial.
  void setRunner(MainGameRuner* hub) override;
  void onStart(plat::GameObject* canvas, const std::string& comeFrom, bool showNext) override;
  void showPrevGuideItem(const std::string& comeFrom, bool showNext, bool goBackToParent) override;
  void setGuideFinished(std::int32_t n) override;
  void useCountedSteps() override { finsihedGuideNum = countFinisfGuidPoints; }
  std::int32_t stepsPassed() const override { return finsihedGuideNum; }
  void GuideFinished() override;
  bool CheckIfGuideFinished() const override { return finsihedGuideNum >= stepCount(); }
  bool OnLastGideItem() const override {
    return finsihedGuideNum >= stepCount() - 2 && finsihedGuideNum < stepCount();
  }
  void setArrowToBox() override;
  void limitInput() override;

  void showNextArrow(const std::string& comeFrom, bool showNext);
  // Shows a step; false when its control or station is not there.
  bool ShowArrowOnScreen(const InfoOfButtonToClick& step, plat::GameObject* parent);
  void DestroyArrow();
  void ShowPrivacyWindow();
  // Cleared while a dialog or the privacy window holds the hub's input.
  bool GuideCanRotate() const;
  std::int32_t stepCount() const { return std::int32_t(infoOfButtonToClicks.size()); }

  // The welcome text: ';' starts a new line and the first "{0}" is the player's name, put in as
  // it is (a name holding braces or percent signs is shown as typed).
  static std::string welcomeText(const std::string& itemInfo, const std::string& playerName);
  // A save of the progress waits for the requests in flight.
  bool savePending() const { return saveWanted_; }

 private:
  // Shows the current step, skipping (marking done) each one that cannot be shown.
  void showCurrent();
  void showStep(std::int32_t index);
  void passDoneSteps();
  std::int32_t rootAtOrAbove(std::int32_t index) const;
  bool isStation(const std::string& name) const;
  plat::GameObject* stationNamed(const std::string& name) const;
  plat::GameObject* findControl(const InfoOfButtonToClick& step, plat::GameObject* parent) const;
  plat::GameObject* mainPanel() const;
  void showInfoDialog(const InfoOfButtonToClick& step, bool centred);
  // The passive message band; it moves to the foot of the screen when it would cover `pointedAt`.
  void showPassiveText(const std::string& text, const plat::GameObject* pointedAt = nullptr);
  void placeBox(plat::GameObject& station, const InfoOfButtonToClick& step);
  void holdInput();
  void releaseInputLater();
  plat::Routine releaseAfter(float seconds);
  void saveProgress();
  plat::Routine saveRoutine();

  bool dialogHoldsInput_ = false;
  int pendingReleases_ = 0;
  bool saveWanted_ = false, saving_ = false;
};
