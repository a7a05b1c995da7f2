/*
 * Looks up an animator controller's clips, states and parameters by exact name, and checks that
 * its parts fit together. Each lookup scans its list from the front, so the first entry wins where
 * a name repeats. problems() builds on these lookups and collects a message for each mismatch it
 * meets, without changing the controller.
 */
#include "platform/anim/controller.h"

namespace plat {

// The pointer leads into `clips`, so adding to that vector can leave it dangling.
const AnimClip* AnimatorController::findClip(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

int AnimatorController::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

const AnimParameter* AnimatorController::findParameter(std::string_view name) const {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

float AnimatorController::clipLength(std::string_view name) const {
  const AnimClip* c = findClip(name);
  return c ? c->length : 0;
}

// A default name that matches no state also gives -1, so -1 alone does not mean that there are no
// states.
int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  return stateIndex(defaultState);
}

std::vector<std::string> AnimatorController::problems() const {
  std::vector<std::string> out;
  if (!defaultState.empty() && stateIndex(defaultState) < 0)
    out.push_back("default state \"" + defaultState + "\" does not exist");
  for (auto& s : states)
    if (!s.clip.empty() && !findClip(s.clip))
      out.push_back("state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"");
  for (auto& c : clips) {
    if (c.length < 0) out.push_back("clip \"" + c.name + "\" has a negative length");
    for (auto& t : c.tracks) {
      // Compares each key with the one before it. Equal times pass: 0, 2, 2 is accepted, while 0,
      // 2, 1 gives one message.
      for (std::size_t i = 1; i < t.position.size(); ++i)
        if (t.position[i].time < t.position[i - 1].time)
          out.push_back("clip \"" + c.name + "\" track \"" + t.path + "\": position keys out of order");
      for (std::size_t i = 1; i < t.rotation.size(); ++i)
        if (t.rotation[i].time < t.rotation[i - 1].time)
          out.push_back("clip \"" + c.name + "\" track \"" + t.path + "\": rotation keys out of order");
    }
  }
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    auto& t = transitions[i];
    std::string where = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
    // "*" is accepted as a source only; as a target it is looked up like any state name.
    if (t.from != AnimTransition::kAnyState && stateIndex(t.from) < 0)
      out.push_back(where + ": unknown source state");
    if (stateIndex(t.to) < 0) out.push_back(where + ": unknown target state");
    // Tests whether an exit time is present, not its value, so an exit time of 0 is enough.
    if (t.conditions.empty() && !t.exitTime)
      out.push_back(where + ": has neither conditions nor an exit time");
    for (auto& c : t.conditions) {
      const AnimParameter* p = findParameter(c.parameter);
      if (!p) {
        out.push_back(where + ": unknown parameter \"" + c.parameter + "\"");
        continue;
      }
      using M = AnimConditionMode;
      using T = AnimParamType;
      // Stays false for a pairing not listed below, such as Equals on a float.
      bool fits = false;
      switch (c.mode) {
        case M::If:
        case M::IfNot:
          fits = p->type == T::Bool || p->type == T::Trigger;
          break;
        case M::Greater:
        case M::Less:
          fits = p->type == T::Float || p->type == T::Int;
          break;
        case M::Equals:
        case M::NotEqual:
          fits = p->type == T::Int;
          break;
      }
      if (!fits) out.push_back(where + ": condition does not fit the type of \"" + c.parameter + "\"");
    }
  }
  return out;
}

}  // namespace plat
