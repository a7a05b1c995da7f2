/*
 * Turns a content folder into textures, audio clips, materials, templates, records and scene
 * builders for one world. The constructor reads in a fixed order: assets, then an empty root per
 * template and an instance per record, then their contents, and scenes last. Templates, records
 * and scenes are built with this object as their lookup, so findTemplate and findAsset can be
 * called in the middle of loading. A template named before its turn is built on demand, and its
 * state tells a finished one from one in progress. Later lookups return pointers into lists that
 * no longer grow once loading ends.
 */
#include "platform/content/content.h"

#include <algorithm>
#include <system_error>

#include "platform/anim/controller_json.h"
#include "platform/content/field_reader.h"
#include "platform/content/node_builder.h"
#include "platform/content/png_size.h"
#include "platform/content/wav_info.h"
#include "platform/scene/registry.h"

namespace plat {
namespace fs = std::filesystem;

namespace {
std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "MissionImages/Day1" gives "Day1"; a path without a slash comes back whole.
std::string lastSegment(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The closing slash makes "Hands" match "Hands/Left" but not "HandsOld/Left". An empty folder
// stays empty, and since each path starts with the empty prefix, "" selects everything.
std::string folderPrefix(std::string_view folder) {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  return prefix;
}

// compare clips the range to the path's length, so a path shorter than the prefix is just unequal
// and nothing throws.
bool inFolder(const std::string& path, const std::string& prefix) {
  return path.compare(0, prefix.size(), prefix) == 0;
}

// Regular files under `dir`, as paths relative to it with "/" separators, sorted; hidden files
// (".gitkeep") are skipped.
std::vector<std::string> filesUnder(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder gives an empty list, which is what makes each content subfolder optional.
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      // Skipping the entry alone would still let the iterator walk into a hidden folder and
      // collect the files inside it.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).generic_string());
  }
  // Directory iteration has no specified order. Sorting fixes the load order, and with it which
  // bad file is reported first and the order in which folder items are returned.
  std::sort(out.begin(), out.end());
  return out;
}

// Checks run from coarse to fine: an object, then the right "format", then no key outside `keys`.
// A file of another kind is thus reported by its format and not by some field it happens to have.
// `keys` must list "format" too, or the last loop would reject it.
void checkFormat(const Json& doc, const std::string& file, std::string_view format,
                 std::initializer_list<std::string_view> keys) {
  if (!doc.is_object()) throw ContentError(file, "", "", "expected a JSON object, got " + describeJson(doc));
  // Reading an absent key through a const Json is not allowed, so contains has to come before the
  // [] below.
  if (!doc.contains("format"))
    throw ContentError(file, "", "format", "missing; this file needs \"format\": " + inQuotes(format));
  const Json& f = doc["format"];
  if (!f.is_string() || f.get_ref<const std::string&>() != format)
    throw ContentError(file, "", "format", "expected " + inQuotes(format) + ", got " + f.dump());
  for (auto& [key, v] : doc.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      throw ContentError(file, "", key, "unknown field");
}

// Ties the "name" inside a file to the name taken from its path, so a file that was renamed or
// copied without editing its "name" fails to load.
void checkName(const Json& doc, const std::string& file, const std::string& expected) {
  if (!doc.contains("name")) throw ContentError(file, "", "name", "missing; expected " + inQuotes(expected));
  const Json& n = doc["name"];
  if (!n.is_string() || n.get_ref<const std::string&>() != expected)
    throw ContentError(file, "", "name", n.dump() + " differs from the file's name " + inQuotes(expected));
}
}  // namespace

Content& Content::load(World& world, const fs::path& folder) {
  // Tested before anything is constructed, so a second call throws without reading a file or
  // creating a template.
  if (of(world)) throw std::logic_error("this world already has content loaded");
  return world.addSystem<Content>(world, folder);
}

Content& Content::current() {
  Content* c = of(World::current());
  if (!c) throw std::logic_error("no content is loaded in the current world");
  return *c;
}

Content::Content(World& world, fs::path folder) : world_(world), folder_(std::move(folder)) {
  // The destructor does not run for an object whose constructor throws, so template roots already
  // created in the world have to be destroyed here. The lists hold plain pointers to them and
  // would not do it.
  try {
    loadAllFiles();
  } catch (...) {
    // Leave the world as it was: no half-built templates.
    for (auto* list : {&templates_, &resourceTemplates_})
      for (auto& t : *list)
        if (t->root && t->root->alive()) world_.destroy(*t->root);
    throw;
  }
}

Content::~Content() = default;

// The order matters. Materials look up textures, so textures come first. Template roots and record
// instances are created before any of them is filled, so they can name each other whatever their
// file order. Scene files come last, and their builders are registered only after the last file
// check has passed.
void Content::loadAllFiles() {
  std::error_code ec;
  fs::path configFile = folder_ / "config.json";
  // Without a config.json, config_ keeps its initial empty object, so config() always returns an
  // object.
  if (fs::exists(configFile, ec)) {
    config_ = readContentJson(configFile, "config.json");
    if (!config_.is_object())
      throw ContentError("config.json", "", "", "expected a JSON object, got " + describeJson(config_));
  }
  readTextures();
  readAudio();
  readJsonAssets("materials", ".mat.json", materials_, true);
  readJsonAssets("animators", ".anim.json", animators_, false);
  readTemplates();
  readResources();
  // Some templates may be Ready by now because an earlier one named them; buildTemplate returns at
  // once for those.
  for (auto& t : templates_) buildTemplate(*t);
  for (auto& t : resourceTemplates_) buildTemplate(*t);
  for (auto& r : records_) buildRecord(*r);
  readScenes();
  for (auto& [name, scene] : scenes_) {
    // The callback keeps its own copy of the name and a pointer to this object, and finds the
    // scene by name each time it runs. This Content must therefore live as long as the world may
    // call it.
    std::string n = name;
    world_.registerScene(n, [this, n](World&, Scene& s) { buildScene(n, s); });
  }
}

void Content::readTextures() {
  for (const std::string& rel : filesUnder(folder_ / "textures")) {
    std::string file = "textures/" + rel;
    fs::path p(rel);
    std::string ext = p.extension().string();
    // Lowercasing accepts "Day1.PNG". The unsigned char parameter is needed because tolower is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".png") throw ContentError(file, "", "", "unsupported texture file (textures are PNG images)");
    std::string error;
    auto size = readPngSize(folder_ / "textures" / p, error);
    if (!size) throw ContentError(file, "", "", error);
    // "MissionImages/Day1.png" is stored as "MissionImages/Day1", the key for lookups, while the
    // Texture itself is named "Day1".
    std::string path = (p.parent_path() / p.stem()).generic_string();
    // Held through a unique_ptr so that the Texture keeps its address when the vector grows;
    // materials and callers keep plain pointers to it.
    textures_.push_back({path, std::make_unique<Texture>(p.stem().string(), size->width, size->height,
                                                         (folder_ / "textures" / p).string())});
  }
}

void Content::readAudio() {
  for (const std::string& rel : filesUnder(folder_ / "audio")) {
    std::string file = "audio/" + rel;
    fs::path p(rel);
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".wav") throw ContentError(file, "", "", "unsupported audio file (audio clips are WAV files)");
    fs::path full = folder_ / "audio" / p;
    std::string error;
    auto wav = readWavInfo(full, error);
    if (!wav) throw ContentError(file, "", "", error);
    std::error_code ec;
    // The error_code form lets a failure be reported as a ContentError naming the clip instead of
    // a filesystem_error.
    auto bytes = fs::file_size(full, ec);
    if (ec) throw ContentError(file, "", "", "cannot be read");
    std::string path = (p.parent_path() / p.stem()).generic_string();
    audio_.push_back(
        {path, std::make_unique<AudioClip>(p.stem().string(), wav->seconds, full.string(), bytes)});
  }
}

// Shared by materials and animators. With `materials` set, the Material is made here at once;
// otherwise just the document is kept and findAnimator builds the controller later.
void Content::readJsonAssets(const char* folder, const char* suffix, std::vector<JsonFile>& out,
                             bool materials) {
  for (const std::string& rel : filesUnder(folder_ / folder)) {
    std::string file = std::string(folder) + "/" + rel;
    if (!endsWith(rel, suffix))
      throw ContentError(file, "", "", std::string("expected a ") + suffix + " file");
    Json doc = readContentJson(folder_ / folder / rel, file);
    if (!doc.is_object())
      throw ContentError(file, "", "", "expected a JSON object, got " + describeJson(doc));
    // Cuts the whole double extension: "Wood.mat.json" has 13 characters, the suffix 9, which
    // leaves "Wood".
    std::string path = rel.substr(0, rel.size() - std::string_view(suffix).size());
    JsonFile entry{path, std::move(doc), nullptr};
    if (materials) {
      std::string shader = "Standard";
      const Json& read = entry.document;  // `doc` has been moved into the entry
      if (read.contains("shader")) {
        if (!read["shader"].is_string()) throw ContentError(file, "", "shader", "expected a string");
        shader = read["shader"].get<std::string>();
      }
      entry.material = std::make_unique<Material>(lastSegment(path), shader);
      applyMaterialFile(file, entry.document, *entry.material);
    }
    out.push_back(std::move(entry));
  }
}

// Copies the properties of one material file into `m` and rejects keys it does not know. It calls
// findTexture, so textures_ must already be filled.
void Content::applyMaterialFile(const std::string& file, const Json& doc, Material& m) const {
  auto color = [&](const Json& v, const std::string& field) {
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) throw ContentError(file, "", field, "expected a colour [r, g, b(, a)], got " + describeJson(v));
    // A missing alpha means opaque: [1, 0, 0] becomes (1, 0, 0, 1). Components are not clamped to
    // a range.
    return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                 v.size() == 4 ? v[3].get<float>() : 1.f};
  };
  // Returns a reference into `doc`, not a copy. The loops below compare its begin() with
  // doc[key].end(), which is valid only because both belong to the same object.
  auto object = [&](const char* key) -> const Json& {
    const Json& v = doc[key];
    if (!v.is_object()) throw ContentError(file, "", key, "expected an object of properties");
    return v;
  };
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    // readJsonAssets has already used "shader" to create the material; "format" and "name" are
    // accepted here without being compared with anything.
    if (key == "format" || key == "name" || key == "shader") continue;
    if (key == "color") {
      m.setColor("_Color", color(it.value(), key));
    } else if (key == "colors") {
      for (auto c = object("colors").begin(); c != doc["colors"].end(); ++c)
        m.setColor(c.key(), color(c.value(), "colors." + c.key()));
    } else if (key == "floats") {
      for (auto f = object("floats").begin(); f != doc["floats"].end(); ++f) {
        if (!f.value().is_number()) throw ContentError(file, "", "floats." + f.key(), "expected a number");
        m.setFloat(f.key(), f.value().get<float>());
      }
    } else if (key == "textures") {
      for (auto t = object("textures").begin(); t != doc["textures"].end(); ++t) {
        const Json& v = t.value();
        std::string field = "textures." + t.key();
        if (!v.is_object() || !v.contains("texture") || !v["texture"].is_string())
          throw ContentError(file, "", field, "expected {\"texture\": \"Name\"}");
        const Texture* tex = findTexture(v["texture"].get<std::string>());
        if (!tex)
          throw ContentError(file, "", field, "unknown texture " + inQuotes(v["texture"].get<std::string>()));
        m.setTexture(t.key(), tex);
      }
    } else {
      throw ContentError(file, "", key, "unknown material field");
    }
  }
}

