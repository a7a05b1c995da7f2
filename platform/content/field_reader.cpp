/*
 * Turns JSON values into writes on the fields that visitors declare, and stops at the first value
 * that does not fit by throwing a ContentError. readFields hands an ObjectReader to the caller's
 * visit function; for each declared field whose key is present, apply dispatches on the field's
 * kind through Apply. Lists and records lead back into apply or readFields, so the error label
 * grows with the nesting. Nothing is rolled back: fields written before a failure keep their new
 * values. The FieldContext supplies the lookups for objects, templates, assets and component
 * types, and is passed along unchanged.
 */
#include "platform/content/field_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace plat {

// Always throws, which the readers here rely on: after a failed check they go straight on to use
// the pointer or value that was checked.
void FieldContext::fail(const std::string& field, const std::string& detail) const {
  throw ContentError(file, nodePath, field, detail);
}

namespace {
std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A context without its own registry falls back to the global one, so type names can still be
// checked when components is null.
const ComponentRegistry& registryOf(const FieldContext& ctx) {
  return ctx.components ? *ctx.components : ComponentRegistry::global();
}

// Declared ahead because the recursion is mutual: the visitors below call apply, which runs Apply,
// which creates an ElementReader or calls readFields again.
void apply(const FieldContext& ctx, const Json& value, FieldRef field, const std::string& name);

// Reads the declared fields of one object and reports keys that no field takes.
class ObjectReader final : public FieldVisitor {
 public:
  // Keeps references only, label included, so the arguments must outlive the reader. readFields
  // meets this by keeping the reader on its own stack.
  ObjectReader(const FieldContext& ctx, const Json& object, const std::string& label)
      : ctx_(ctx), object_(object), label_(label) {}

  // Looks the declared name up in the JSON, not the other way round. A field with no key is left
  // untouched, so defaults or values copied from a template survive.
  void visit(std::string_view name, FieldRef field) override {
    // Recorded even when the key is absent, because finish lists every declared name in its error.
    declared_.emplace_back(name);
    auto it = object_.find(std::string(name));
    // If a visit declares the same name twice, the insert fails the second time and only the first
    // declaration receives the value.
    if (it == object_.end() || !used_.insert(std::string(name)).second) return;
    apply(ctx_, *it, std::move(field), label_ + "." + std::string(name));
  }

  // Must run after the visit, when used_ is complete. The first key not taken is reported in
  // document order, for example "Gun.amo: unknown field (fields: ammo, points)" as label, key and
  // detail.
  void finish() const {
    for (auto& [key, v] : object_.items()) {
      if (used_.count(key)) continue;
      std::string known;
      for (auto& d : declared_) known += (known.empty() ? "" : ", ") + d;
      ctx_.fail(label_ + "." + key, "unknown field" + (known.empty() ? std::string(" (it has no fields)")
                                                                     : " (fields: " + known + ")"));
    }
  }

 private:
  const FieldContext& ctx_;
  const Json& object_;
  const std::string& label_;
  std::vector<std::string> declared_;
  std::set<std::string> used_;
};

// Applies one JSON value to the field a list element visit hands over.
class ElementReader final : public FieldVisitor {
 public:
  ElementReader(const FieldContext& ctx, const Json& value, std::string name)
      : ctx_(ctx), value_(value), name_(std::move(name)) {}
  // The name passed by the list is ignored; name_ already holds the indexed label, such as
  // "Gun.points[2]".
  void visit(std::string_view, FieldRef field) override { apply(ctx_, value_, std::move(field), name_); }

