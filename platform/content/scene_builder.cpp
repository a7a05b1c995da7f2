/*
 * Gathers scene nodes as JSON through chained calls and has NodeBuilder turn them into objects, as
 * it does for content files. Each node keeps its own keys and its children apart until toJson
 * joins them recursively. Every building method goes through buildRoots, which leaves the roots
 * outside any scene; placeInScene then moves them, except for templates. Setters check nothing, so
 * bad types, fields or references surface as errors only when building.
 */
#include "platform/content/scene_builder.h"

#include "platform/content/content.h"
#include "platform/content/node_builder.h"
#include "platform/scene/world.h"

namespace plat {
namespace {
Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Builds scene-file root nodes as templates outside every scene; the caller places them.
std::vector<GameObject*> buildRoots(World& world, const Json& objects, const std::string& file) {
  // Serves as the lookup when the world has no Content. It is declared before the builder, which
  // takes a reference to the lookup, so it is destroyed after it.
  WorldTemplates own(world);
  Content* content = Content::of(world);
  ContentLookup& lookup = content ? static_cast<ContentLookup&>(*content) : own;
  NodeBuilder builder(world, lookup, file);
  try {
    for (std::size_t i = 0; i < objects.size(); ++i)
      builder.createRoot(objects[i], "objects[" + std::to_string(i) + "]");
    // Runs once all roots exist, so a field in objects[0] can refer to an id in objects[3].
    builder.resolve();
  } catch (...) {
    // Without this, roots made before the failing node would stay behind in the world with nobody
    // to place them.
    builder.discard();
    throw;
  }
  return builder.roots();
}

std::string codeFile(const std::string& name) { return "scene \"" + name + "\" (built in code)"; }
}  // namespace

SceneBuilder::Node& SceneBuilder::Node::id(std::string id) {
  props_["id"] = std::move(id);
  return *this;
}
SceneBuilder::Node& SceneBuilder::Node::tag(std::string tag) {
  props_["tag"] = std::move(tag);
  return *this;
}
SceneBuilder::Node& SceneBuilder::Node::layer(int layer) {
  props_["layer"] = layer;
  return *this;
}
SceneBuilder::Node& SceneBuilder::Node::active(bool active) {
  props_["active"] = active;
  return *this;
}
SceneBuilder::Node& SceneBuilder::Node::position(Vec3 p) {
  // The first access creates "transform", and each pose setter writes just its own key, so they
  // can be called in any order.
  props_["transform"]["pos"] = vec(p);
  return *this;
}
SceneBuilder::Node& SceneBuilder::Node::rotation(Vec3 eulerDegrees) {
  props_["transform"]["rot"] = vec(eulerDegrees);
  return *this;
}
SceneBuilder::Node& SceneBuilder::Node::scale(Vec3 s) {
  props_["transform"]["scale"] = vec(s);
  return *this;
}

SceneBuilder::Node& SceneBuilder::Node::component(std::string type, Json fields) {
  Json entry = Json::object();
  entry["type"] = std::move(type);
  // Fields go in "fields" so that any field name is allowed.
  if (!fields.is_null() && !(fields.is_object() && fields.empty())) entry["fields"] = std::move(fields);
  // Pushing onto the missing key makes it an array. Entries keep call order, and adding a type
  // twice gives two entries.
  props_["components"].push_back(std::move(entry));
  return *this;
}

SceneBuilder::Node& SceneBuilder::Node::child(std::string name) {
  // A deque keeps references to its elements valid while it grows at the end, so nodes returned
  // earlier stay usable after more children are added.
  Node& n = children_.emplace_back();
  n.props_["name"] = std::move(name);
  return n;
}

SceneBuilder::Node& SceneBuilder::Node::instance(std::string templateName, std::string name) {
  Node& n = children_.emplace_back();
  n.props_["instance"] = std::move(templateName);
  if (!name.empty()) n.props_["name"] = std::move(name);
  return n;
}

SceneBuilder::Node& SceneBuilder::Node::override(const std::string& childPath, Json spec) {
  // A second call for the same path replaces the earlier spec; the two are not merged.
  props_["overrides"][childPath] = std::move(spec);
  return *this;
}

Json SceneBuilder::Node::toJson() const {
  Json out = props_;
  if (!children_.empty()) {
    Json& children = out["children"] = Json::array();
    for (auto& c : children_) children.push_back(c.toJson());
  }
  return out;
}

SceneBuilder::Node& SceneBuilder::object(std::string name) {
  Node& n = roots_.emplace_back();
  n.props_["name"] = std::move(name);
  return n;
}

SceneBuilder::Node& SceneBuilder::instance(std::string templateName, std::string name) {
  Node& n = roots_.emplace_back();
  n.props_["instance"] = std::move(templateName);
  if (!name.empty()) n.props_["name"] = std::move(name);
  return n;
}

Json SceneBuilder::toJson() const {
  Json doc = Json::object();
  doc["format"] = "scene/1";
  doc["name"] = name_;
  doc["settings"] = Json::object();
  Json& objects = doc["objects"] = Json::array();
  for (auto& r : roots_) objects.push_back(r.toJson());
  return doc;
}

Scene& SceneBuilder::build(World& world) const {
  // The roots are built before the scene is created, so a content error leaves no empty scene in
  // the world.
  auto roots = buildRoots(world, toJson()["objects"], codeFile(name_));
  Scene& scene = world.createScene(name_);
  placeInScene(world, roots, scene);
  return scene;
}

void SceneBuilder::buildInto(World& world, Scene& scene) const {
  placeInScene(world, buildRoots(world, toJson()["objects"], codeFile(name_)), scene);
}

void SceneBuilder::registerWith(World& world) const {
  // The callback holds its own copy of the JSON, so later changes to the builder, or its
  // destruction, don't affect the registered scene.
  Json objects = toJson()["objects"];
  std::string file = codeFile(name_);
  world.registerScene(
      name_, [objects, file](World& w, Scene& s) { placeInScene(w, buildRoots(w, objects, file), s); });
}

GameObject& SceneBuilder::buildTemplate(World& world) const {
  if (roots_.size() != 1)
    throw ContentError("template \"" + name_ + "\" (built in code)", "", "",
                       "a template has exactly one root");
  auto roots =
      buildRoots(world, Json::array({roots_.front().toJson()}), "template \"" + name_ + "\" (built in code)");
  return *roots.front();
}

Json SceneBuilder::ref(std::string path) { return Json{{"obj", std::move(path)}}; }

Json SceneBuilder::ref(std::string componentType, std::string path) {
  return Json{{"comp", std::move(componentType)}, {"obj", std::move(path)}};
}

}  // namespace plat