// Templates are known by bare name, whatever subfolder they are in, so "UI/Button.tpl.json" and
// "Menu/Button.tpl.json" clash and the second one throws.
void Content::readTemplates() {
  for (const std::string& rel : filesUnder(folder_ / "templates")) {
    std::string file = "templates/" + rel;
    if (!endsWith(rel, ".tpl.json")) throw ContentError(file, "", "", "expected a .tpl.json file");
    // 9 is the length of ".tpl.json".
    std::string name = lastSegment(rel.substr(0, rel.size() - 9));
    for (auto& t : templates_)
      if (t->path == name)
        throw ContentError(file, "", "", "template " + inQuotes(name) + " is also defined in " + t->file);
    Json doc = readContentJson(folder_ / "templates" / rel, file);
    checkFormat(doc, file, "template/1", {"format", "name", "root"});
    checkName(doc, file, name);
    if (!doc.contains("root")) throw ContentError(file, "", "root", "missing");
    auto t = std::make_unique<TemplateFile>();
    t->file = file;
    t->path = name;
    t->document = std::move(doc);
    // The root is empty for now; buildTemplate fills it later. Having the pointer this early lets
    // other templates refer to it before it is built.
    t->root = &world_.createTemplate(name);
    templates_.push_back(std::move(t));
  }
}

