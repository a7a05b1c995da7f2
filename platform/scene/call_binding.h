#pragma once
// A method call bound in content, such as a button's click calling "PlayMission" on a component:
//   {"call": "PlayMission", "comp": "MainGameRuner", "obj": {"obj": "#hub"}}
// Components expose such methods by overriding Component::invoke. The component name "GameObject"
// addresses the object itself: "setActive" with "true" or "false".

#include <string>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace plat {

struct CallBinding {
  Ref<GameObject> object;
  std::string component;  // type name
  std::string method;
  std::string argument;  // optional text argument

  void visitFields(FieldVisitor& v) { v("obj", object)("comp", component)("call", method)("arg", argument); }

  // Calls the method; false (and an error in the log) when the target or the method is missing.
  bool invoke() const {
    GameObject* o = object.get();
    if (!o) {
      Log::error("call " + method + ": its object is gone");
      return false;
    }
    if (component == "GameObject") {
      if (method == "setActive" && (argument == "true" || argument == "false")) {
        o->setActive(argument == "true");
        return true;
      }
      Log::error("call " + method + ": objects know only setActive true|false");
      return false;
    }
    for (auto& c : o->components())
      if (c->alive() && c->typeName() == component) {
        if (c->invoke(method, argument)) return true;
        Log::error("call " + method + ": " + component + " on \"" + o->name() + "\" has no such method");
        return false;
      }
    Log::error("call " + method + ": no " + component + " on \"" + o->name() + "\"");
    return false;
  }
};

}  // namespace plat
