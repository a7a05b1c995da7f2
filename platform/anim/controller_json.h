#pragma once
// Reads animator controllers from content files (`animators/<Name>.anim.json`):
//
//   {"format": "animator/1", "name": "CableCar",
//    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1}],
//    "clips": [{"name": "Up", "length": 12, "loop": false,
//               "tracks": [{"path": "Cabin", "position": [{"time": 0, "value": [0, 0, 0]}],
//                           "rotation": [{"time": 0, "euler": [0, 90, 0]}]}]}],
//    "states": [{"name": "Idle", "clip": "Idle", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Up", "conditions": [{"parameter": "Go", "mode": "if"}],
//                     "exitTime": 0.9, "duration": 0.25}],
//    "defaultState": "Idle"}
//
// Parameter types: bool, float, int, trigger. Condition modes: if, ifNot, greater, less, equals,
// notEqual. Unknown fields, wrong types and broken references are errors naming the file and the
// place in it.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/controller.h"

namespace plat {

class AnimatorLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `source` names the document in error messages.
std::unique_ptr<AnimatorController> animatorFromJson(const nlohmann::json& doc, const std::string& source);
std::unique_ptr<AnimatorController> loadAnimatorFile(const std::filesystem::path& file);

}  // namespace plat