// Items are kept by full path, so unlike in templates/ two folders may each hold an item of the
// same name. Template roots stay empty and record fields unread until the build steps of
// loadAllFiles.
void Content::readResources() {
  for (const std::string& rel : filesUnder(folder_ / "resources")) {
    std::string file = "resources/" + rel;
    if (endsWith(rel, ".tpl.json")) {
      std::string path = rel.substr(0, rel.size() - 9);
      Json doc = readContentJson(folder_ / "resources" / rel, file);
      checkFormat(doc, file, "template/1", {"format", "name", "root"});
      checkName(doc, file, lastSegment(path));
      if (!doc.contains("root")) throw ContentError(file, "", "root", "missing");
      auto t = std::make_unique<TemplateFile>();
      t->file = file;
      t->path = path;
      t->document = std::move(doc);
      t->root = &world_.createTemplate(lastSegment(path));
      resourceTemplates_.push_back(std::move(t));
    } else if (endsWith(rel, ".rec.json")) {
      std::string path = rel.substr(0, rel.size() - 9);
      Json doc = readContentJson(folder_ / "resources" / rel, file);
      checkFormat(doc, file, "record/1", {"format", "type", "fields"});
      if (!doc.contains("type") || !doc["type"].is_string())
        throw ContentError(file, "", "type", "a record needs its type name as a string");
      std::string type = doc["type"].get<std::string>();
      auto instance = RecordRegistry::global().create(type, lastSegment(path));
      // An instance without an object is how the registry answers for a type name it does not
      // have.
      if (!instance.object) throw ContentError(file, "", "type", "unknown record type " + inQuotes(type));
      auto r = std::make_unique<RecordFile>();
      r->file = file;
      r->path = path;
      r->type = type;
      // "fields" may be left out; an empty object lets buildRecord treat both cases alike.
      r->fields = doc.contains("fields") ? doc["fields"] : Json::object();
      r->record = std::move(instance);
      records_.push_back(std::move(r));
    } else {
      throw ContentError(file, "", "", "expected a .tpl.json or .rec.json file");
    }
  }
}

