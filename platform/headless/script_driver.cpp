/*
 * Runs a line-based script against an engine. run reads a line, execute splits it into words and
 * looks up the first in commands_, and the handler's Result becomes an "ok" or "error" reply; the
 * first error ends the run. Handlers find objects through resolve and reach component fields
 * through FieldFinder, with fieldText and setFieldFromText converting between values and text.
 * Handlers keep the driver's address and use its engine, so both must stay in place while commands
 * can run.
 */
#include "platform/headless/script_driver.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/core/date_text.h"
#include "platform/headless/inspect_commands.h"
#include "platform/headless/ui_commands.h"

namespace plat::headless {
namespace {

// Numbers from a script are finite: NaN and infinities would run waits for ever or poison state.
bool parseFloat(std::string_view s, float& out) {
  float v;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole text, so "1.5x" and "" are refused. The result is written last
  // and stays as it was on failure.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}
bool parseInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool parseDouble(std::string_view s, double& out) {
  double v;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Reads exactly `count` numbers separated by commas. When ok comes back false the list may be
// shorter or longer than asked, so callers must test ok before indexing it.
std::vector<float> parseFloats(std::string_view s, std::size_t count, bool& ok) {
  std::vector<float> out;
  ok = true;
  std::size_t start = 0;
  // The test is <= so that a comma at the end leaves one empty part to parse: "1,2," fails instead
  // of passing as two numbers.
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    std::string_view part =
        s.substr(start, comma == std::string_view::npos ? s.size() - start : comma - start);
    float f;
    if (!parseFloat(part, f)) {
      ok = false;
      return out;
    }
    out.push_back(f);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  ok = out.size() == count;
  return out;
}

// 2021-03-07T16:05:09Z (the Z may be left out).
std::optional<TimePoint> parseIsoUtc(std::string_view s) {
  if (s.ends_with('Z')) s.remove_suffix(1);
  // Without the Z the form has exactly 19 characters; the length is tested first, which makes the
  // fixed positions below valid.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, sec;
  if (!parseInt(s.substr(0, 4), y) || !parseInt(s.substr(5, 2), mo) || !parseInt(s.substr(8, 2), d) ||
      !parseInt(s.substr(11, 2), h) || !parseInt(s.substr(14, 2), mi) || !parseInt(s.substr(17, 2), sec))
    return std::nullopt;
  using namespace std::chrono;
  year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
  // ok() refuses dates such as 30 February. The lower bounds are needed because parseInt reads
  // "-5" from a two-character part.
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0) return std::nullopt;
  return TimePoint(sys_days{ymd}) + hours{h} + minutes{mi} + seconds{sec};
}

// Joins names from the root down, as in "Canvas/Panel/Button". Sibling indexes are left out, so
// same-named siblings give the same text.
std::string pathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parentObject(); p; p = p->parentObject()) path = p->name() + "/" + path;
  return path;
}

// Finds a field by a dotted name ("stats.speed", "points[2]") and hands it to fn.
class FieldFinder final : public FieldVisitor {
 public:
  // Keeps a view of the name, whose text must outlive the finder.
  FieldFinder(std::string_view name, std::function<void(const FieldRef&)> fn)
      : rest_(name), fn_(std::move(fn)) {}
  bool found() const { return found_; }

