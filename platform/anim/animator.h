#pragma once
// Runs an animator controller on an object: the current state and its time, the parameters and
// the transitions between states. Animators advance after the frame's routines (the animation
// step); parameters set in update() or a routine count in the same frame. At most one transition
// fires per frame; the target state starts at once (cross-fades are the front end's business),
// and after an exit-time transition it keeps the time that ran past the exit point.
//
// Headless there is no skinning: states, times and parameters are kept, and clips with transform
// tracks move their objects, so that machinery such as a cable car cabin moves in tests.
//
// Parameters unknown to the controller, or used with another type, are ignored (logged once each).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/scene/component.h"

namespace plat {

class Animator : public ComponentT<Animator> {
 public:
  static constexpr std::string_view kTypeName = "Animator";
  using Param = std::uint32_t;
  // A stable hash of a parameter name (32-bit FNV-1a), the same in every run.
  static Param hash(std::string_view name);

  struct ClipInfo {
    std::string name;
    float length;
  };

  const AnimatorController* controller() const { return controller_; }
  // Starts over in the controller's default state with its default parameter values.
  void setController(const AnimatorController* controller);

  // Makes `state` current; when it already is, its time runs on. Unknown names are logged.
  void play(std::string_view state);
  // Makes `state` current at time 0, also when it already is.
  void playFromStart(std::string_view state);

  void setBool(Param p, bool v);
  void setBool(std::string_view name, bool v) { setBool(hash(name), v); }
  void setInteger(Param p, int v);
  void setInteger(std::string_view name, int v) { setInteger(hash(name), v); }
  void setFloat(Param p, float v);
  void setFloat(std::string_view name, float v) { setFloat(hash(name), v); }
  // Moves the float toward `value` smoothly, reaching it in about `dampTime` seconds when called
  // every frame with that frame's `deltaTime` (a critically damped spring; never overshoots).
  void setFloat(Param p, float value, float dampTime, float deltaTime);
  void setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    setFloat(hash(name), value, dampTime, deltaTime);
  }
  // A trigger stays set until a transition that tests it fires, or until reset.
  void setTrigger(Param p);
  void setTrigger(std::string_view name) { setTrigger(hash(name)); }
  void resetTrigger(Param p);
  void resetTrigger(std::string_view name) { resetTrigger(hash(name)); }

  bool getBool(Param p) const;
  bool getBool(std::string_view name) const { return getBool(hash(name)); }
  int getInteger(Param p) const;
  int getInteger(std::string_view name) const { return getInteger(hash(name)); }
  float getFloat(Param p) const;
  float getFloat(std::string_view name) const { return getFloat(hash(name)); }
  bool hasParameter(std::string_view name) const;

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // The controller's clips in content order.
  std::span<const ClipInfo> clips() const;
  // The first clip with that exact name; 0 when there is none.
  float clipLength(std::string_view name) const;

  // "" without a controller or states.
  std::string_view currentState() const;
  bool isInState(std::string_view state) const { return currentState() == state; }
  float stateTime() const { return time_; }  // seconds of clip time in the current state
  float currentStateLength() const;
  // Time over the clip length (0 for a state without length); past 1 once a clip has played through.
  float normalizedTime() const;
  // Times the state changed (transitions and plays that switched state).
  std::int64_t stateChanges() const { return stateChanges_; }

  // The animation step: called by the animation system with the frame's game delta.
  void advance(float deltaTime);

  void awake() override;
  void visitFields(FieldVisitor& v) override { v("controller", controller_)("speed", speed_); }

 private:
  struct Value {
    Param hash;
    AnimParamType type;
    std::string name;
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of damped floats
  };

  void bindIfNeeded() const;
  Value* find(Param p, AnimParamType type, const char* use);
  const Value* find(Param p) const;
  void enterState(int index, float time);
  bool conditionsHold(std::size_t transition) const;
  void applyTracks(int stateIndex, float time);

  const AnimatorController* controller_ = nullptr;
  float speed_ = 1;
  // Runtime state, rebuilt when the controller changes (content sets the field directly).
  mutable const AnimatorController* bound_ = nullptr;
  mutable std::vector<Value> values_;
  mutable std::vector<ClipInfo> clipInfos_;
  mutable int state_ = -1;
  mutable float time_ = 0;
  mutable std::vector<Param> warned_;
  // The controller's names turned into indices when bound: per transition, its conditions'
  // parameters in values_ (-1 for one that is missing).
  mutable std::vector<std::vector<int>> conditionValues_;
  mutable std::vector<const AnimClip*> stateClips_;
  struct StateTransitions {
    std::vector<std::size_t> all;    // tried in this order
    std::vector<std::size_t> timed;  // those with an exit time
  };
  mutable std::vector<StateTransitions> stateTransitions_;
  mutable std::vector<Param> valueHashes_;  // of values_, for finding them
  // Counts changes of parameter values; the transitions were last looked at with these.
  template <class T>
  void change(T& slot, T value) {
    if (slot == value) return;
    slot = value;
    ++valuesVersion_;
  }
  std::uint64_t valuesVersion_ = 0;
  mutable std::uint64_t evaluatedValues_ = ~std::uint64_t(0);  // forgotten when bound again
  int evaluatedState_ = -1;
  std::int64_t stateChanges_ = 0;
};

// The weight of an aiming rig: how much the hands and weapon follow the aim target (0 .. 1).
class AimRig : public ComponentT<AimRig> {
 public:
  static constexpr std::string_view kTypeName = "AimRig";
  float weight() const { return weight_; }
  void setWeight(float w) { weight_ = mathf::clamp01(w); }
  Ref<GameObject>& target() { return target_; }
  void visitFields(FieldVisitor& v) override { v("weight", weight_)("target", target_); }

 private:
  float weight_ = 1;
  Ref<GameObject> target_;
};

}  // namespace plat
