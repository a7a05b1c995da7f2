/*
 * Runs an animator controller: parameters set by other code decide the transitions between states,
 * and the current state's clip is sampled onto the transforms. bindIfNeeded flattens the
 * controller into index-based caches and restarts at the default state; lookups and playback call
 * it first, so a controller can be set at any time. Once per frame advance moves the time, tries
 * the current state's candidates, fires at most one and writes the pose. It relies on
 * valuesVersion_ to tell whether parameters changed since the last evaluation.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace plat {

namespace {

const char* paramTypeName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Bool:
      return "bool";
    case AnimParamType::Float:
      return "float";
    case AnimParamType::Int:
      return "int";
    case AnimParamType::Trigger:
      return "trigger";
  }
  return "?";
}

// A critically damped spring toward `target` (the smoothing of Game Programming Gems 4, 1.10).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // A frame without time leaves both the value and its velocity as they are.
  if (dt <= 0) return current;
  // The floor keeps omega finite when the damp time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x). From 0 at rest toward 1 with smoothTime 1 and dt 0.5: omega is 2, x is
  // 1, e is about 0.368, the value becomes about 0.26 and the velocity about 0.74.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// The value of a key track at time t: held before the first and after the last key, between two
// keys interpolated by `blend` (linear for positions, spherical for rotations).
template <class Key, class Blend>
auto sampleTrack(const std::vector<Key>& keys, float t, Blend blend) {
  // The track must hold at least one key, which applyTracks checks, and its keys must be in time
  // order for the binary search below.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The two returns above rule out both ends, so the key before
  // it exists. With keys at 0, 1 and 3 and t = 1.5, a is the key at 1, b the key at 3, and the
  // blend factor is 0.25.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  float span = b.time - a.time;
  return span > 0 ? blend(a.value, b.value, (t - a.time) / span) : b.value;
}

Vec3 samplePosition(const std::vector<PositionKey>& keys, float t) {
  return sampleTrack(keys, t, [](Vec3 a, Vec3 b, float f) { return Vec3::lerp(a, b, f); });
}

Quat sampleRotation(const std::vector<RotationKey>& keys, float t) {
  return sampleTrack(keys, t, [](Quat a, Quat b, float f) { return Quat::slerp(a, b, f); });
}

}  // namespace

// 32-bit FNV-1a over the bytes of the name, so case matters. Parameters are matched by this hash
// alone.
Animator::Param Animator::hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Without a world the animator binds but does not register, so AnimSystem will not advance it.
void Animator::awake() {
  bindIfNeeded();
  if (World* w = object().world()) AnimSystem::of(*w).add(*this);
}

void Animator::setController(const AnimatorController* controller) {
  controller_ = controller;
  // Forgetting the binding makes even the same controller bind again, which resets its parameters
  // and restarts it at the default state.
  bound_ = nullptr;
  bindIfNeeded();
}

void Animator::bindIfNeeded() const {
  // The second test covers a cleared controller: both pointers are null then, and values still
  // held force one more pass to drop them.
  if (bound_ == controller_ && (controller_ || values_.empty())) return;
  // Set before the rest, because find() below calls bindIfNeeded again and must return at once
  // instead of recursing.
  bound_ = controller_;
  values_.clear();
  valueHashes_.clear();
  // Chosen not to match valuesVersion_, so the next advance tries all candidates and not just the
  // timed ones.
  evaluatedValues_ = ~std::uint64_t(0);
  clipInfos_.clear();
  warned_.clear();
  state_ = -1;
  time_ = 0;
  if (!controller_) return;
  for (auto& p : controller_->parameters) {
    Value v{hash(p.name), p.type, p.name};
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    valueHashes_.push_back(v.hash);
    values_.push_back(std::move(v));
  }
  for (auto& c : controller_->clips) clipInfos_.push_back({c.name, c.length});
  conditionValues_.clear();
  for (auto& t : controller_->transitions) {
    std::vector<int>& valueOf = conditionValues_.emplace_back();
    for (auto& c : t.conditions) {
      const Value* v = find(hash(c.parameter));
      // An index into values_, or -1 for a parameter the controller lacks; conditionsHold then
      // rejects the transition.
      valueOf.push_back(v ? int(v - values_.data()) : -1);
    }
  }
  stateClips_.clear();
  for (auto& st : controller_->states) stateClips_.push_back(controller_->findClip(st.clip));
  // Each state's candidates in the order they are tried: from any state (not to itself), then its own.
  stateTransitions_.assign(controller_->states.size(), {});
  for (std::size_t st = 0; st < controller_->states.size(); ++st) {
    const std::string& name = controller_->states[st].name;
    StateTransitions& list = stateTransitions_[st];
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t k = 0; k < controller_->transitions.size(); ++k) {
        const AnimTransition& t = controller_->transitions[k];
        bool any = t.from == AnimTransition::kAnyState;
        // Pass 0 keeps the any-state transitions that lead elsewhere, pass 1 those that start from
        // this very state.
        if (pass == 0 ? !any || t.to == name : any || t.from != name) continue;
        list.all.push_back(k);
        // Timed transitions are also listed apart, because the passing of time alone can enable
        // them and they need a test each frame.
        if (t.exitTime) list.timed.push_back(k);
      }
  }

  state_ = controller_->defaultStateIndex();
}

const Animator::Value* Animator::find(Param p) const {
  bindIfNeeded();
  for (std::size_t i = 0; i < valueHashes_.size(); ++i)
    if (valueHashes_[i] == p) return &values_[i];
  return nullptr;
}

// Lookup for the setters. An unknown parameter or a wrong type yields null, so the set is dropped,
// and is logged once per hash until the next binding rather than every frame.
Animator::Value* Animator::find(Param p, AnimParamType type, const char* use) {
  auto* v = const_cast<Value*>(static_cast<const Animator*>(this)->find(p));
  if (v && v->type == type) return v;
  if (std::find(warned_.begin(), warned_.end(), p) == warned_.end()) {
    warned_.push_back(p);
    std::string what =
        v ? "parameter \"" + v->name + "\" is a " + paramTypeName(v->type) + ", not a " + paramTypeName(type)
          : "no parameter with hash " + std::to_string(p);
    Log::error("animator on \"" + object().name() + "\": " + use + ": " + what);
  }
  return nullptr;
}

void Animator::setBool(Param p, bool b) {
  if (auto* v = find(p, AnimParamType::Bool, "setBool")) change(v->b, b);
}
void Animator::setInteger(Param p, int i) {
  if (auto* v = find(p, AnimParamType::Int, "setInteger")) change(v->i, i);
}
void Animator::setFloat(Param p, float f) {
  if (auto* v = find(p, AnimParamType::Float, "setFloat")) {
    change(v->f, f);
    // A direct set ends any smoothing, so a later damped set starts from rest.
    v->velocity = 0;
  }
}
// Takes one smoothing step per call, so it has to be repeated each frame to reach the value; the
// velocity is kept with the parameter between calls.
void Animator::setFloat(Param p, float value, float dampTime, float dt) {
  if (auto* v = find(p, AnimParamType::Float, "setFloat"))
    change(v->f, smoothDamp(v->f, value, v->velocity, dampTime, dt));
}
// The trigger stays raised across frames until a transition conditioned on it fires, resetTrigger
// lowers it, or a new binding restores the default.
void Animator::setTrigger(Param p) {
  if (auto* v = find(p, AnimParamType::Trigger, "setTrigger")) change(v->b, true);
}
void Animator::resetTrigger(Param p) {
  if (auto* v = find(p, AnimParamType::Trigger, "resetTrigger")) change(v->b, false);
}

// The getters log nothing: an unknown parameter or one of another type reads as false or 0.
// Triggers can be read as bools.
bool Animator::getBool(Param p) const {
  auto* v = find(p);
  return v && (v->type == AnimParamType::Bool || v->type == AnimParamType::Trigger) && v->b;
}
int Animator::getInteger(Param p) const {
  auto* v = find(p);
  return v && v->type == AnimParamType::Int ? v->i : 0;
}
float Animator::getFloat(Param p) const {
  auto* v = find(p);
  return v && v->type == AnimParamType::Float ? v->f : 0;
}
bool Animator::hasParameter(std::string_view name) const { return find(hash(name)) != nullptr; }

std::span<const Animator::ClipInfo> Animator::clips() const {
  bindIfNeeded();
  return clipInfos_;
}

float Animator::clipLength(std::string_view name) const {
  for (auto& c : clips())
    if (c.name == name) return c.length;
  return 0;
}

std::string_view Animator::currentState() const {
  bindIfNeeded();
  if (!controller_ || state_ < 0) return {};
  return controller_->states[std::size_t(state_)].name;
}

float Animator::currentStateLength() const {
  bindIfNeeded();
  if (!controller_ || state_ < 0) return 0;
  return controller_->clipLength(controller_->states[std::size_t(state_)].clip);
}

// Not wrapped for loops: 5 seconds into a 2-second clip gives 2.5. A state without clip length
// gives 0.
float Animator::normalizedTime() const {
  float len = currentStateLength();
  return len > 0 ? time_ / len : 0;
}

void Animator::enterState(int index, float time) {
  // Counts moves to a different state only, so restarting the current one does not show up here.
  if (index != state_) ++stateChanges_;
  state_ = index;
  time_ = time;
}

void Animator::play(std::string_view name) {
  bindIfNeeded();
  if (!controller_) return;
  int index = controller_->stateIndex(name);
  if (index < 0) {
    Log::error("animator on \"" + object().name() + "\": no state \"" + std::string(name) + "\"");
    return;
  }
  // Playing the current state lets it run on; playFromStart is the call that rewinds it.
  if (index != state_) enterState(index, 0);
}

void Animator::playFromStart(std::string_view name) {
  bindIfNeeded();
  if (!controller_) return;
  int index = controller_->stateIndex(name);
  if (index < 0) {
    Log::error("animator on \"" + object().name() + "\": no state \"" + std::string(name) + "\"");
    return;
  }
  enterState(index, 0);
}

// All conditions must hold, so a transition with none passes. valueOf runs parallel to
// t.conditions.
bool Animator::conditionsHold(std::size_t transition) const {
  const AnimTransition& t = controller_->transitions[transition];
  const std::vector<int>& valueOf = conditionValues_[transition];
  for (std::size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimCondition& c = t.conditions[k];
    if (valueOf[k] < 0) return false;
    const Value* v = &values_[std::size_t(valueOf[k])];
    bool isNumber = v->type == AnimParamType::Float || v->type == AnimParamType::Int;
    float number = v->type == AnimParamType::Float ? v->f : float(v->i);
    bool ok = false;
    switch (c.mode) {
      case AnimConditionMode::If:
        ok = !isNumber && v->b;
        break;
      case AnimConditionMode::IfNot:
        ok = !isNumber && !v->b;
        break;
      case AnimConditionMode::Greater:
        ok = isNumber && number > c.threshold;
        break;
      case AnimConditionMode::Less:
        ok = isNumber && number < c.threshold;
        break;
      case AnimConditionMode::Equals:
        // The threshold is cut to a whole number, so 2.7 compares as 2. Float parameters satisfy
        // neither Equals nor NotEqual.
        ok = v->type == AnimParamType::Int && v->i == int(c.threshold);
        break;
      case AnimConditionMode::NotEqual:
        ok = v->type == AnimParamType::Int && v->i != int(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::advance(float dt) {
  bindIfNeeded();
  if (!controller_ || state_ < 0) return;
  const AnimState& state = controller_->states[std::size_t(state_)];
  const AnimClip* clip = stateClips_[std::size_t(state_)];
  float rate = speed_ * state.speed;
  float len = clip ? clip->length : 0;
  bool loop = clip && clip->loop && len > 0;
  float prevTime = time_;
  time_ += dt * rate;
  float prevN = len > 0 ? prevTime / len : 0;
  // A state without clip length counts as finished, so exit times up to 1 are met at once.
  float nowN = len > 0 ? time_ / len : 1;

  // Transitions from any state first, then the current state's, in content order.
  const AnimTransition* fired = nullptr;
  float overflowN = 0;  // normalized time run past the exit point this frame
  // Without an exit time a transition depends only on the parameters and the state: those that
  // did not fire last frame stay unfired while neither changed.
  bool sameAsLastFrame = evaluatedValues_ == valuesVersion_ && evaluatedState_ == state_;
  const StateTransitions& from = stateTransitions_[std::size_t(state_)];
  for (std::size_t k : sameAsLastFrame ? from.timed : from.all) {
    const AnimTransition& t = controller_->transitions[k];
    if (t.exitTime) {
      float e = *t.exitTime;
      if (nowN < e) continue;
      if (loop) {
        // The latest pass of the exit point. With e = 0.75 and nowN = 2.8 it is 2.75: a prevN of
        // 2.7 crossed it this frame with 0.05 left over, while 2.76 had already passed it.
        float crossing = e + std::floor(nowN - e);
        if (prevN >= crossing) continue;  // the exit point was not passed in this frame
        overflowN = nowN - crossing;
      } else {
        // Without a loop the transition stays eligible after its exit point, so a condition met
        // later can still fire it; nothing is carried over then.
        overflowN = prevN < e ? nowN - e : 0;
      }
    }
    if (!conditionsHold(k)) continue;
    fired = &t;
    break;
  }

  // Recorded before firing, so a move to another state counts as a change and the next frame tries
  // all its candidates.
  evaluatedValues_ = valuesVersion_;
  evaluatedState_ = state_;
  if (fired) {
    // The outgoing state's pose where it ended, so machinery lands on its last key even when the
    // next state does not move it.
    applyTracks(state_, time_);
    // Firing consumes the triggers named in its own conditions; other raised triggers wait for a
    // later transition.
    for (auto& c : fired->conditions)
      for (auto& v : values_)
        if (v.type == AnimParamType::Trigger && v.name == c.parameter) change(v.b, false);
    int target = controller_->stateIndex(fired->to);
    float carried = 0;
    // overflowN may be left from a timed candidate whose conditions failed, so it counts only when
    // the fired transition has an exit time of its own.
    if (fired->exitTime && rate > 0 && len > 0) {
      // Turns the overrun back into frame time, then into the new state's time. An overrun of 0.05
      // in a 2-second clip at rate 1 is 0.1 seconds; a target of speed 2 with speed_ 1 starts at
      // 0.2.
      float overflowDt = overflowN * len / rate;
      carried = overflowDt * speed_ * controller_->states[std::size_t(target)].speed;
    }
    // A target that plays backwards would give a negative carry; it starts at 0 instead.
    enterState(target, std::max(0.f, carried));
  }
  applyTracks(state_, time_);
}

void Animator::applyTracks(int stateIndex, float t) {
  const AnimClip* clip = stateClips_[std::size_t(stateIndex)];
  if (!clip || clip->tracks.empty()) return;
  // time_ keeps growing in a loop, so it is wrapped here: 5 seconds in a 2-second clip samples at
  // 1. Other clips hold their end pose.
  if (clip->loop && clip->length > 0)
    t = std::fmod(t, clip->length);
  else
    t = mathf::clamp(t, 0.f, clip->length);
  for (auto& track : clip->tracks) {
    // An empty path means the animator's own transform. A path that finds nothing skips that track
    // and the rest still apply.
    Transform* target = track.path.empty() ? &transform() : transform().find(track.path);
    if (!target) continue;
    // A channel without keys is left alone, keeping whatever the transform already has; sampling
    // it would read a key that does not exist.
    if (!track.position.empty()) target->setLocalPosition(samplePosition(track.position, t));
    if (!track.rotation.empty()) target->setLocalRotation(sampleRotation(track.rotation, t));
  }
}

}  // namespace plat