  // Compares the first step of the name with the visited field and passes the remainder to an
  // inner finder. For "points[2].x" the head is "points" and the inner finder gets "[2].x"; there
  // the head is "[2]", which a list element must be visited under to match, and the last finder
  // gets "x".
  void visit(std::string_view name, FieldRef field) override {
    if (found_) return;
    std::string_view head = rest_;
    std::size_t cut = rest_.find_first_of(".[", rest_.front() == '[' ? 1 : 0);
    // A leading bracket step runs through its closing bracket. If that is missing, npos + 1 wraps
    // to 0 and the head is empty.
    if (rest_.front() == '[') cut = rest_.find(']') + 1;
    if (cut != std::string_view::npos && cut < rest_.size()) head = rest_.substr(0, cut);
    if (head != name) return;
    std::string_view tail = head.size() < rest_.size() ? rest_.substr(head.size()) : std::string_view{};
    if (!tail.empty() && tail.front() == '.') tail.remove_prefix(1);
    if (tail.empty()) {
      // From here on visit returns at once, so fn_ is called for the first match alone.
      found_ = true;
      fn_(field);
      return;
    }
    // A field that is neither a record nor a list has nothing below it, so a name that goes on
    // past a plain number stays not found.
    FieldFinder inner(tail, fn_);
    if (auto* r = std::get_if<RecordField>(&field)) r->visit(inner);
    if (auto* l = std::get_if<ListField>(&field))
      for (std::size_t i = 0, n = l->size(); i < n && !inner.found(); ++i) l->element(i, inner);
    found_ = inner.found();
  }

