/*
 * Declares small components and records that between them cover the kinds of field content files
 * can set. Each type gives its name in kTypeName and lists its fields in visitFields, which pairs
 * a key in the file with the member it fills. A member left out of that list can't be set from
 * content. Probe differs in that it also logs its awake and onEnable calls, so tests can check the
 * order in which objects are set up.
 */
#pragma once
// Component and record types the content tests load.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/render/sprite.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/call_binding.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace content_test {
using namespace plat;

enum class Kind { Slow, Fast };
// Overloaded on the enum type; the argument only selects the function and its value is unused.
std::span<const std::string_view> enumNames(Kind);

// A plain group of fields, nested in Mover as one value; it has no kTypeName because it is not
// loaded by itself.
struct Settings {
  int level = 0;
  std::string name;
  void visitFields(FieldVisitor& v) { v("level", level)("name", name); }
};

// A record that is also an asset, so fields can point at it with {"res": ...}.
struct ShopItem : Asset {
  static constexpr std::string_view kTypeName = "ShopItem";
  explicit ShopItem(std::string name) : Asset(std::move(name)) {}
  std::string_view kind() const override { return "ShopItem"; }
  int price = 0;
  std::string title;
  Ref<GameObject> model;
  const Texture* icon = nullptr;
  void visitFields(FieldVisitor& v) { v("price", price)("title", title)("model", model)("icon", icon); }
};

// A record that is not an Asset, so unlike ShopItem it has no name of its own to be found by.
struct Bonus {
  static constexpr std::string_view kTypeName = "Bonus";
  int days = 0;
  void visitFields(FieldVisitor& v) { v("days", days); }
};

// Carries one member for each kind of field: numbers, text, vectors, an enum, lists, a nested
// group, object and component references, and assets. A key missing from the file leaves the
// default given here, so speed stays 1 unless it is set.
struct Mover : ComponentT<Mover> {
  static constexpr std::string_view kTypeName = "Mover";
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  double precise = 0;
  Vec3 dir;
  Vec2 size;
  Quat turn;
  Color tint;
  Rect area;
  Kind kind = Kind::Slow;
  std::vector<int> numbers;
  Ref<GameObject> target;
  // Refers to a component rather than an object, so the reference has to name a type as well as a
  // place.
  Ref<Mover> buddy;
  std::vector<Ref<GameObject>> points;
  Settings settings;
  const Texture* image = nullptr;
  const Sprite* picture = nullptr;
  const AudioClip* clip = nullptr;
  const Material* material = nullptr;
  const ShopItem* item = nullptr;
  Ref<GameObject> model;
  Ref<GameObject> hand;
  // Written by invoke() and left out of visitFields, so it holds only what a call passed in.
  std::string played;

  void visitFields(FieldVisitor& v) override {
    v("speed", speed)("count", count)("flag", flag)("label", label)("precise", precise)("dir", dir)(
        "size", size)("turn", turn)("tint", tint)("area", area)("kind", kind)("numbers", numbers)(
        "target", target)("buddy", buddy)("points", points)("settings", settings)("image", image)(
        "picture", picture)("clip", clip)("material", material)("item", item)("model", model)("hand", hand);
  }
  // Returns false for a method it does not know, so the caller can tell that nothing was called.
  // "Play" keeps its argument in played.
  bool invoke(std::string_view method, std::string_view argument) override {
    if (method != "Play") return false;
    played = argument;
    return true;
  }
};

// A field literally named "type" goes in a component entry's "fields".
struct Label : ComponentT<Label> {
  static constexpr std::string_view kTypeName = "Label";
  std::string text;
  int type = 0;
  void visitFields(FieldVisitor& v) override { v("text", text)("type", type); }
};

// Holds a list of calls as a field, so bindings can be read from content like other values.
struct Clicker : ComponentT<Clicker> {
  static constexpr std::string_view kTypeName = "Clicker";
  std::vector<CallBinding> onClick;
  void visitFields(FieldVisitor& v) override { v("onClick", onClick); }
};

// Marks the templates that a folder load can filter by, with gunType to tell them apart.
struct Hand : ComponentT<Hand> {
  static constexpr std::string_view kTypeName = "Hand";
  std::string gunType;
  void visitFields(FieldVisitor& v) override { v("gunType", gunType); }
};

// Records what its hooks saw: fields are set before awake.
struct Probe : ComponentT<Probe> {
  static constexpr std::string_view kTypeName = "Probe";
  Ref<GameObject> target;
  void visitFields(FieldVisitor& v) override { v("target", target); }
  void awake() override;
  void onEnable() override;
};
// One log for the whole program, returned by reference so that a test can clear it before it
// starts.
std::vector<std::string>& probeLog();

// Registers the types above (idempotent).
void registerTestTypes();

}  // namespace content_test
