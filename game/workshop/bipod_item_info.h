#pragma once
// A bipod model: the point it stands on, and the animation it plays when the mission fits it
// (its legs folding down). BipodAnimationsPlay is the same start animation for other models. Header
// only, so the mission's rifle can start it without linking the workshop.

#include <string>

#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class BipodItemInfo : public plat::ComponentT<BipodItemInfo> {
 public:
  static constexpr std::string_view kTypeName = "BipodItemInfo";

  plat::Ref<plat::GameObject> bipodPointOnGroudn;
  std::string animationName = "bipodDown";
  plat::Ref<plat::Animator> anim;  // this object's animator when left empty

  // Plays the animation state named animationName.
  void onStart() { play(anim, object(), animationName); }
  void visitFields(plat::FieldVisitor& v) override {
    v("bipodPointOnGroudn", bipodPointOnGroudn)("animationName", animationName)("anim", anim);
  }

  static void play(plat::Ref<plat::Animator>& anim, plat::GameObject& owner, const std::string& state) {
    if (!anim) anim = owner.getComponent<plat::Animator>();
    if (anim && !state.empty()) anim->play(state);
  }
};

class BipodAnimationsPlay : public plat::ComponentT<BipodAnimationsPlay> {
 public:
  static constexpr std::string_view kTypeName = "BipodAnimationsPlay";

  plat::Ref<plat::Animator> anim;
  std::string animationToPlayName;

  void onStart() { BipodItemInfo::play(anim, object(), animationToPlayName); }
  void visitFields(plat::FieldVisitor& v) override {
    v("anim", anim)("animationToPlayName", animationToPlayName);
  }
};