void Content::readScenes() {
  for (const std::string& rel : filesUnder(folder_ / "scenes")) {
    std::string file = "scenes/" + rel;
    if (!endsWith(rel, ".scene.json")) throw ContentError(file, "", "", "expected a .scene.json file");
    // 11 is the length of ".scene.json". Subfolders are dropped, so scene names must be unique
    // across scenes/.
    std::string name = lastSegment(rel.substr(0, rel.size() - 11));
    if (auto it = scenes_.find(name); it != scenes_.end())
      throw ContentError(file, "", "", "scene " + inQuotes(name) + " is also defined in " + it->second.file);
    Json doc = readContentJson(folder_ / "scenes" / rel, file);
    checkFormat(doc, file, "scene/1", {"format", "name", "settings", "objects"});
    checkName(doc, file, name);
    if (doc.contains("settings") && !doc["settings"].is_object())
      throw ContentError(file, "", "settings", "expected an object, got " + describeJson(doc["settings"]));
    // Fills in the default so that sceneSettings can index "settings" on a const document without
    // checking.
    if (!doc.contains("settings")) doc["settings"] = Json::object();
    if (!doc.contains("objects") || !doc["objects"].is_array())
      throw ContentError(file, "", "objects", "expected an array of root nodes");
    scenes_.emplace(name, SceneFile{file, std::move(doc)});
  }
}

