#pragma once
// What a content file may name outside itself: templates, resource items and assets. The loaded
// Content answers these; a world without content offers its templates only.

#include <string_view>

#include "platform/scene/fields.h"

namespace plat {

class GameObject;
class World;

class ContentLookup {
 public:
  struct TemplateRoot {
    GameObject* root = nullptr;  // nullptr: no such template
    bool complete = true;        // false while the template is still being built (a cycle)
  };

  virtual ~ContentLookup() = default;
  // The root of template `name`, built on first use.
  virtual TemplateRoot findTemplate(std::string_view name) = 0;
  // The root of the resource item "Folder/Name", built on first use.
  virtual TemplateRoot findResourceTemplate(std::string_view path) = 0;
  // kind: "texture", "sprite", "audio", "material" or "res" (a record that is an asset);
  // nullptr when unknown.
  virtual const Asset* findAsset(std::string_view kind, std::string_view name) = 0;
};

// The world's own templates; no resources and no assets.
class WorldTemplates final : public ContentLookup {
 public:
  explicit WorldTemplates(World& world) : world_(world) {}
  TemplateRoot findTemplate(std::string_view name) override;
  TemplateRoot findResourceTemplate(std::string_view) override { return {}; }
  const Asset* findAsset(std::string_view, std::string_view) override { return nullptr; }

 private:
  World& world_;
};

}  // namespace plat
