#pragma once
// One step of the tutorial, as the hub scene lists it: what the player must use next, how the
// tutorial points at it, and where the step stands in its station's group of steps.

#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/fields.h"

struct InfoOfButtonToClick {
  enum class guideItemToshow {
    okButtonOnDialog,
    arrow,
    box,
    touchAndMove,
    none,
    okButtonOnDialogMidle,
    ChoseScope,
    PrivacyWindow
  };
  // The side from which the arrow points at its control.
  enum class positionOfItem { up, left, down, right };

  bool root = false;          // opens a station or screen; the steps up to the next root belong to it
  bool mainParent = false;    // where a cancelled build returns
  bool cancelParent = false;  // where closing the build window returns
  std::string buttonToClick;  // the control or station to use, and the name its use reports
  bool itemClicked = false;
  positionOfItem errowShowPos = positionOfItem::up;
  plat::Vec3 Position;  // zero keeps the template's place
  plat::Vec3 scale;     // zero keeps the template's size
  std::string itemInfo;
  guideItemToshow showGuideItem = guideItemToshow::okButtonOnDialog;

  // The arrow's turn about the screen axis: up 90, left 180, down 270, right 360.
  float getDegrease() const { return float(int(errowShowPos)) * 90 + 90; }

  void visitFields(plat::FieldVisitor& v) {
    v("root", root)("mainParent", mainParent)("cancelParent", cancelParent)("buttonToClick", buttonToClick)(
        "itemClicked", itemClicked)("errowShowPos", errowShowPos)("Position", Position)("scale", scale)(
        "itemInfo", itemInfo)("showGuideItem", showGuideItem);
  }
};

std::span<const std::string_view> enumNames(InfoOfButtonToClick::guideItemToshow);
std::span<const std::string_view> enumNames(InfoOfButtonToClick::positionOfItem);