 private:
  const FieldContext& ctx_;
  const Json& value_;
  std::string name_;
};

// Finds the fields a call binding declares, after it has been read.
class BindingPeek final : public FieldVisitor {
 public:
  // Both pointers lead into the visited record and stay null when it declares no such field or
  // declares it with another type, so readRecord tests them before use.
  Ref<GameObject>* object = nullptr;
  std::string* component = nullptr;
  void visit(std::string_view name, FieldRef field) override {
    if (name == "obj")
      if (auto* o = std::get_if<ObjectRefField>(&field)) object = o->ref;
    if (name == "comp")
      if (auto** s = std::get_if<std::string*>(&field)) component = *s;
  }
};

[[noreturn]] void wrongType(const FieldContext& ctx, const std::string& name, const char* expected,
                            const Json& v) {
  ctx.fail(name, std::string("expected ") + expected + ", got " + describeJson(v));
}

// Accepts integers as well as fractions, and refuses infinities and NaN so that they never reach a
// field.
double number(const FieldContext& ctx, const Json& v, const std::string& name) {
  if (!v.is_number()) wrongType(ctx, name, "a number", v);
  double d = v.get<double>();
  if (!std::isfinite(d)) ctx.fail(name, "number out of range");
  return d;
}

float floatNumber(const FieldContext& ctx, const Json& v, const std::string& name) {
  double d = number(ctx, v, name);
  // A value such as 1e39 is finite as a double but above FLT_MAX, about 3.4e38, and converting it
  // to float would be undefined, so the range is tested first.
  if (std::fabs(d) > double(FLT_MAX)) ctx.fail(name, "number out of range");
  return float(d);
}

// Reads an array whose length lies between least and most, both included. Callers index the result
// directly and depend on that length check. A bad element is reported with its position, such as
// "Gun.offset[1]".
std::vector<float> numbers(const FieldContext& ctx, const Json& v, const std::string& name, std::size_t least,
                           std::size_t most, const char* expected) {
  if (!v.is_array() || v.size() < least || v.size() > most) wrongType(ctx, name, expected, v);
  std::vector<float> out;
  for (std::size_t i = 0; i < v.size(); ++i)
    out.push_back(floatNumber(ctx, v[i], name + "[" + std::to_string(i) + "]"));
  return out;
}

// Returns -1 for anything that is not a hex digit, which readColor uses to reject the whole
// string.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color readColor(const FieldContext& ctx, const Json& v, const std::string& name) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1 and is overwritten only by the nine-character form.
      float parts[4] = {1, 1, 1, 1};
      bool ok = true;
      // Steps over the digit pairs after the "#". For "#FF8000" i is 0, 2 and 4, giving 255/255 =
      // 1, 128/255 = about 0.502 and 0. With nine characters i also reaches 6, which fills alpha.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        // A bad digit only clears the flag; the parts computed from it are dropped, and the error
        // below quotes the whole string.
        if (hi < 0 || lo < 0) ok = false;
        parts[i / 2] = float(hi * 16 + lo) / 255.f;
      }
      if (ok) return {parts[0], parts[1], parts[2], parts[3]};
    }
    ctx.fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + inQuotes(s));
  }
  // Array components are taken as they stand: they are neither divided by 255 nor clamped to 0..1.
  auto n = numbers(ctx, v, name, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.f};
}

// The key must be present, since at throws a JSON library exception rather than a ContentError
// otherwise. The result points into v and lives only as long as it does.
const std::string& stringMember(const FieldContext& ctx, const Json& v, const char* key,
                                const std::string& name) {
  const Json& s = v.at(key);
  if (!s.is_string()) ctx.fail(name + "." + key, std::string("expected a string, got ") + describeJson(s));
  return s.get_ref<const std::string&>();
}

