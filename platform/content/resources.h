#pragma once
// Folder loads as game code calls them, on the current world's content:
//   auto images = Resources::loadAll<Texture>("MissionImages/");
//   auto hands = Resources::loadAllTemplatesWith<HandsInfo>("Hands/");
//   auto items = Resources::loadAll<ShopItem>("ShopItems/");
// Items come sorted by file name; every call returns the same shared objects.

#include <string_view>
#include <vector>

#include "platform/content/content.h"

namespace plat::Resources {

// T: GameObject (resource templates), Texture, AudioClip or a registered record type.
template <class T>
std::vector<T*> loadAll(std::string_view folder) {
  return Content::current().loadAll<T>(folder);
}

template <class C>
std::vector<C*> loadAllTemplatesWith(std::string_view folder) {
  return Content::current().loadAllTemplatesWith<C>(folder);
}

// A resource template by "Folder/Name"; nullptr when there is none.
inline GameObject* load(std::string_view path) { return Content::current().findResource(path); }

}  // namespace plat::Resources
