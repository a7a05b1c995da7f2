/*
 * Builds GameObject trees from JSON nodes in two phases. createRoot and fillRoot walk the nodes
 * recursively, creating objects, copying template instances and attaching components, but only
 * queue the component fields in pending_. resolve then applies that queue, so a reference may name
 * an object that appears later in the file. The ids and roots gathered in the first phase are what
 * findObject searches during the second. Once resolved, the roots can go to a scene through
 * placeInScene; discard destroys those the builder made itself.
 */
#include "platform/content/node_builder.h"

#include <algorithm>
#include <initializer_list>

#include "platform/content/content_error.h"
#include "platform/physics/layers.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace plat {
namespace {
std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string joinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Reports the first key outside the allowed list, with the prefix in front, so a stray "size" in a
// transform reads "transform.size".
void checkKeys(const FieldContext& ctx, const Json& object, std::initializer_list<std::string_view> allowed,
               const std::string& prefix = {}) {
  for (auto& [key, v] : object.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      ctx.fail(prefix + key, "unknown field");
}

// The returned reference points into v, so the JSON must outlive its use.
const std::string& stringValue(const FieldContext& ctx, const Json& v, const std::string& field) {
  if (!v.is_string()) ctx.fail(field, "expected a string, got " + describeJson(v));
  return v.get_ref<const std::string&>();
}

// A component entry's fields: the keys next to "type" and "enabled", and those of "fields".
Json componentFields(const FieldContext& ctx, const Json& entry, const std::string& field) {
  Json out = Json::object();
  for (auto& [key, v] : entry.items())
    if (key != "type" && key != "enabled" && key != "fields") out[key] = v;
  if (entry.contains("fields")) {
    const Json& nested = entry["fields"];
    if (!nested.is_object()) ctx.fail(field + ".fields", "expected an object, got " + describeJson(nested));
    for (auto& [key, v] : nested.items()) {
      // The same key beside "fields" and inside it is refused, as otherwise the nested value would
      // silently replace the other.
      if (out.contains(key)) ctx.fail(field + ".fields." + key, "given twice");
      out[key] = v;
    }
  }
  return out;
}

// Takes effect at once rather than in resolve. Without the key the component keeps its present
// state, which matters for overrides on copied components.
void readEnabled(const FieldContext& ctx, const Json& entry, Component& c, const std::string& field) {
  if (!entry.contains("enabled")) return;
  const Json& e = entry["enabled"];
  if (!e.is_boolean()) ctx.fail(field + ".enabled", "expected true or false, got " + describeJson(e));
  c.setEnabled(e.get<bool>());
}
}  // namespace

NodeBuilder::NodeBuilder(World& world, ContentLookup& lookup, std::string file)
    : world_(world), lookup_(lookup), file_(std::move(file)) {}

// Destroys only the holder. Finished roots are no longer under it and stay alive; removing those
// takes a call to discard.
NodeBuilder::~NodeBuilder() {
  if (GameObject* h = holder_.get()) world_.destroy(*h);
}

// Passes the builder itself as the object lookup, so "obj" references read through this context
// come back to findObject. The context must therefore not outlive the builder.
FieldContext NodeBuilder::context(std::string nodePath) const {
  return FieldContext{file_, std::move(nodePath), this, &lookup_, &ComponentRegistry::global()};
}

// Created on first use and then shared. It enters neither made_ nor roots_, so paths cannot name
// it and discard leaves it alone.
GameObject& NodeBuilder::holder() {
  // Instances at the root are copied under this parked template, then made roots themselves.
  if (!holder_) holder_ = Ref<GameObject>(&world_.createTemplate("(content instance holder)"));
  return *holder_;
}

// The root is made outside any scene and stays so until placeInScene. The where argument is the
// label errors use for the node.
GameObject& NodeBuilder::createRoot(const Json& node, const std::string& where) {
  return createNode(node, nullptr, nullptr, "", where);
}

// Fills an object the caller already has. An instance is refused because createInstance makes a
// new object and could not fill this one.
void NodeBuilder::fillRoot(const Json& node, GameObject& root, const std::string& where) {
  if (node.is_object() && node.contains("instance"))
    throw ContentError(file_, "", where,
                       "a template's root cannot be an instance; place the instance under it");
  createNode(node, nullptr, &root, "", where);
}

// Handles three cases: an existing object is renamed and filled, a parent gets a new child, and
// with neither a new root is made. Problems found before the name is known are reported under the
// parent's path with where as the field, later ones under the node's own path.
GameObject& NodeBuilder::createNode(const Json& node, GameObject* parent, GameObject* existing,
                                    const std::string& parentPath, const std::string& where) {
  FieldContext here = context(parentPath);
  if (!node.is_object()) here.fail(where, "expected a node object, got " + describeJson(node));
  // Instances branch off before the name check, because their name is optional.
  if (node.contains("instance")) return createInstance(node, parent, parentPath, where);
  if (!node.contains("name")) here.fail(where, "a node needs a \"name\"");
  const std::string& name = stringValue(here, node["name"], where + ".name");
  // "/" separates names in object paths, so a name containing it could not be found by findObject.
  if (name.empty() || name.find('/') != std::string::npos)
    here.fail(where + ".name", "a name is not empty and has no \"/\"");

  GameObject* made = existing;
  if (made) {
    made->setName(name);
  } else if (parent) {
    made = &world_.createObject(name, &parent->transform());
  } else {
    made = &world_.createTemplate(name);
    // Only roots created here are recorded for discard; an object given to fillRoot remains the
    // caller's to destroy.
    made_.emplace_back(made);
  }
  GameObject& o = *made;
  // Registered before components and children are read. Filled roots are included, so paths can
  // start at them too.
  if (!parent) roots_.push_back(&o);

  std::string path = joinPath(parentPath, name);
  FieldContext ctx = context(path);
  // "overrides" is missing from this list on purpose of the format: it is accepted only on a node
  // with "instance".
  checkKeys(ctx, node, {"name", "id", "tag", "layer", "active", "transform", "components", "children"});
  setCommon(node, o, ctx);
  // Components are queued before the children are visited, so resolve handles a parent's fields
  // before those of its children.
  if (node.contains("components")) addComponents(node["components"], o, ctx);
  if (node.contains("children")) {
    const Json& children = node["children"];
    if (!children.is_array()) ctx.fail("children", "expected an array, got " + describeJson(children));
    for (std::size_t i = 0; i < children.size(); ++i)
      createNode(children[i], &o, nullptr, path, "children[" + std::to_string(i) + "]");
  }
  return o;
}

GameObject& NodeBuilder::createInstance(const Json& node, GameObject* parent, const std::string& parentPath,
                                        const std::string& where) {
  FieldContext here = context(parentPath);
  const std::string& templateName = stringValue(here, node["instance"], where + ".instance");
  auto found = lookup_.findTemplate(templateName);
  if (!found.root) here.fail(where + ".instance", "unknown template " + inQuotes(templateName));
  // A template that is not complete must not be copied, since the copy would lack whatever has yet
  // to be built.
  if (!found.complete)
    here.fail(where + ".instance", "template " + inQuotes(templateName) + " contains an instance of itself");

  // Without a "name" the instance is called after its template.
  std::string name = templateName;
  if (node.contains("name")) name = stringValue(here, node["name"], where + ".name");
  if (name.empty() || name.find('/') != std::string::npos)
    here.fail(where + ".name", "a name is not empty and has no \"/\"");

  // Copies the template under the parent, or under the holder when the instance is to be a root;
  // in that case it is detached just below and recorded like any other root.
  GameObject& o = world_.instantiate(*found.root, parent ? &parent->transform() : &holder().transform());
  if (!parent) {
    o.transform().setParent(nullptr, false);
    made_.emplace_back(&o);
    roots_.push_back(&o);
  }
  // Renamed before the path is built, so errors and queued fields carry the instance's own name.
  o.setName(name);

  std::string path = joinPath(parentPath, name);
  FieldContext ctx = context(path);
  checkKeys(ctx, node,
            {"instance", "name", "id", "tag", "layer", "active", "transform", "overrides", "components",
             "children"});
  setCommon(node, o, ctx);
  // Overrides come before the added components and children, so their paths and types are matched
  // against what the template brought along, not against this node's additions.
  if (node.contains("overrides")) applyOverrides(node["overrides"], o, templateName, ctx);
  if (node.contains("components")) addComponents(node["components"], o, ctx);
  if (node.contains("children")) {
    const Json& children = node["children"];
    if (!children.is_array()) ctx.fail("children", "expected an array, got " + describeJson(children));
    for (std::size_t i = 0; i < children.size(); ++i)
      createNode(children[i], &o, nullptr, path, "children[" + std::to_string(i) + "]");
  }
  return o;
}

// Applies the settings shared by plain nodes, instances and override targets. Absent keys change
// nothing, which keeps the values an instance copied from its template.
void NodeBuilder::setCommon(const Json& node, GameObject& o, const FieldContext& ctx) {
  if (node.contains("id")) {
    const std::string& id = stringValue(ctx, node["id"], "id");
    // The empty test must come first, as id[0] is read last. "/" and a leading "#" are kept out
    // because findObject takes "#gun/Barrel" apart at exactly these characters.
    if (id.empty() || id.find('/') != std::string::npos || id[0] == '#')
      ctx.fail("id", "an id is not empty and has no \"/\" and no leading \"#\"");
    // Ids are unique across all nodes this builder reads, not just within one tree.
    if (ids_.count(id)) ctx.fail("id", "id " + inQuotes(id) + " is used twice in this file");
    ids_.emplace(id, Ref<GameObject>(&o));
  }
  if (node.contains("tag")) o.setTag(stringValue(ctx, node["tag"], "tag"));
  if (node.contains("layer")) {
    // A layer is named from the one table of layers (the built-in names and those the game
    // defines before loading); a number 0..31 is taken as it stands.
    const Json& l = node["layer"];
    if (l.is_string()) {
      int layer = Layers::nameToLayer(l.get_ref<const std::string&>());
      if (layer < 0) ctx.fail("layer", "unknown layer " + l.dump());
      o.setLayer(layer);
    } else {
      // An unsigned number too large for int64 turns negative in the conversion and is caught by
      // the first comparison, so the later get<int> sees only small values.
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() >= Layers::kCount)
        ctx.fail("layer", "expected a layer name or a number 0..31, got " + l.dump());
      o.setLayer(l.get<int>());
    }
  }
  if (node.contains("active")) {
    const Json& a = node["active"];
    if (!a.is_boolean()) ctx.fail("active", "expected true or false, got " + describeJson(a));
    o.setActive(a.get<bool>());
  }
  if (node.contains("transform")) {
    const Json& t = node["transform"];
    if (!t.is_object()) ctx.fail("transform", "expected an object, got " + describeJson(t));
    checkKeys(ctx, t, {"pos", "rot", "scale"}, "transform.");
    Transform& tr = o.transform();
    // Each part is set on its own, so {"pos": [0, 1, 0]} leaves rotation and scale alone. Here
    // "rot" is Euler degrees only; the four-number quaternion form is not accepted.
    if (t.contains("pos")) tr.setLocalPosition(readVec3(ctx, t["pos"], "transform.pos"));
    if (t.contains("rot")) tr.setLocalEulerAngles(readVec3(ctx, t["rot"], "transform.rot"));
    if (t.contains("scale")) tr.setLocalScale(readVec3(ctx, t["scale"], "transform.scale"));
  }
}

