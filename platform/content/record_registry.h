#pragma once
// Plain data records loaded from content ("ShopItems/", "DayliBonus/"): game types with a content
// name and their fields, registered explicitly at start-up like components:
//   struct ShopItem {
//     static constexpr std::string_view kTypeName = "ShopItem";
//     int price = 0;
//     void visitFields(FieldVisitor& v) { v("price", price); }
//   };
//   registerRecordType<ShopItem>();
// A record type that derives from Asset (made from its name) can also be referenced from fields
// with {"res": "Folder/Name"}.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/scene/fields.h"

namespace plat {

class RecordRegistry {
 public:
  struct Instance {
    std::shared_ptr<void> object;
    std::type_index type = typeid(void);
    std::function<void(FieldVisitor&)> visit;
    const Asset* asset = nullptr;  // the record itself when its type is an asset
  };
  using Factory = std::function<Instance(const std::string& itemName)>;

  static RecordRegistry& global();

  template <class T>
  void add() {
    add(std::string(T::kTypeName), [](const std::string& itemName) {
      Instance out;
      std::shared_ptr<T> record;
      if constexpr (std::is_base_of_v<Asset, T> && std::is_constructible_v<T, std::string>)
        record = std::make_shared<T>(itemName);
      else
        record = std::make_shared<T>();
      if constexpr (std::is_base_of_v<Asset, T>) out.asset = record.get();
      out.type = typeid(T);
      T* raw = record.get();
      out.visit = [raw](FieldVisitor& v) { raw->visitFields(v); };
      out.object = std::move(record);
      return out;
    });
  }
  void add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }
  bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  // An empty instance (object == nullptr) for an unknown name.
  Instance create(std::string_view name, const std::string& itemName) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? Instance{} : it->second(itemName);
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

inline RecordRegistry& RecordRegistry::global() {
  static RecordRegistry registry;
  return registry;
}

template <class T>
void registerRecordType() {
  RecordRegistry::global().add<T>();
}

}  // namespace plat
