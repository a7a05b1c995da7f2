// `sniper schema`: the registered component types and the fields their visitFields declares, and
// the shipped content names no field the schema lacks.

#include "apps/sniper/schema_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/sniper/components.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace {

enum class Speed { Slow, Fast };
// The order here matters: the first test expects these names joined by a bar in this order, as in
// "enum Slow|Fast".
constexpr std::string_view kSpeedNames[] = {"Slow", "Fast"};
std::span<const std::string_view> enumNames(Speed) { return kSpeedNames; }

struct Limits {
  int level = 0;
  std::vector<std::string> names;
  void visitFields(plat::FieldVisitor& v) { v("level", level)("names", names); }
};

// Has one field for each kind of line the expected text covers, with a record both on its own and
// as a list element. Its reference to its own type is printed by name and not descended into, so
// the schema stays finite.
class Sample final : public plat::ComponentT<Sample> {
 public:
  static constexpr std::string_view kTypeName = "Sample";
  bool on = false;
  float speed = 0;
  Speed kind = Speed::Slow;
  std::vector<plat::Vec3> points;
  Limits limits;
  plat::Ref<plat::GameObject> target;
  plat::Ref<Sample> next;
  std::vector<Limits> steps;
  void visitFields(plat::FieldVisitor& v) override {
    v("on", on)("speed", speed)("kind", kind)("points", points)("limits", limits)("target", target)(
        "next", next)("steps", steps);
  }
};

// The registry is local, so nothing but Sample is printed and the whole text can be compared. The
// heading comes from kTypeName, while the line for "next" carries the qualified C++ name, so
// moving the class out of this namespace changes the expected text.
TEST(Schema, PrintsEachTypeWithItsFieldsAndTheirKinds) {
  plat::ComponentRegistry registry;
  registry.add<Sample>();
  std::ostringstream out;
  printSchema(registry, out);
  EXPECT_EQ(out.str(),
            "Sample\n"
            "  on: bool\n"
            "  speed: float\n"
            "  kind: enum Slow|Fast\n"
            "  points: list of Vec3\n"
            "  limits: record\n"
            "    level: int\n"
            "    names: list of string\n"
            "  target: object\n"
            "  next: component (anonymous namespace)::Sample\n"
            "  steps: list of record\n"
            "    level: int\n"
            "    names: list of string\n");
}

// The printed schema as type -> field names (top-level fields only).
std::map<std::string, std::set<std::string>> shippedSchema() {
  // Two tests call this and both may run in one process, so registering a second time has to be
  // harmless.
  registerAllComponents();
  std::ostringstream out;
  printSchema(plat::ComponentRegistry::global(), out);
  std::map<std::string, std::set<std::string>> types;
  std::istringstream in(out.str());
  std::string type;
  for (std::string line; std::getline(in, line);) {
    // Indentation tells the lines apart: none is a type, exactly two spaces a field, three or more
    // a record's inner field, which is skipped. From "  on: bool" the colon is at 4, so two
    // characters from index 2 give "on".
    if (!line.starts_with(" ")) {
      type = line;
      // Creates the entry even for a type without fields, so the type still counts and can be
      // found.
      types[type];
    } else if (!line.starts_with("   ")) {
      types[type].insert(line.substr(2, line.find(':') - 2));
    }
  }
  return types;
}

TEST(Schema, ListsEveryRegisteredTypeWithTheFieldsContentSets) {
  auto types = shippedSchema();
  // This must come before the lookups below, because operator[] adds an empty set for a type that
  // is absent and would change the size.
  EXPECT_EQ(types.size(), plat::ComponentRegistry::global().names().size());
  EXPECT_TRUE(types["BoxCollider"].count("ignoreOwnHierarchy"));
  EXPECT_TRUE(types["BoxCollider"].count("size"));
  EXPECT_EQ(types["myLodGroup"],
            (std::set<std::string>{"zoominObject", "normalObject", "worldCanvas", "lastID"}));
  EXPECT_EQ(types["LodModel"], (std::set<std::string>{"renderers"}));
}

// Every field the content generator writes on a component is one the schema names.
void componentFaults(const nlohmann::json& node, const std::map<std::string, std::set<std::string>>& types,
                     const std::string& file, std::vector<std::string>& faults) {
  if (node.is_array()) {
    for (auto& item : node) componentFaults(item, types, file, faults);
    return;
  }
  if (!node.is_object()) return;
  if (node.contains("components") && node["components"].is_array())
    for (auto& c : node["components"]) {
      if (!c.is_object() || !c.contains("type")) continue;
      auto type = types.find(c["type"].get<std::string>());
      // An unknown type is reported once and its keys are left alone, as there is no field set to
      // hold them against.
      if (type == types.end()) {
        faults.push_back(file + ": unknown type " + c["type"].dump());
        continue;
      }
      auto check = [&](const std::string& key) {
        if (!type->second.count(key)) faults.push_back(file + ": " + type->first + "." + key);
      };
      // For {"type": "BoxCollider", "fields": {"size": 1}} only "size" is checked. A "fields"
      // value that is not an object is checked as a field name like the other keys.
      for (auto& [key, value] : c.items())
        if (key == "fields" && value.is_object())  // fields whose names an entry's keys take
          for (auto& [inner, _] : value.items()) check(inner);
        else if (key != "type" && key != "enabled")
          check(key);
    }
  for (auto& [key, value] : node.items())
    if (key != "components") componentFaults(value, types, file, faults);
}

TEST(Schema, TheShippedContentNamesOnlyFieldsTheSchemaHas) {
  auto types = shippedSchema();
  std::vector<std::string> faults;
  int files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(CONTENT_DIR)) {
    std::string path = entry.path().string();
    if (!path.ends_with(".scene.json") && !path.ends_with(".tpl.json")) continue;
    ++files;
    std::ifstream in(path);
    componentFaults(nlohmann::json::parse(in), types, path, faults);
  }
  // Guards against a wrong or empty folder, which would otherwise pass with no faults found.
  EXPECT_GT(files, 20);
  // The message is evaluated only when the expectation fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

}  // namespace
