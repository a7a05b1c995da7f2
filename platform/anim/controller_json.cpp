/*
 * Builds an AnimatorController from a JSON document, refusing whatever does not match the expected
 * shape. Reader does the type checks and throws AnimatorLoadError at the first mismatch, so the
 * code after a call can rely on the value it got. animatorFromJson reads parameters, clips, states
 * and transitions in turn, then has the finished controller check its own references.
 * loadAnimatorFile adds file reading and parsing in front of that. Since errors are exceptions, a
 * caller gets either a complete controller or none.
 */
#include "platform/anim/controller_json.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

namespace plat {

namespace {

using Json = nlohmann::json;

// Checked access to JSON values. The `where` strings grow as the reading goes deeper, so that an
// error can name the exact element.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // With source "a.json" and place "clips[0].length" the message starts "a.json: clips[0].length:
  // "; an empty place is left out together with its colon. It must never return, because callers
  // go on as if the check had passed.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw AnimatorLoadError(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Returns its own argument, so a check and a binding fit on one line; the reference is valid as
  // long as the document is. `allowed` only limits the field names: required fields are checked by
  // the caller.
  const Json& object(const Json& j, const std::string& where,
                     std::initializer_list<std::string_view> allowed) const {
    if (!j.is_object()) fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (auto a : allowed) known = known || it.key() == a;
      if (!known) fail(where, "unknown field \"" + it.key() + "\"");
    }
    return j;
  }

  std::string string(const Json& j, const char* key, const std::string& where, bool required = true) const {
    // The presence test has to come first, since operator[] on a const Json is undefined for a
    // missing key.
    if (!j.contains(key)) {
      if (required) fail(where, std::string("missing \"") + key + "\"");
      return {};
    }
    if (!j[key].is_string()) fail(where + "." + key, "expected a string");
    return j[key].get<std::string>();
  }

  float number(const Json& j, const std::string& where) const {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
  }

  // The fallback covers only a missing field; one that is present with another type, null
  // included, still fails.
  float number(const Json& j, const char* key, const std::string& where, float fallback) const {
    return j.contains(key) ? number(j[key], where + "." + key) : fallback;
  }

  bool boolean(const Json& j, const char* key, const std::string& where, bool fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) fail(where + "." + key, "expected true or false");
    return j[key].get<bool>();
  }

  Vec3 vec3(const Json& j, const std::string& where) const {
    if (!j.is_array() || j.size() != 3) fail(where, "expected [x, y, z]");
    return {number(j[0], where + "[0]"), number(j[1], where + "[1]"), number(j[2], where + "[2]")};
  }

  const Json& array(const Json& j, const char* key, const std::string& where) const {
    // Static, so that the returned reference outlives the call. A missing list then simply gives
    // the caller's loop no rounds.
    static const Json kEmpty = Json::array();
    if (!j.contains(key)) return kEmpty;
    if (!j[key].is_array()) fail(where + "." + key, "expected a list");
    return j[key];
  }

 private:
  std::string source_;
};

// Matching is exact and case-sensitive. No return is needed at the end because fail() is
// [[noreturn]].
AnimParamType paramType(const Reader& r, const std::string& s, const std::string& where) {
  if (s == "bool") return AnimParamType::Bool;
  if (s == "float") return AnimParamType::Float;
  if (s == "int") return AnimParamType::Int;
  if (s == "trigger") return AnimParamType::Trigger;
  r.fail(where, "unknown parameter type \"" + s + "\"");
}

AnimConditionMode conditionMode(const Reader& r, const std::string& s, const std::string& where) {
  if (s == "if") return AnimConditionMode::If;
  if (s == "ifNot") return AnimConditionMode::IfNot;
  if (s == "greater") return AnimConditionMode::Greater;
  if (s == "less") return AnimConditionMode::Less;
  if (s == "equals") return AnimConditionMode::Equals;
  if (s == "notEqual") return AnimConditionMode::NotEqual;
  r.fail(where, "unknown condition mode \"" + s + "\"");
}

}  // namespace

