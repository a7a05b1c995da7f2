#pragma once
// A particle effect marker: the front end draws the effect, headless it only keeps time. It plays
// when it starts (after the creator has configured the copy) and, with `removeObject`, its object
// is destroyed `duration` game seconds later through a delayed destroy.

#include <string>

#include "platform/scene/component.h"

namespace plat {

class ParticleEffect : public ComponentT<ParticleEffect> {
 public:
  static constexpr std::string_view kTypeName = "ParticleEffect";

  std::string effect;  // what the front end draws
  float duration = 1;  // game seconds
  bool loop = false;
  bool playOnAwake = true;
  bool removeObject = true;  // destroy the object when a play ends (never while looping)

  void play();
  void stop() { playing_ = false; }
  // Until `duration` game seconds after play (always while looping).
  bool isPlaying() const;

  void start() override {
    if (playOnAwake) play();
  }
  void visitFields(FieldVisitor& v) override {
    v("effect", effect)("duration", duration)("loop", loop)("playOnAwake", playOnAwake)("removeObject",
                                                                                        removeObject);
  }

 private:
  bool playing_ = false;
  bool removalScheduled_ = false;
  double startTime_ = 0;
};

}  // namespace plat
