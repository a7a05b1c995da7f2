#pragma once
// An animator controller: the content description an Animator runs. One layer of states, each
// playing a clip; parameters by name; transitions between states with conditions on parameters
// and an optional exit time. Clips have a length and, for moving machinery, simple transform
// tracks (position and rotation keys on the animated object or a child found by path).
//
// Content files are `animators/<Name>.anim.json` (see controller_json.h). A transition whose
// `from` is "*" may start from any state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/fields.h"

namespace plat {

enum class AnimParamType { Bool, Float, Int, Trigger };

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEqual ints.
enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
  std::string parameter;
  AnimConditionMode mode = AnimConditionMode::If;
  float threshold = 0;
};

struct PositionKey {
  float time = 0;
  Vec3 value;
};
struct RotationKey {
  float time = 0;
  Quat value;
};

// Local position and rotation keys for the object at `path` below the animator ("" is the
// animator's own object). Keys are in time order; values between keys are interpolated
// linearly (rotations along the shorter arc) and held before the first and after the last.
struct TransformTrack {
  std::string path;
  std::vector<PositionKey> position;
  std::vector<RotationKey> rotation;
};

struct AnimClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<TransformTrack> tracks;
};

struct AnimState {
  std::string name;
  std::string clip;  // may be empty: a state that only waits
  float speed = 1;
};

struct AnimTransition {
  static constexpr std::string_view kAnyState = "*";
  std::string from;
  std::string to;
  std::vector<AnimCondition> conditions;  // all must hold
  std::optional<float> exitTime;          // normalized time of the source state
  float duration = 0;                     // cross-fade seconds, for the front end
};

class AnimatorController : public Asset {
 public:
  explicit AnimatorController(std::string name) : Asset(std::move(name)) {}
  std::string_view kind() const override { return "AnimatorController"; }

  std::vector<AnimParameter> parameters;
  std::vector<AnimClip> clips;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;  // empty: the first state

  const AnimClip* findClip(std::string_view name) const;
  int stateIndex(std::string_view name) const;  // -1 when missing
  const AnimParameter* findParameter(std::string_view name) const;
  // The first clip with that exact name; 0 when there is none.
  float clipLength(std::string_view name) const;
  int defaultStateIndex() const;  // -1 without states
  // What is wrong with the description (unknown states, clips or parameters, conditions that do not
  // fit the parameter's type, transitions that can never fire); empty when it is sound.
  std::vector<std::string> problems() const;
};

}  // namespace plat