// Attaches the components in list order but leaves their fields to resolve. Repeating a type in
// the list is not checked here.
void NodeBuilder::addComponents(const Json& list, GameObject& o, const FieldContext& ctx) {
  if (!list.is_array()) ctx.fail("components", "expected an array, got " + describeJson(list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string field = "components[" + std::to_string(i) + "]";
    const Json& entry = list[i];
    if (!entry.is_object()) ctx.fail(field, "expected an object, got " + describeJson(entry));
    if (!entry.contains("type")) ctx.fail(field, "a component needs a \"type\"");
    const std::string& type = stringValue(ctx, entry["type"], field + ".type");
    auto made = ComponentRegistry::global().create(type);
    if (!made) ctx.fail(field, "unknown component type " + inQuotes(type));
    // Done before attach, so an entry with malformed fields adds no component to the object.
    Json fields = componentFields(ctx, entry, field);
    Component& c = o.attach(std::move(made));
    readEnabled(ctx, entry, c, field);
    // The type becomes the label, so field errors read "Gun.points[2]" while errors in the entry
    // itself read "components[0]". The raw component pointer must stay valid until resolve has
    // run.
    pending_.push_back({&c, std::move(fields), ctx.nodePath, type});
  }
}

// Changes parts of a copied template. Each key is a child path below the instance, with "" for the
// instance itself, and each value may set common properties and fields of components already
// there. It adds no components or children.
void NodeBuilder::applyOverrides(const Json& overrides, GameObject& instance, const std::string& templateName,
                                 const FieldContext& ctx) {
  if (!overrides.is_object())
    ctx.fail("overrides", "expected an object keyed by child path, got " + describeJson(overrides));
  for (auto& [childPath, spec] : overrides.items()) {
    std::string field = "overrides." + (childPath.empty() ? std::string("\"\"") : childPath);
    Transform* t = childPath.empty() ? &instance.transform() : instance.transform().find(childPath);
    if (!t) ctx.fail(field, "no child " + inQuotes(childPath) + " in template " + inQuotes(templateName));
    GameObject& target = t->object();
    if (!spec.is_object()) ctx.fail(field, "expected an object, got " + describeJson(spec));
    // Errors and queued fields use the path as written in the key, even when this override renames
    // the child.
    FieldContext targetCtx = context(childPath.empty() ? ctx.nodePath : ctx.nodePath + "/" + childPath);
    // "id" is not allowed here, so setCommon never registers one for an override target.
    checkKeys(targetCtx, spec, {"name", "tag", "layer", "active", "transform", "components"});
    if (spec.contains("name")) {
      const std::string& n = stringValue(targetCtx, spec["name"], "name");
      if (n.empty() || n.find('/') != std::string::npos)
        targetCtx.fail("name", "a name is not empty and has no \"/\"");
      target.setName(n);
    }
    setCommon(spec, target, targetCtx);
    if (!spec.contains("components")) continue;
    const Json& comps = spec["components"];
    if (!comps.is_object())
      targetCtx.fail("components", "expected an object keyed by component type, got " + describeJson(comps));
    for (auto& [type, entry] : comps.items()) {
      std::string compField = "components." + type;
      if (!ComponentRegistry::global().has(type))
        targetCtx.fail(compField, "unknown component type " + inQuotes(type));
      Component* c = nullptr;
      // Picks the first living component of the type, so a second one of the same type on the
      // object cannot be reached by an override.
      for (auto& each : target.components())
        if (each->alive() && each->typeName() == type) {
          c = each.get();
          break;
        }
      if (!c) targetCtx.fail(compField, inQuotes(target.name()) + " has no " + type + " component");
      if (!entry.is_object())
        targetCtx.fail(compField, "expected an object of fields, got " + describeJson(entry));
      // componentFields would drop a "type" key without a word, so it is refused here and the
      // author is pointed to "fields".
      if (entry.contains("type"))
        targetCtx.fail(compField + ".type", "the type is the key; put a field named \"type\" in \"fields\"");
      Json fields = componentFields(targetCtx, entry, compField);
      readEnabled(targetCtx, entry, *c, compField);
      // Only the fields named in the entry are queued; the rest keep the values copied from the
      // template.
      pending_.push_back({c, std::move(fields), targetCtx.nodePath, type});
    }
  }
}

// Runs once all nodes of the file exist. Components are handled in queue order, and each is
// checked by checkFields right after its own fields are set, when later components may still lack
// theirs.
void NodeBuilder::resolve() {
  for (auto& p : pending_) {
    Component* c = p.component;
    FieldContext ctx = context(p.nodePath);
    readFields(ctx, p.fields, p.label, [c](FieldVisitor& v) { c->visitFields(v); });
    if (std::string why = c->checkFields(); !why.empty()) ctx.fail(p.label, why);
  }
  // Reached only if nothing threw; clearing keeps a second call from applying the same fields
  // again.
  pending_.clear();
}

void NodeBuilder::discard() {
  // The references are tested first, because an object may already have been destroyed by other
  // code.
  for (auto& r : made_)
    if (GameObject* o = r.get()) world_.destroy(*o);
  made_.clear();
  roots_.clear();
}

// Splits the path at the first "/". "#gun/Barrel/Tip" gives first "#gun" and rest "Barrel/Tip":
// "gun" is looked up in ids_, and the rest is searched below that object. Without "#" the first
// part must be the name of a root. Every null return sets error, which the reference reader puts
// into its message.
GameObject* NodeBuilder::findObject(std::string_view path, std::string& error) const {
  if (path.empty()) {
    error = "the path is empty";
    return nullptr;
  }
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  GameObject* base = nullptr;
  if (first[0] == '#') {
    auto it = ids_.find(first.substr(1));
    base = it == ids_.end() ? nullptr : it->second.get();
    if (!base) {
      error = "no object has id " + inQuotes(first.substr(1)) + " in this file";
      return nullptr;
    }
  } else {
    // Roots are tried in the order they were built, so the first wins when two share a name.
    for (GameObject* r : roots_)
      if (r->name() == first) {
        base = r;
        break;
      }
    if (!base) {
      error = "no root object " + inQuotes(first) + " in this file";
      return nullptr;
    }
  }
  // A path of one part names the base object itself.
  if (rest.empty()) return base;
  Transform* t = base->transform().find(rest);
  if (!t) {
    error = "no child " + inQuotes(rest) + " under " + inQuotes(base->name());
    return nullptr;
  }
  return &t->object();
}

// Moves finished roots into a scene. It belongs after resolve, since components going live before
// that would still lack their queued fields.
void placeInScene(World& world, const std::vector<GameObject*>& roots, Scene& scene) {
  for (GameObject* r : roots) {
    // Ownership passes from the container through held to the scene's root list, so the object is
    // owned at each step.
    auto held = world.detachFromContainer(*r);
    world.addRoot(std::move(held), &scene);
    // Comes after addRoot, so the object is already in its scene when it goes live, and is skipped
    // for a scene that is not loaded yet.
    if (scene.isLoaded()) world.objectBecameLive(*r);
  }
}

// Reports complete as true for every name, so an unknown template shows only as a null root, which
// callers test first.
ContentLookup::TemplateRoot WorldTemplates::findTemplate(std::string_view name) {
  return {world_.findTemplate(name), true};
}

}  // namespace plat