// The object a reference names: {"obj": path}, {"tpl": name} or {"res": "Folder/Name"}, with
// "comp" allowed when the field holds a component.
GameObject& referencedObject(const FieldContext& ctx, const Json& v, const std::string& name,
                             bool allowComp) {
  int forms = 0;
  for (auto& [key, item] : v.items()) {
    if (key == "obj" || key == "tpl" || key == "res")
      ++forms;
    else if (!(allowComp && key == "comp"))
      ctx.fail(name, "unknown key " + inQuotes(key) + " in a reference");
  }
  // Counting the forms catches both ends: {"comp": "Gun"} alone gives 0 and {"obj": "A", "tpl":
  // "B"} gives 2, and either is refused. After this check, a missing "obj" means that exactly one
  // of the other two is there.
  if (forms != 1)
    ctx.fail(name, std::string("a reference names exactly one of \"obj\", \"tpl\" or \"res\"") +
                       (allowComp ? " (with an optional \"comp\")" : ""));
  if (v.contains("obj")) {
    const std::string& path = stringMember(ctx, v, "obj", name);
    // The path is read before this test so that the error can quote it.
    if (!ctx.objects) ctx.fail(name, "object references " + inQuotes(path) + " are not allowed here");
    std::string why;
    GameObject* o = ctx.objects->findObject(path, why);
    if (!o) ctx.fail(name, "dangling reference " + inQuotes(path) + ": " + why);
    return *o;
  }
  bool tpl = v.contains("tpl");
  const std::string& target = stringMember(ctx, v, tpl ? "tpl" : "res", name);
  if (!ctx.lookup) ctx.fail(name, "no content is loaded to find " + inQuotes(target));
  // Only the root is looked at, not the complete flag: a reference just points at the template,
  // while NodeBuilder::createInstance, which copies one, also insists on completeness.
  auto found = tpl ? ctx.lookup->findTemplate(target) : ctx.lookup->findResourceTemplate(target);
  if (!found.root)
    ctx.fail(name, std::string(tpl ? "unknown template " : "unknown resource item ") + inQuotes(target));
  return *found.root;
}

void readObjectRef(const FieldContext& ctx, const Json& v, const ObjectRefField& f, const std::string& name) {
  if (v.is_null()) {
    f.ref->reset();
    return;
  }
  if (!v.is_object()) wrongType(ctx, name, "an object reference such as {\"obj\": \"#id\"}", v);
  *f.ref = Ref<GameObject>(&referencedObject(ctx, v, name, false));
}

// Has two ways to pick the component. With "comp" the type is named and the field may still refuse
// it; without it, the field itself searches the object through findOn. Null clears the field.
void readComponentRef(const FieldContext& ctx, const Json& v, const ComponentRefField& f,
                      const std::string& name) {
  if (v.is_null()) {
    f.set(nullptr);
    return;
  }
  if (!v.is_object())
    wrongType(ctx, name, "a component reference such as {\"comp\": \"Type\", \"obj\": \"#id\"}", v);
  Component* found = nullptr;
  if (v.contains("comp")) {
    const std::string& type = stringMember(ctx, v, "comp", name);
    // Checked before the object is resolved, so a misspelt type is reported as unknown and not as
    // missing from that object.
    if (!registryOf(ctx).has(type)) ctx.fail(name, "unknown component type " + inQuotes(type));
    GameObject& o = referencedObject(ctx, v, name, true);
    for (auto& c : o.components())
      if (c->alive() && c->typeName() == type) {
        found = c.get();
        break;
      }
    if (!found) ctx.fail(name, inQuotes(o.name()) + " has no " + type + " component");
    // The type exists on the object but may still be wrong for the field, which set reports by
    // returning false.
    if (!f.set(found)) ctx.fail(name, "a " + type + " does not fit this field");
    return;
  }
  GameObject& o = referencedObject(ctx, v, name, true);
  found = f.findOn(o);
  if (!found) ctx.fail(name, inQuotes(o.name()) + " has no component of this field's type");
  f.set(found);
}