 private:
  std::string_view rest_;
  std::function<void(const FieldRef&)> fn_;
  bool found_ = false;
};

// One step of a path: a name and which sibling of that name (1 for the first).
struct PathStep {
  // A view into the path text, valid only as long as that text.
  std::string_view name;
  int index = 1;
};

// "Enemy[2]" gives the name "Enemy" and index 2. "Enemy[0]" and "Enemy[a]" keep their brackets as
// part of the name, with index 1.
PathStep pathStep(std::string_view part) {
  PathStep step{part};
  if (part.ends_with(']')) {
    std::size_t open = part.rfind('[');
    int n;
    if (open == std::string_view::npos || !parseInt(part.substr(open + 1, part.size() - open - 2), n) ||
        n < 1)
      return step;  // brackets that are not an index belong to the name
    step = {part.substr(0, open), n};
  }
  return step;
}

// Below `from`, the object at the '/'-separated rest, each step counting same-named siblings.
GameObject* walkDown(GameObject& from, std::string_view rest) {
  // An empty rest gives `from` itself. There is no going back: once a step has picked a child, a
  // failure further down returns null even if another sibling of that name would have led on.
  GameObject* at = &from;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    auto step = pathStep(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    GameObject* next = nullptr;
    int seen = 0;
    for (int i = 0; i < at->transform().childCount() && !next; ++i) {
      GameObject& c = at->transform().child(i).object();
      // Inactive children count towards the index, destroyed ones do not.
      if (c.alive() && c.name() == step.name && ++seen == step.index) next = &c;
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

}  // namespace

// Accepts zero but no negative number, and leaves `seconds` alone on failure.
bool parseSeconds(std::string_view text, double& seconds) {
  double v;
  if (!parseDouble(text, v) || v < 0) return false;
  seconds = v;
  return true;
}

// Numbers, vectors, colours and rectangles come out in the form setFieldFromText reads back.
// References show the path of the object, assets their name, and both give "null" when unset;
// lists and records are merely summarised.
std::string fieldText(const FieldRef& field) {
  return std::visit(
      [](auto&& f) -> std::string {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, bool*>) {
          return *f ? "true" : "false";
        } else if constexpr (std::is_same_v<F, int*> || std::is_same_v<F, float*> ||
                             std::is_same_v<F, double*>) {
          return fmt::format("{}", *f);
        } else if constexpr (std::is_same_v<F, std::string*>) {
          return *f;
        } else if constexpr (std::is_same_v<F, Vec2*>) {
          return fmt::format("{},{}", f->x, f->y);
        } else if constexpr (std::is_same_v<F, Vec3*>) {
          return fmt::format("{},{},{}", f->x, f->y, f->z);
        } else if constexpr (std::is_same_v<F, Quat*>) {
          // A turn is shown as three Euler angles, the same form a script writes.
          Vec3 e = f->eulerAngles();
          return fmt::format("{},{},{}", e.x, e.y, e.z);
        } else if constexpr (std::is_same_v<F, Color*>) {
          return fmt::format("{},{},{},{}", f->r, f->g, f->b, f->a);
        } else if constexpr (std::is_same_v<F, Rect*>) {
          return fmt::format("{},{},{},{}", f->x, f->y, f->width, f->height);
        } else if constexpr (std::is_same_v<F, ObjectRefField>) {
          GameObject* o = f.ref->get();
          return o ? pathOf(*o) : "null";
        } else if constexpr (std::is_same_v<F, ComponentRefField>) {
          Component* c = f.get();
          return c ? pathOf(c->object()) : "null";
        } else if constexpr (std::is_same_v<F, AssetField>) {
          const Asset* a = f.get();
          return a ? a->name() : "null";
        } else if constexpr (std::is_same_v<F, EnumField>) {
          int v = f.get();
          // A value outside the known names is shown as its number: with three names, 5 gives "5".
          if (v >= 0 && std::size_t(v) < f.names.size()) return std::string(f.names[std::size_t(v)]);
          return std::to_string(v);
        } else if constexpr (std::is_same_v<F, ListField>) {
          return fmt::format("[{} items]", f.size());
        } else {
          return "{record}";
        }
      },
      field);
}

// Returns whether the text was accepted; `error` is filled only when it was not. The types with
// several numbers are assigned after the whole text has parsed, so a bad last number does not
// leave half a vector behind.
bool setFieldFromText(const FieldRef& field, std::string_view text, std::string& error) {
  bool ok = false;
  std::visit(
      [&](auto&& f) {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, bool*>) {
          if (text == "true" || text == "false") {
            *f = text == "true";
            ok = true;
          }
        } else if constexpr (std::is_same_v<F, int*>) {
          ok = parseInt(text, *f);
        } else if constexpr (std::is_same_v<F, float*>) {
          ok = parseFloat(text, *f);
        } else if constexpr (std::is_same_v<F, double*>) {
          ok = parseDouble(text, *f);
        } else if constexpr (std::is_same_v<F, std::string*>) {
          *f = std::string(text);
          ok = true;
        } else if constexpr (std::is_same_v<F, Vec2*>) {
          // parseFloats sets ok, and v is sure to hold two numbers only when it is true.
          auto v = parseFloats(text, 2, ok);
          if (ok) *f = {v[0], v[1]};
        } else if constexpr (std::is_same_v<F, Vec3*>) {
          auto v = parseFloats(text, 3, ok);
          if (ok) *f = {v[0], v[1], v[2]};
        } else if constexpr (std::is_same_v<F, Quat*>) {
          auto v = parseFloats(text, 3, ok);
          if (ok) *f = Quat::euler(v[0], v[1], v[2]);
        } else if constexpr (std::is_same_v<F, Color*>) {
          auto v = parseFloats(text, 4, ok);
          if (ok) *f = {v[0], v[1], v[2], v[3]};
        } else if constexpr (std::is_same_v<F, Rect*>) {
          auto v = parseFloats(text, 4, ok);
          if (ok) *f = {v[0], v[1], v[2], v[3]};
        } else if constexpr (std::is_same_v<F, EnumField>) {
          // Names are tried before numbers, so a name made of digits wins over the position it
          // would stand for.
          for (std::size_t i = 0; i < f.names.size(); ++i)
            if (f.names[i] == text) {
              f.set(int(i));
              ok = true;
            }
          int n;
          // A number must name one of the values when the names are known.
          if (!ok && parseInt(text, n) && (f.names.empty() || (n >= 0 && std::size_t(n) < f.names.size()))) {
            f.set(n);
            ok = true;
          }
        } else {
          // References, assets, lists and records end here, with ok still false.
          error = "this field cannot be set from a script";
          return;
        }
        if (!ok) error = "\"" + std::string(text) + "\" is not a value of this field";
      },
      field);
  return ok;
}

// The order matters if two groups use the same name, because addCommand replaces an earlier
// handler.
ScriptDriver::ScriptDriver(EngineLoop& engine) : engine_(engine) {
  addCoreCommands();
  addInputCommands(*this, engine);
  addInspectCommands(*this, engine);
}

void ScriptDriver::addCommand(std::string name, Handler handler) {
  commands_[std::move(name)] = std::move(handler);
}

// Splits at blanks and tabs. A quote opens a quoted word only at the word's start, so ab"c d"
// gives two words, while "" gives one empty word, which lets a script pass an empty value.
std::vector<std::string> ScriptDriver::splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      // A quoted word may hold blanks; \" and \\ escape.
      ++i;
      while (i < line.size() && line[i] != '"') {
        // The character after a backslash is taken as it is, whichever it is; a backslash that
        // ends the line stands for itself.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i++];
      }
      // Steps over the closing quote. If the line ended without one, i goes past the end, which
      // the < tests allow for.
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

GameObject* ScriptDriver::resolve(std::string_view path) const {
  World& world = engine_.world();
  if (path.starts_with("**/")) {
    path.remove_prefix(3);
    std::size_t slash = path.find('/');
    auto first = pathStep(path.substr(0, slash));
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Active objects first, in scene order; an inactive one only when no active one matches.
    for (bool activeOnly : {true, false}) {
      GameObject* found = nullptr;
      int seen = 0;
      auto visit = [&](auto&& self, GameObject& o) -> bool {
        // Returning true goes on with the search but skips the children. Nothing is lost in the
        // first pass, as objects below an inactive one are inactive too.
        if (!o.alive() || (activeOnly && !o.activeInHierarchy())) return true;
        if (o.name() == first.name && ++seen == first.index) {
          // The active test covers the first step only; walkDown may end at an inactive object.
          found = walkDown(o, rest);
          if (found) return false;
        }
        for (int i = 0; i < o.transform().childCount(); ++i)
          if (!self(self, o.transform().child(i).object())) return false;
        return true;
      };
      for (int i = 0; i < world.sceneCount() && !found; ++i) {
        if (!world.sceneAt(i).isLoaded()) continue;
        for (GameObject* root : world.sceneAt(i).rootObjects())
          if (!visit(visit, *root)) break;
      }
      if (found) return found;
    }
    return nullptr;
  }
  std::size_t slash = path.find('/');
  auto first = pathStep(path.substr(0, slash));
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Runs on across scenes: if two loaded scenes each have one root named UI, "UI[2]" is the root
  // in the second.
  int seen = 0;
  for (int i = 0; i < world.sceneCount(); ++i) {
    if (!world.sceneAt(i).isLoaded()) continue;
    for (GameObject* root : world.sceneAt(i).rootObjects())
      if (root->alive() && root->name() == first.name && ++seen == first.index) return walkDown(*root, rest);
  }
  return nullptr;
}

// Gives nullopt for blank lines and # comments, so that run prints no reply to them.
std::optional<ScriptDriver::Result> ScriptDriver::execute(std::string_view line) {
  auto words = splitWords(line);
  if (words.empty() || words[0].starts_with("#")) return std::nullopt;
  auto it = commands_.find(words[0]);
  if (it == commands_.end()) return Result::failure("unknown command \"" + words[0] + "\"");
  std::vector<std::string> args(words.begin() + 1, words.end());
  // Handlers report wrong usage by throwing, and this turns it into an error reply. Exceptions
  // derived from std::exception that come from frames stepped inside a handler end here as well.
  try {
    return it->second(args);
  } catch (const std::exception& e) {
    return Result::failure(e.what());
  }
}

std::string ScriptDriver::replyText(const Result& result) {
  if (!result.ok) return "error: " + result.value;
  // A success with an empty value reads as a bare "ok", so reading an empty string field looks the
  // same as a command that returns nothing.
  return result.value.empty() ? "ok" : "ok " + result.value;
}

void ScriptDriver::printReply(std::ostream& out, const Result& result, std::string_view, int) {
  out << replyText(result) << '\n';
}

// Returns 0 at the end of the input, after quit or when goOn says no, 1 after the first failed
// command, and kStopped when the engine has a stop reason.
int ScriptDriver::run(std::istream& in, std::ostream& out, const Reply& reply,
                      const std::function<bool()>& goOn) {
  std::string line;
  int number = 0;
  // quit_ and goOn are asked before reading, so no line is taken from the input and then dropped.
  while (!quit_ && (!goOn || goOn()) && std::getline(in, line)) {
    ++number;
    // Lines ending in CR LF keep the CR after getline, and it would stick to the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto words = splitWords(line);
    // Uses the same test as execute, so the observer hears of a line before it runs only when it
    // holds a command.
    bool command = !words.empty() && !words[0].starts_with("#");
    if (command && observer_.before) observer_.before(line);
    auto result = execute(line);
    if (result && observer_.after) observer_.after(*result);
    // Tested before the reply: a command during which the engine stopped gets no reply line,
    // though the observer has seen its result.
    if (engine_.stopReason()) return kStopped;
    if (!result) continue;
    reply(out, *result, line, number);
    // Flushed per reply, so a program at the other end of a pipe can read the answer before
    // sending its next line.
    out.flush();
    if (!result->ok) return 1;
  }
  return 0;
}

void ScriptDriver::addCoreCommands() {
  // These helpers throw, and execute turns that into the error reply. They are locals, so the
  // handlers capture them by value.
  auto needArgs = [](const std::vector<std::string>& a, std::size_t lo, std::size_t hi, const char* use) {
    if (a.size() < lo || a.size() > hi) throw std::runtime_error(std::string("usage: ") + use);
  };
  auto seconds = [](const std::string& s) {
    double v;
    if (!parseSeconds(s, v)) throw std::runtime_error("\"" + s + "\" is not a number of seconds");
    return v;
  };

  addCommand("step", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 0, 1, "step [N]");
    int n = 1;
    // Zero is accepted and succeeds without a frame.
    if (!a.empty() && (!parseInt(a[0], n) || n < 0))
      return Result::failure("\"" + a[0] + "\" is not a frame count");
    engine_.steps(n);
    return Result::success();
  });
  addCommand("wait", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 1, 1, "wait SECONDS");
    // May return early when the engine stops; the reply is still a success here, and run then ends
    // with kStopped.
    engine_.runFor(seconds(a[0]));
    return Result::success();
  });
  addCommand("wait-for", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 1, 2, "wait-for PATH [SECONDS]");
    double limit = a.size() == 2 ? seconds(a[1]) : 30;
    // Resolves the path afresh on each check, because the object may be created or destroyed
    // between frames.
    auto present = [&] {
      GameObject* o = resolve(a[0]);
      return o && o->activeInHierarchy();
    };
    // Asked once before stepping, so no frame passes when the object is already there.
    if (present() || engine_.runUntil(present, limit)) return Result::success();
    return Result::failure(fmt::format("{} did not appear within {} s", a[0], limit));
  });
  addCommand("exists", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 1, 1, "exists PATH");
    GameObject* o = resolve(a[0]);
    // An inactive object counts as not existing here, although get and set can still reach it.
    return Result::success(o && o->activeInHierarchy() ? "true" : "false");
  });
  // Shared by get and set; the fourth argument, present for set alone, is the value to write. The
  // first living component of the type is searched, its declared fields before the built-in ones,
  // so a declared field named "enabled" hides the component's switch.
  auto withField = [this](const std::vector<std::string>& a,
                          const std::function<Result(const FieldRef&)>& fn) {
    GameObject* o = resolve(a[0]);
    if (!o) return Result::failure("no object at " + a[0]);
    if (a[1] == "Transform") return *builtInField(*o, a[1], a[2], a.size() > 3 ? &a[3] : nullptr);
    for (auto& c : o->components()) {
      if (!c->alive() || c->typeName() != a[1]) continue;
      // A placeholder: when the finder reports a match, fn has already put the real result in its
      // place.
      Result result = Result::failure("");
      FieldFinder finder(a[2], [&](const FieldRef& f) { result = fn(f); });
      c->visitFields(finder);
      if (finder.found()) return result;
      // Makes its own search by type, which ends at this same component, the first living one.
      if (auto r = builtInField(*o, a[1], a[2], a.size() > 3 ? &a[3] : nullptr)) return *r;
      return Result::failure(a[1] + " has no field " + a[2]);
    }
    return Result::failure("no " + a[1] + " on " + a[0]);
  };
  addCommand("get", [=](const std::vector<std::string>& a) {
    needArgs(a, 3, 3, "get PATH TYPE FIELD");
    return withField(a, [](const FieldRef& f) { return Result::success(fieldText(f)); });
  });
  addCommand("set", [=](const std::vector<std::string>& a) {
    needArgs(a, 4, 4, "set PATH TYPE FIELD VALUE");
    return withField(a, [&](const FieldRef& f) {
      std::string error;
      return setFieldFromText(f, a[3], error) ? Result::success() : Result::failure(error);
    });
  });
  addCommand("tree", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 0, 1, "tree [PATH]");
    std::string text;
    // The lambda is passed to itself because it cannot call itself by name.
    auto walk = [&](auto&& self, GameObject& o, int depth) -> void {
      if (!o.alive()) return;
      // A backslash and an n, not a line break, so the whole tree stays in a one-line reply.
      if (!text.empty()) text += "\\n";
      // Two blanks per level. The mark shows an object's own switch, so a child that is inactive
      // only through its parent is not marked.
      text += std::string(std::size_t(depth) * 2, ' ') + o.name() + (o.activeSelf() ? "" : " (inactive)");
      for (int i = 0; i < o.transform().childCount(); ++i)
        self(self, o.transform().child(i).object(), depth + 1);
    };
    if (a.empty()) {
      for (int i = 0; i < engine_.world().sceneCount(); ++i)
        for (GameObject* r : engine_.world().sceneAt(i).rootObjects()) walk(walk, *r, 0);
    } else {
      GameObject* o = resolve(a[0]);
      if (!o) return Result::failure("no object at " + a[0]);
      walk(walk, *o, 0);
    }
    return Result::success(text);
  });
  addCommand("scenes", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 0, 0, "scenes");
    std::string names;
    for (int i = 0; i < engine_.world().sceneCount(); ++i)
      names += (i ? " " : "") + engine_.world().sceneAt(i).name();
    return Result::success(names);
  });
  addCommand("clock", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 2, 2, "clock set ISO8601 | clock advance SECONDS");
    if (a[0] == "advance") {
      // Moves the wall clock alone; the world takes no step. 1.5 becomes 1500000 microseconds, and
      // a negative amount has been refused by seconds.
      engine_.wallClock().advance(std::chrono::microseconds(std::int64_t(seconds(a[1]) * 1e6)));
      return Result::success();
    }
    if (a[0] != "set") return Result::failure("usage: clock set ISO8601 | clock advance SECONDS");
    auto t = parseIsoUtc(a[1]);
    if (!t) return Result::failure("\"" + a[1] + "\" is not a UTC time like 2021-03-07T16:05:09Z");
    engine_.wallClock().set(*t);
    return Result::success(formatGeneralDateTime(*t));
  });
  addCommand("log", [=, this](const std::vector<std::string>& a) {
    needArgs(a, 0, 0, "log");
    std::string text;
    // Takes the lines since the last takeNew, so two `log` commands in a row do not repeat lines.
    // Lines are joined by a written \n, as in tree.
    for (auto& l : engine_.log().takeNew())
      text += (text.empty() ? "" : "\\n") + std::string(l.level == Log::Level::Error ? "error " : "info ") +
              l.text;
    return Result::success(text);
  });
  addCommand("quit", [this](const std::vector<std::string>&) {
    // run looks at this before reading its next line, so the reply to quit itself is still
    // printed.
    quit_ = true;
    return Result::success();
  });
}

}  // namespace plat::headless
