#pragma once
// Builds object trees from content nodes, in the passes every content file goes through:
//   1. create: objects in document order with their name, tag, layer, activity and pose, and
//      their components default-constructed; template instances copied;
//   2. resolve: every field set, references resolved (a reference may name an object that comes
//      later in the file);
//   3. activate: done by the caller, which places the roots in a scene (the world runs awake and
//      onEnable) or keeps them as templates.
// The trees are built outside every scene, so no hook runs while they are incomplete.
//
// A node:
//   {"name": "PlayButton", "id": "play", "tag": "Untagged", "layer": 5, "active": true,
//    "transform": {"pos": [0, 1, 0], "rot": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "Button", "enabled": true, ...fields}],
//    "children": [nodes]}
// A component's fields sit next to "type"; fields whose names clash with "type", "enabled" or
// "fields" go in a nested "fields" object.
// An instance node places a copy of a template and may change it by child path:
//   {"instance": "Window", "name": "EndWindow", "id": "end", "transform": {...},
//    "overrides": {"Title": {"active": false, "components": {"Text": {"text": "Well done"}}},
//                  "": {"tag": "Popup"}},
//    "components": [extra components], "children": [extra children]}

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/field_reader.h"
#include "platform/content/json_file.h"

namespace plat {

class Scene;

class NodeBuilder final : public ObjectPaths {
 public:
  NodeBuilder(World& world, ContentLookup& lookup, std::string file);
  ~NodeBuilder() override;
  NodeBuilder(const NodeBuilder&) = delete;
  NodeBuilder& operator=(const NodeBuilder&) = delete;

  // Pass 1. `where` names the node's place in the file for errors about the node itself
  // ("objects[2]"). createRoot makes a new template root; fillRoot builds into an existing empty
  // one (a template made beforehand so that other files can name it).
  GameObject& createRoot(const Json& node, const std::string& where);
  void fillRoot(const Json& node, GameObject& root, const std::string& where);
  // Pass 2.
  void resolve();
  // The roots made or filled, in document order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Destroys the roots made by createRoot (after an error).
  void discard();

  // "#id", "#id/Child/Path" or "Root/Child/Path".
  GameObject* findObject(std::string_view path, std::string& error) const override;

 private:
  struct PendingFields {
    Component* component;
    Json fields;
    std::string nodePath;
    std::string label;
  };

  GameObject& createNode(const Json& node, GameObject* parent, GameObject* existing,
                         const std::string& parentPath, const std::string& where);
  GameObject& createInstance(const Json& node, GameObject* parent, const std::string& parentPath,
                             const std::string& where);
  void setCommon(const Json& node, GameObject& object, const FieldContext& ctx);
  void addComponents(const Json& list, GameObject& object, const FieldContext& ctx);
  void applyOverrides(const Json& overrides, GameObject& instance, const std::string& templateName,
                      const FieldContext& ctx);
  FieldContext context(std::string nodePath) const;
  GameObject& holder();

  World& world_;
  ContentLookup& lookup_;
  std::string file_;
  std::vector<GameObject*> roots_;
  std::vector<Ref<GameObject>> made_;
  std::map<std::string, Ref<GameObject>, std::less<>> ids_;
  std::vector<PendingFields> pending_;
  Ref<GameObject> holder_;
};

// Moves built roots into `scene` at the end of its roots; if the scene is already active, the
// world activates them (awake, onEnable).
void placeInScene(World& world, const std::vector<GameObject*>& roots, Scene& scene);

}  // namespace plat
