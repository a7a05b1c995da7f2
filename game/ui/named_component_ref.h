#pragma once
// A reference to a component of a game type that lives in a module built on top of this one
// (the rifle, the view controller), so this library cannot name its C++ type. It accepts only
// components whose content type name matches; the owning module casts it back.

#include <string>
#include <string_view>

#include "platform/scene/game_object.h"

namespace widgets {

class NamedComponentRef {
 public:
  explicit NamedComponentRef(std::string_view typeName) : typeName_(typeName) {}

  std::string_view typeName() const { return typeName_; }
  plat::Component* get() const { return ref_.get(); }
  explicit operator bool() const { return bool(ref_); }
  // False (and nothing changes) for a component of another type; nullptr clears.
  bool set(plat::Component* c) {
    if (c && c->typeName() != typeName_) return false;
    ref_ = plat::Ref<plat::Component>(c);
    return true;
  }
  // The module that owns the type reads it back typed: ref.as<gunScript>().
  template <class T>
  T* as() const {
    return dynamic_cast<T*>(ref_.get());
  }

  // The field form for visitFields: v.visit("clGun", clGun.field()).
  plat::FieldRef field() {
    plat::ComponentRefField f;
    f.typeName = typeName_;
    f.get = [this] { return ref_.get(); };
    f.set = [this](plat::Component* c) { return set(c); };
    std::string_view name = typeName_;
    f.findOn = [name](plat::GameObject& o) -> plat::Component* {
      for (auto& c : o.components())
        if (c->alive() && c->typeName() == name) return c.get();
      return nullptr;
    };
    return f;
  }

 private:
  std::string_view typeName_;  // a literal: outlives every reference
  plat::Ref<plat::Component> ref_;
};

}  // namespace widgets
