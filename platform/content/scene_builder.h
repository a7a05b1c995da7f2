#pragma once
// Scenes and templates for fixtures, written in code and built by the same machinery as content
// files (the same nodes, components by content name, fields and references):
//   SceneBuilder b("Test");
//   auto& canvas = b.object("Canvas");
//   canvas.child("PlayButton").id("play").component<Button>({{"onClick", Json::array({
//       {{"call", "Play"}, {"comp", "Hub"}, {"obj", SceneBuilder::ref("#hub")}}})}});
//   b.object("Hub").id("hub").component("Hub", {{"button", SceneBuilder::ref("Button", "#play")}});
//   Scene& scene = b.build(world);
// Errors are ContentErrors, as for files.

#include <deque>
#include <string>

#include "platform/content/json_file.h"
#include "platform/core/math.h"
#include "platform/scene/registry.h"

namespace plat {

class GameObject;
class Scene;
class World;

class SceneBuilder {
 public:
  class Node {
   public:
    Node& id(std::string id);
    Node& tag(std::string tag);
    Node& layer(int layer);
    Node& active(bool active);
    Node& position(Vec3 p);
    Node& rotation(Vec3 eulerDegrees);
    Node& scale(Vec3 s);
    // A component by content name; `fields` as in a content file.
    Node& component(std::string type, Json fields = Json::object());
    // A component by type; registers C under its kTypeName if the registry does not know it yet.
    template <class C>
    Node& component(Json fields = Json::object()) {
      if (!ComponentRegistry::global().has(C::kTypeName)) ComponentRegistry::global().add<C>();
      return component(std::string(C::kTypeName), std::move(fields));
    }
    // A child node; returns it.
    Node& child(std::string name);
    // A child placing template `templateName`; returns it.
    Node& instance(std::string templateName, std::string name = {});
    // On an instance: changes to the child at `childPath` ("" for the instance itself), as in
    // a content file's "overrides".
    Node& override(const std::string& childPath, Json spec);

    Json toJson() const;

   private:
    friend class SceneBuilder;
    Json props_ = Json::object();
    std::deque<Node> children_;
  };

  explicit SceneBuilder(std::string name) : name_(std::move(name)) {}

  // A root node; returns it.
  Node& object(std::string name);
  Node& instance(std::string templateName, std::string name = {});

  // The scene file this builder stands for.
  Json toJson() const;
  // A new scene, built and then activated (awake and onEnable run).
  Scene& build(World& world) const;
  // The objects added at the end of an existing scene's roots.
  void buildInto(World& world, Scene& scene) const;
  // The world builds the scene when World::loadSceneAdditive(name) comes to it.
  void registerWith(World& world) const;
  // The single root object as a template (outside every scene, no hooks).
  GameObject& buildTemplate(World& world) const;

  // Reference values: {"obj": path} and {"comp": type, "obj": path}.
  static Json ref(std::string path);
  static Json ref(std::string componentType, std::string path);

 private:
  std::string name_;
  std::deque<Node> roots_;
};

}  // namespace plat
