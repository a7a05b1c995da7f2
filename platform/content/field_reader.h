#pragma once
// Sets the fields a component or record declares (visitFields) from a JSON object. Every key must
// name a declared field and every value must fit it; the first misfit is a ContentError naming
// the file, the node path and the field ("Gun.points[2]").
//
// Values: bool, integers, numbers, strings; Vec2/Vec3 [x, y(, z)]; Quat as Euler degrees [x, y, z]
// or raw [x, y, z, w]; Color [r, g, b(, a)] or "#RRGGBB(AA)"; Rect [x, y, width, height]; enums by
// name or number; lists as arrays; nested records as objects; null clears a reference.
// References: {"obj": "#id/Child/Path"}, {"obj": "Root/Child"}, {"tpl": "Name"}, {"res": "Folder/Name"},
// each with "comp": "Type" to name a component of that object; assets {"texture": ...},
// {"sprite": ...}, {"audio": ...}, {"material": ...}, {"animator": ...}, {"res": ...}.

#include <string>
#include <string_view>

#include "platform/content/content_lookup.h"
#include "platform/content/json_file.h"
#include "platform/scene/fields.h"

namespace plat {

class ComponentRegistry;

// Objects named by path inside the file being read.
class ObjectPaths {
 public:
  virtual ~ObjectPaths() = default;
  // nullptr and a reason in `error` when the path names nothing.
  virtual GameObject* findObject(std::string_view path, std::string& error) const = 0;
};

struct FieldContext {
  std::string file;
  std::string nodePath;
  const ObjectPaths* objects = nullptr;  // nullptr: object references are not allowed (records)
  ContentLookup* lookup = nullptr;
  const ComponentRegistry* components = nullptr;

  [[noreturn]] void fail(const std::string& field, const std::string& detail) const;
};

// Applies `fields` to what `visit` declares; `label` starts the field names in errors ("Button").
void readFields(const FieldContext& context, const Json& fields, const std::string& label,
                const std::function<void(FieldVisitor&)>& visit);

// Single values outside components (node transforms).
Vec3 readVec3(const FieldContext& context, const Json& value, const std::string& field);

}  // namespace plat