// Fills a template's root once. The state changes to Building before any node is read, so if A
// names B and B names A, the nested request for A returns here at once and findTemplate reports A
// as not complete, instead of recursing without end.
void Content::buildTemplate(TemplateFile& t) {
  if (t.state != BuildState::NotStarted) return;
  t.state = BuildState::Building;
  NodeBuilder builder(world_, *this, t.file);
  builder.fillRoot(t.document["root"], *t.root, "root");
  builder.resolve();
  t.state = BuildState::Ready;
}

// Writes the fields into the instance made by readResources. Other records can already point at
// that instance, since it is filled in place.
void Content::buildRecord(RecordFile& r) {
  FieldContext ctx{r.file, "", nullptr, this, &ComponentRegistry::global()};
  readFields(ctx, r.fields, r.type, r.record.visit);
}

std::vector<std::string> Content::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [name, s] : scenes_) out.push_back(name);
  return out;
}

const Json& Content::sceneSettings(std::string_view name) const {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw std::out_of_range("no scene " + inQuotes(name));
  return it->second.document["settings"];
}

// Creates the scene's roots without putting them in a Scene; the caller must place or destroy
// them. A bad node throws after what was built so far is discarded. An unknown name throws
// std::out_of_range.
std::vector<GameObject*> Content::buildSceneObjects(std::string_view name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw std::out_of_range("no scene " + inQuotes(name));
  const SceneFile& scene = it->second;
  NodeBuilder builder(world_, *this, scene.file);
  try {
    const Json& objects = scene.document["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
      builder.createRoot(objects[i], "objects[" + std::to_string(i) + "]");
    // Runs once, after the last root is created, so it works on the complete set of objects.
    builder.resolve();
  } catch (...) {
    builder.discard();
    throw;
  }
  return builder.roots();
}

void Content::buildScene(std::string_view name, Scene& scene) {
  // The objects are built in full before placeInScene is entered, so an error in the file leaves
  // `scene` as it was.
  placeInScene(world_, buildSceneObjects(name), scene);
}

void Content::checkScenes() {
  for (auto& [name, s] : scenes_)
    for (GameObject* root : buildSceneObjects(name)) world_.destroy(*root);
}

// Does not build anything, unlike findTemplate, and sees only templates that came from templates/.
GameObject* Content::findTemplateRoot(std::string_view name) const {
  for (auto& t : templates_)
    if (t->path == name) return t->root;
  return nullptr;
}

std::vector<std::string> Content::templateNames() const {
  std::vector<std::string> out;
  for (auto& t : templates_) out.push_back(t->path);
  return out;
}

GameObject* Content::findResource(std::string_view path) const {
  for (auto& t : resourceTemplates_)
    if (t->path == path) return t->root;
  return nullptr;
}

std::vector<GameObject*> Content::resourceTemplatesIn(std::string_view folder) const {
  std::string prefix = folderPrefix(folder);
  std::vector<GameObject*> out;
  for (auto& t : resourceTemplates_)
    if (inFolder(t->path, prefix)) out.push_back(t->root);
  return out;
}

// Exact equality on the type is what makes the static_cast to T* in loadAll valid.
std::vector<const Content::RecordFile*> Content::recordsIn(std::string_view folder,
                                                           std::type_index type) const {
  std::string prefix = folderPrefix(folder);
  std::vector<const RecordFile*> out;
  for (auto& r : records_)
    if (inFolder(r->path, prefix) && r->record.type == type) out.push_back(r.get());
  return out;
}

// An exact path wins first, so a top-level "Day1" is found even if "A/Day1" exists. Otherwise a
// bare name must match one file: with "A/Day1" and "B/Day1" alone, "Day1" gives nullptr.
template <class A>
A* Content::findAssetFile(const std::vector<AssetFile<A>>& files, std::string_view name) const {
  for (auto& f : files)
    if (f.path == name) return f.asset.get();
  // A name with a slash is a full path and has already failed to match.
  if (name.find('/') != std::string_view::npos) return nullptr;
  A* only = nullptr;
  for (auto& f : files)
    if (lastSegment(f.path) == name) {
      if (only) return nullptr;  // ambiguous: give the folder
      only = f.asset.get();
    }
  return only;
}

// Same rules as findAssetFile, but returns the entry, so callers can take the document, the
// material or the controller from it.
const Content::JsonFile* Content::findJsonFile(const std::vector<JsonFile>& files,
                                               std::string_view name) const {
  for (auto& f : files)
    if (f.path == name) return &f;
  if (name.find('/') != std::string_view::npos) return nullptr;
  const JsonFile* only = nullptr;
  for (auto& f : files)
    if (lastSegment(f.path) == name) {
      if (only) return nullptr;
      only = &f;
    }
  return only;
}

Texture* Content::findTexture(std::string_view name) const { return findAssetFile(textures_, name); }
AudioClip* Content::findAudioClip(std::string_view name) const { return findAssetFile(audio_, name); }
Material* Content::findMaterial(std::string_view name) const {
  const JsonFile* f = findJsonFile(materials_, name);
  return f ? f->material.get() : nullptr;
}
// Points into the materials_ entry itself, which stays in place because the vector is not changed
// after loading.
const Json* Content::materialSource(std::string_view name) const {
  const JsonFile* f = findJsonFile(materials_, name);
  return f ? &f->document : nullptr;
}
const Json* Content::animatorSource(std::string_view name) const {
  const JsonFile* f = findJsonFile(animators_, name);
  return f ? &f->document : nullptr;
}
// Loading checks just that an animator file holds a JSON object; its contents are checked here on
// first use. After a failure no controller is stored, so the next call tries again and throws
// again.
const AnimatorController* Content::findAnimator(std::string_view name) {
  const JsonFile* found = findJsonFile(animators_, name);
  if (!found) return nullptr;
  // The entry belongs to this object's own non-const animators_, so casting away the const added
  // by findJsonFile is valid.
  auto& f = const_cast<JsonFile&>(*found);
  if (!f.controller) {
    std::string file = "animators/" + f.path + ".anim.json";
    try {
      f.controller = animatorFromJson(f.document, file);
    } catch (const AnimatorLoadError& e) {
      std::string what = e.what();
      // ContentError puts the file in front of its message, so a leading "file: " is removed to
      // avoid naming it twice. For "animators/Door.anim.json" that is 24 characters plus 2 for the
      // colon and space.
      if (what.compare(0, file.size() + 2, file + ": ") == 0) what = what.substr(file.size() + 2);
      throw ContentError(file, "", "", what);
    }
  }
  return f.controller.get();
}
std::vector<std::string> Content::animatorNames() const {
  std::vector<std::string> out;
  for (auto& a : animators_) out.push_back(a.path);
  return out;
}

// Files in templates/ come before templates made in code. A template still in progress is returned
// with complete set to false, so the caller can tell a cycle from a missing name, where root is
// null.
ContentLookup::TemplateRoot Content::findTemplate(std::string_view name) {
  for (auto& t : templates_)
    if (t->path == name) {
      buildTemplate(*t);
      return {t->root, t->state == BuildState::Ready};
    }
  // Templates made in code (SceneBuilder) are found too.
  if (GameObject* own = world_.findTemplate(name)) {
    // Resource roots are created in the world under their bare names, so the world can find them
    // as well. They are refused here and stay reachable by path through findResourceTemplate.
    for (auto& t : resourceTemplates_)
      if (t->root == own) return {};
    return {own, true};
  }
  return {};
}

ContentLookup::TemplateRoot Content::findResourceTemplate(std::string_view path) {
  for (auto& t : resourceTemplates_)
    if (t->path == path) {
      buildTemplate(*t);
      return {t->root, t->state == BuildState::Ready};
    }
  return {};
}

// "res" needs the full path of the record, while the other kinds also accept a bare name.
// "animator" may build the controller and so can throw ContentError.
const Asset* Content::findAsset(std::string_view kind, std::string_view name) {
  if (kind == "texture") return findTexture(name);
  if (kind == "sprite") {
    const Texture* t = findTexture(name);
    return t ? &Sprite::fromTexture(*t) : nullptr;
  }
  if (kind == "audio") return findAudioClip(name);
  if (kind == "material") return findMaterial(name);
  if (kind == "animator") return findAnimator(name);
  if (kind == "res")
    for (auto& r : records_)
      if (r->path == name) return r->record.asset;
  return nullptr;
}

}  // namespace plat
