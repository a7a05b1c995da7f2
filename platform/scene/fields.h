#pragma once
// One declaration of a component's (or record's) fields serves content loading, template copying
// (references into the copied tree are remapped), the headless driver's get/set and inspectors:
//
//   void visitFields(FieldVisitor& v) override { v("speed", speed)("target", target); }

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace plat {

class GameObject;
class Component;
class FieldVisitor;

// Named, shared data loaded from content: textures, audio clips, materials and the like.
class Asset : public Tracked {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  virtual std::string_view kind() const = 0;

 private:
  std::string name_;
};

struct ObjectRefField {
  Ref<GameObject>* ref;
};
struct ComponentRefField {
  std::string_view typeName;
  std::function<Component*()> get;
  std::function<bool(Component*)> set;            // false when the component has another type
  std::function<Component*(GameObject&)> findOn;  // the first component of the field's type
};
struct AssetField {
  std::function<const Asset*()> get;
  std::function<bool(const Asset*)> set;  // false when the asset has another type
};
struct EnumField {
  std::function<int()> get;
  std::function<void(int)> set;
  std::span<const std::string_view> names;  // value i is named names[i]; may be empty
};
struct ListField {
  std::function<std::size_t()> size;
  std::function<void(std::size_t)> resize;
  std::function<void(std::size_t index, FieldVisitor&)> element;  // visits element `index` as "[index]"
};
struct RecordField {
  std::function<void(FieldVisitor&)> visit;
};

using FieldRef =
    std::variant<bool*, int*, float*, double*, std::string*, Vec2*, Vec3*, Quat*, Color*, Rect*,
                 ObjectRefField, ComponentRefField, AssetField, EnumField, ListField, RecordField>;

// Enums opt into names for content files with a free function found by lookup:
//   std::span<const std::string_view> enumNames(MyEnum);
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { enumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) {
  t.visitFields(v);
};

template <class T>
FieldRef makeFieldRef(T& value);

// The first live component on an object that `matches` accepts (defined with GameObject).
Component* findComponentMatching(GameObject& object, bool (*matches)(Component*));

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void visit(std::string_view name, FieldRef field) = 0;

  template <class T>
  FieldVisitor& operator()(std::string_view name, T& value) {
    visit(name, makeFieldRef(value));
    return *this;
  }
};

template <class T>
FieldRef makeFieldRef(T& value) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, float> ||
                std::is_same_v<U, double> || std::is_same_v<U, std::string> || std::is_same_v<U, Vec2> ||
                std::is_same_v<U, Vec3> || std::is_same_v<U, Quat> || std::is_same_v<U, Color> ||
                std::is_same_v<U, Rect>) {
    return &value;
  } else if constexpr (std::is_same_v<U, Ref<GameObject>>) {
    return ObjectRefField{&value};
  } else if constexpr (std::is_enum_v<U>) {
    EnumField f;
    f.get = [&value] { return int(value); };
    f.set = [&value](int v) { value = U(v); };
    if constexpr (NamedEnum<U>) f.names = enumNames(U{});
    return f;
  } else if constexpr (
      requires { typename U::element_type; } && !requires { value.size(); }) {
    // Ref<C> to a component type C.
    using C = typename U::element_type;
    ComponentRefField f;
    f.typeName = typeid(C).name();
    f.get = [&value]() -> Component* { return value.get(); };
    f.set = [&value](Component* c) {
      if (!c) {
        value = U();
        return true;
      }
      auto* typed = dynamic_cast<C*>(c);
      if (!typed) return false;
      value = U(typed);
      return true;
    };
    f.findOn = [](GameObject& o) -> Component* {
      return findComponentMatching(o, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; });
    };
    return f;
  } else if constexpr (std::is_pointer_v<U>) {
    // const A* to an asset type A.
    using A = std::remove_cv_t<std::remove_pointer_t<U>>;
    static_assert(std::is_base_of_v<Asset, A>, "pointer fields must point at assets");
    AssetField f;
    f.get = [&value]() -> const Asset* { return value; };
    f.set = [&value](const Asset* a) {
      if (!a) {
        value = nullptr;
        return true;
      }
      auto* typed = dynamic_cast<const A*>(a);
      if (!typed) return false;
      value = typed;
      return true;
    };
    return f;
  } else if constexpr (requires {
                         value.resize(std::size_t{});
                         value[0];
                       }) {
    ListField f;
    f.size = [&value] { return value.size(); };
    f.resize = [&value](std::size_t n) { value.resize(n); };
    f.element = [&value](std::size_t i, FieldVisitor& v) {
      std::string name = "[" + std::to_string(i) + "]";
      if constexpr (std::is_same_v<typename U::value_type, bool>) {
        bool b = value[i];
        v.visit(name, &b);
        value[i] = b;
      } else {
        v.visit(name, makeFieldRef(value[i]));
      }
    };
    return f;
  } else {
    static_assert(Record<U>, "unsupported field type");
    return RecordField{[&value](FieldVisitor& v) { value.visitFields(v); }};
  }
}

}  // namespace plat