// The source is used only in error messages; the document itself may come from anywhere.
std::unique_ptr<AnimatorController> animatorFromJson(const Json& doc, const std::string& source) {
  Reader r(source);
  r.object(doc, "", {"format", "name", "parameters", "clips", "states", "transitions", "defaultState"});
  if (r.string(doc, "format", "") != "animator/1") r.fail("format", "expected \"animator/1\"");
  auto c = std::make_unique<AnimatorController>(r.string(doc, "name", ""));

  const Json& params = r.array(doc, "parameters", "");
  for (std::size_t i = 0; i < params.size(); ++i) {
    std::string where = "parameters[" + std::to_string(i) + "]";
    const Json& p = r.object(params[i], where, {"name", "type", "default"});
    AnimParameter out;
    out.name = r.string(p, "name", where);
    out.type = paramType(r, r.string(p, "type", where), where + ".type");
    // The type has to be known by now, as it decides which JSON type the default must have and
    // which field receives it. Without a default, the zero or false from AnimParameter stands.
    if (p.contains("default")) {
      const Json& d = p["default"];
      std::string dw = where + ".default";
      switch (out.type) {
        case AnimParamType::Bool:
        case AnimParamType::Trigger:
          if (!d.is_boolean()) r.fail(dw, "expected true or false");
          out.defaultBool = d.get<bool>();
          break;
        case AnimParamType::Float:
          out.defaultFloat = r.number(d, dw);
          break;
        case AnimParamType::Int:
          // A default written as 1.0 is refused here, since the JSON library keeps it as a
          // floating-point number.
          if (!d.is_number_integer()) r.fail(dw, "expected a whole number");
          out.defaultInt = d.get<int>();
          break;
      }
    }
    // Looked up before the push; afterwards the parameter would find itself.
    if (c->findParameter(out.name)) r.fail(where, "parameter \"" + out.name + "\" declared twice");
    c->parameters.push_back(std::move(out));
  }

  const Json& clips = r.array(doc, "clips", "");
  for (std::size_t i = 0; i < clips.size(); ++i) {
    std::string where = "clips[" + std::to_string(i) + "]";
    const Json& cj = r.object(clips[i], where, {"name", "length", "loop", "tracks"});
    AnimClip clip;
    clip.name = r.string(cj, "name", where);
    // The length has no fallback, unlike `loop`. A negative one passes here and is caught by
    // problems() at the end.
    if (!cj.contains("length")) r.fail(where, "missing \"length\"");
    clip.length = r.number(cj["length"], where + ".length");
    clip.loop = r.boolean(cj, "loop", where, false);
    const Json& tracks = r.array(cj, "tracks", where);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
      std::string tw = where + ".tracks[" + std::to_string(t) + "]";
      const Json& tj = r.object(tracks[t], tw, {"path", "position", "rotation"});
      TransformTrack track;
      // Path is optional: without one the track keeps "", the animator's own object.
      track.path = r.string(tj, "path", tw, false);
      const Json& pos = r.array(tj, "position", tw);
      for (std::size_t k = 0; k < pos.size(); ++k) {
        std::string kw = tw + ".position[" + std::to_string(k) + "]";
        const Json& kj = r.object(pos[k], kw, {"time", "value"});
        if (!kj.contains("time") || !kj.contains("value")) r.fail(kw, "needs \"time\" and \"value\"");
        track.position.push_back({r.number(kj["time"], kw + ".time"), r.vec3(kj["value"], kw + ".value")});
      }
      const Json& rot = r.array(tj, "rotation", tw);
      for (std::size_t k = 0; k < rot.size(); ++k) {
        std::string kw = tw + ".rotation[" + std::to_string(k) + "]";
        const Json& kj = r.object(rot[k], kw, {"time", "euler"});
        if (!kj.contains("time") || !kj.contains("euler")) r.fail(kw, "needs \"time\" and \"euler\"");
        // Content gives rotations as three Euler angles; they become quaternions here, once, so
        // the controller holds only quaternions.
        track.rotation.push_back(
            {r.number(kj["time"], kw + ".time"), Quat::euler(r.vec3(kj["euler"], kw + ".euler"))});
      }
      clip.tracks.push_back(std::move(track));
    }
    c->clips.push_back(std::move(clip));
  }

  const Json& states = r.array(doc, "states", "");
  for (std::size_t i = 0; i < states.size(); ++i) {
    std::string where = "states[" + std::to_string(i) + "]";
    const Json& sj = r.object(states[i], where, {"name", "clip", "speed"});
    AnimState s;
    s.name = r.string(sj, "name", where);
    s.clip = r.string(sj, "clip", where, false);
    s.speed = r.number(sj, "speed", where, 1);
    // Transitions and the default state refer to states by name, so a second state of the same
    // name could never be reached through stateIndex().
    if (c->stateIndex(s.name) >= 0) r.fail(where, "state \"" + s.name + "\" declared twice");
    c->states.push_back(std::move(s));
  }

  const Json& transitions = r.array(doc, "transitions", "");
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    std::string where = "transitions[" + std::to_string(i) + "]";
    const Json& tj = r.object(transitions[i], where, {"from", "to", "conditions", "exitTime", "duration"});
    AnimTransition t;
    t.from = r.string(tj, "from", where);
    t.to = r.string(tj, "to", where);
    // Set only when the field is there, which keeps "no exit time" distinct from an exit time of
    // 0.
    if (tj.contains("exitTime")) t.exitTime = r.number(tj["exitTime"], where + ".exitTime");
    t.duration = r.number(tj, "duration", where, 0);
    const Json& conds = r.array(tj, "conditions", where);
    for (std::size_t k = 0; k < conds.size(); ++k) {
      std::string cw = where + ".conditions[" + std::to_string(k) + "]";
      const Json& cj = r.object(conds[k], cw, {"parameter", "mode", "threshold"});
      AnimCondition cond;
      cond.parameter = r.string(cj, "parameter", cw);
      cond.mode = conditionMode(r, r.string(cj, "mode", cw), cw + ".mode");
      // A missing threshold counts as 0 whatever the mode, so "greater" without one is stored as
      // greater than 0.
      cond.threshold = r.number(cj, "threshold", cw, 0);
      t.conditions.push_back(std::move(cond));
    }
    c->transitions.push_back(std::move(t));
  }

  c->defaultState = r.string(doc, "defaultState", "", false);
  // References can be checked only now that all lists are complete, because a transition may name
  // any state. Just the first problem is reported, under the document's name.
  auto problems = c->problems();
  if (!problems.empty()) r.fail("", problems.front());
  return c;
}

std::unique_ptr<AnimatorController> loadAnimatorFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AnimatorLoadError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off: malformed text gives a discarded value instead,
  // which is then reported as an AnimatorLoadError with the file's name.
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) throw AnimatorLoadError(file.string() + ": not valid JSON");
  return animatorFromJson(doc, file.string());
}

}  // namespace plat