void readAsset(const FieldContext& ctx, const Json& v, const AssetField& f, const std::string& name) {
  if (v.is_null()) {
    f.set(nullptr);
    return;
  }
  static constexpr const char* kKinds[] = {"texture", "sprite", "audio", "material", "animator", "res"};
  // Exactly one key is required, because the first key is then taken as the asset kind.
  if (!v.is_object() || v.size() != 1) wrongType(ctx, name, "an asset such as {\"texture\": \"Name\"}", v);
  const std::string& kind = v.begin().key();
  bool known = false;
  for (const char* k : kKinds) known = known || kind == k;
  if (!known) ctx.fail(name, "unknown asset kind " + inQuotes(kind));
  const std::string& assetName = stringMember(ctx, v, kind.c_str(), name);
  // A context without a lookup ends in the same "unknown" error as a name that is not found.
  const Asset* asset = ctx.lookup ? ctx.lookup->findAsset(kind, assetName) : nullptr;
  if (!asset) ctx.fail(name, "unknown " + kind + " " + inQuotes(assetName));
  if (!f.set(asset)) ctx.fail(name, "a " + std::string(asset->kind()) + " does not fit this field");
}

// Takes a name, stored as its index in f.names, or a whole number. With names the number must be a
// valid index: for three names 0 to 2 pass and 3 fails. Without names any 32-bit value passes and
// strings are refused.
void readEnum(const FieldContext& ctx, const Json& v, const EnumField& f, const std::string& name) {
  auto options = [&] {
    std::string out;
    for (auto n : f.names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
  };
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (f.names.empty()) ctx.fail(name, "this value is given by number, got " + inQuotes(s));
    for (std::size_t i = 0; i < f.names.size(); ++i)
      if (f.names[i] == s) {
        f.set(int(i));
        return;
      }
    ctx.fail(name, "unknown value " + inQuotes(s) + " (one of: " + options() + ")");
  }
  if (!v.is_number_integer()) wrongType(ctx, name, "a name or a whole number", v);
  bool negative = v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 0;
  // Large unsigned numbers are capped at INT32_MAX + 1 before the signed conversion.
  // 18446744073709551615 thus becomes 2147483648 and fails the range test instead of wrapping to
  // -1.
  std::int64_t n = negative ? v.get<std::int64_t>()
                            : std::int64_t(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT32_MAX + 1ull));
  bool inRange =
      f.names.empty() ? (n >= INT32_MIN && n <= INT32_MAX) : (n >= 0 && n < std::int64_t(f.names.size()));
  if (!inRange)
    ctx.fail(name,
             "value " + v.dump() + " out of range" + (f.names.empty() ? "" : " (one of: " + options() + ")"));
  f.set(int(n));
}

void readRecord(const FieldContext& ctx, const Json& v, const RecordField& f, const std::string& name) {
  if (!v.is_object()) wrongType(ctx, name, "an object", v);
  // A method binding ({"call": ..., "comp": ..., "obj": ...}) must name a known component type,
  // or "GameObject" for the object itself.
  bool onObject = v.contains("comp") && v["comp"] == "GameObject";
  // A "comp" that is not a string is passed over here, leaving its type to be judged by the
  // declared field in readFields.
  if (v.contains("call") && v.contains("comp") && v["comp"].is_string() && !onObject) {
    const std::string& type = v["comp"].get_ref<const std::string&>();
    if (!registryOf(ctx).has(type)) ctx.fail(name + ".comp", "unknown component type " + inQuotes(type));
  }
  readFields(ctx, v, name, f.visit);
  if (v.contains("call")) {
    // The record is visited a second time, now only to collect pointers. This has to follow
    // readFields, so that the check sees the values just stored, including any the JSON left
    // unchanged.
    BindingPeek peek;
    f.visit(peek);
    GameObject* target = peek.object ? peek.object->get() : nullptr;
    // A binding with no target object or an empty component name is accepted as it is; there is
    // nothing to check it against.
    if (target && peek.component && !peek.component->empty() && !onObject) {
      bool has = false;
      for (auto& c : target->components()) has = has || (c->alive() && c->typeName() == *peek.component);
      if (!has)
        ctx.fail(name + ".obj", inQuotes(target->name()) + " has no " + *peek.component + " component");
    }
  }
}

