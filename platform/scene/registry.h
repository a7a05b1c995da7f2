#pragma once
// Component types by the names content files use. Each module registers its types explicitly in
// one function (for example registerPhysicsComponents), which the program calls at start-up.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // The registry content loading uses.
  static ComponentRegistry& global();

  template <class T>
  void add() {
    add(std::string(T::kTypeName), [] { return std::unique_ptr<Component>(new T()); });
  }
  void add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }
  bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  // nullptr for an unknown name.
  std::unique_ptr<Component> create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

inline ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace plat