// One overload per alternative of FieldRef, chosen by std::visit. Each checks the JSON type before
// converting, so the JSON library's own type exceptions do not surface.
struct Apply {
  const FieldContext& ctx;
  const Json& v;
  const std::string& name;

  void operator()(bool* b) const {
    if (!v.is_boolean()) wrongType(ctx, name, "true or false", v);
    *b = v.get<bool>();
  }
  void operator()(int* i) const {
    if (!v.is_number_integer()) wrongType(ctx, name, "a whole number", v);
    // Unsigned values are compared as unsigned: read as int64, 18446744073709551615 would turn
    // into -1 and pass.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(INT32_MAX)
                               : (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX))
      ctx.fail(name, "number " + v.dump() + " out of range");
    *i = int(v.get<std::int64_t>());
  }
  void operator()(float* f) const { *f = floatNumber(ctx, v, name); }
  void operator()(double* d) const { *d = number(ctx, v, name); }
  void operator()(std::string* s) const {
    if (!v.is_string()) wrongType(ctx, name, "a string", v);
    *s = v.get<std::string>();
  }
  void operator()(Vec2* p) const {
    auto n = numbers(ctx, v, name, 2, 2, "[x, y]");
    *p = {n[0], n[1]};
  }
  void operator()(Vec3* p) const {
    auto n = numbers(ctx, v, name, 3, 3, "[x, y, z]");
    *p = {n[0], n[1], n[2]};
  }
  void operator()(Quat* q) const {
    // The element count picks the meaning: three numbers are Euler degrees, four are x, y, z, w
    // and get normalized, so [0, 0, 0, 2] is stored as [0, 0, 0, 1].
    auto n = numbers(ctx, v, name, 3, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    *q = n.size() == 3 ? Quat::euler(n[0], n[1], n[2]) : Quat{n[0], n[1], n[2], n[3]}.normalized();
  }
  void operator()(Color* c) const { *c = readColor(ctx, v, name); }
  void operator()(Rect* r) const {
    auto n = numbers(ctx, v, name, 4, 4, "[x, y, width, height]");
    *r = {n[0], n[1], n[2], n[3]};
  }
  void operator()(const ObjectRefField& f) const { readObjectRef(ctx, v, f, name); }
  void operator()(const ComponentRefField& f) const { readComponentRef(ctx, v, f, name); }
  void operator()(const AssetField& f) const { readAsset(ctx, v, f, name); }
  void operator()(const EnumField& f) const { readEnum(ctx, v, f, name); }
  void operator()(const ListField& f) const {
    if (!v.is_array()) wrongType(ctx, name, "an array", v);
    // Sized before the loop because element(i) needs the slot to exist. The list takes the length
    // of the array, so [] empties it.
    f.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      ElementReader element(ctx, v[i], name + "[" + std::to_string(i) + "]");
      f.element(i, element);
    }
  }
  void operator()(const RecordField& f) const { readRecord(ctx, v, f, name); }
};

void apply(const FieldContext& ctx, const Json& value, FieldRef field, const std::string& name) {
  std::visit(Apply{ctx, value, name}, field);
}
}  // namespace

// The order is fixed: the visit fills the reader's record of used keys, and finish then judges the
// leftovers. An empty object passes and changes nothing.
void readFields(const FieldContext& context, const Json& fields, const std::string& label,
                const std::function<void(FieldVisitor&)>& visit) {
  if (!fields.is_object()) wrongType(context, label, "an object of fields", fields);
  ObjectReader reader(context, fields, label);
  visit(reader);
  reader.finish();
}

// Calls the Vec3 overload directly, as there is no declared field to dispatch on; it demands
// exactly three numbers.
Vec3 readVec3(const FieldContext& context, const Json& value, const std::string& field) {
  Vec3 out;
  Apply{context, value, field}(&out);
  return out;
}

}  // namespace plat
