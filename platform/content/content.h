#pragma once
// The game's content folder loaded into a world:
//   scenes/<Name>.scene.json        {"format": "scene/1", "name": ..., "settings": {...}, "objects": [nodes]}
//   templates/<Name>.tpl.json       {"format": "template/1", "name": ..., "root": node}
//   resources/<Folder>/<Name>.tpl.json   templates kept by folder (catalogue items, hand models)
//   resources/<Folder>/<Name>.rec.json   {"format": "record/1", "type": "ShopItem", "fields": {...}}
//   animators/<Name>.anim.json      controllers (format in platform/anim/controller_json.h),
//                                   named by fields as {"animator": "Name"}
//   materials/<Name>.mat.json       {"shader": ..., "color": [r, g, b, a] (the "_Color" property),
//                                    "colors": {...}, "floats": {...}, "textures": {"p": {"texture": ...}}}
//   textures/**/<Name>.png          name and size
//   audio/**/<Name>.wav             name, length (from the WAV header) and byte size
//   config.json                     a JSON object (server address, key file, advert and product ids)
// Nodes and field values are described in node_builder.h and field_reader.h. Other folders (such
// as the driver's scripts/) are not content and are left alone.
//
// Loading checks every file: templates, resource items and records are built at once; scene files
// are read and checked for their format, then registered with the world so that
// World::loadSceneAdditive builds them. The first problem is thrown as a ContentError.
//
// Folder items come sorted by their path under the folder. The same shared objects are returned
// on every call: state written on a template is seen by everything that reaches it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_error.h"
#include "platform/content/content_lookup.h"
#include "platform/content/json_file.h"
#include "platform/content/record_registry.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

namespace plat {

class Content final : public WorldSystem, public ContentLookup {
 public:
  // Loads `folder` (a missing folder is empty content) and adds it to the world's systems.
  static Content& load(World& world, const std::filesystem::path& folder);
  // The content of a world; nullptr when none was loaded.
  static Content* of(const World& world) { return world.system<Content>(); }
  // The content of the current world; throws std::logic_error when none was loaded.
  static Content& current();

  // Use load(); public for World::addSystem.
  Content(World& world, std::filesystem::path folder);
  ~Content() override;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  World& world() const { return world_; }
  const std::filesystem::path& folder() const { return folder_; }

  // --- scenes
  std::vector<std::string> sceneNames() const;
  bool hasScene(std::string_view name) const { return scenes_.count(name) != 0; }
  // The scene file's "settings" object.
  const Json& sceneSettings(std::string_view name) const;
  // Builds the scene's objects at the end of `scene`'s roots; throws ContentError and leaves the
  // scene untouched on a bad file. An active scene activates the new objects at once.
  void buildScene(std::string_view name, Scene& scene);
  // Builds every scene aside and throws the first error (nothing is kept, no hook runs).
  void checkScenes();

  // --- templates
  GameObject* findTemplateRoot(std::string_view name) const;
  std::vector<std::string> templateNames() const;

  // --- resources ("Folder/" or "Folder"; "" for all)
  GameObject* findResource(std::string_view path) const;  // "Folder/Name" of a resource template
  template <class T>
  std::vector<T*> loadAll(std::string_view folder) const;
  // Templates of the folder whose root carries a C, as that component.
  template <class C>
  std::vector<C*> loadAllTemplatesWith(std::string_view folder) const {
    std::vector<C*> out;
    for (GameObject* t : loadAll<GameObject>(folder))
      if (C* c = t->getComponent<C>()) out.push_back(c);
    return out;
  }

  // --- assets, by path under their folder without the extension ("MissionImages/Day1"); a bare
  // name ("Day1") also finds the asset when only one has that name.
  Texture* findTexture(std::string_view name) const;
  AudioClip* findAudioClip(std::string_view name) const;
  Material* findMaterial(std::string_view name) const;
  const Json* materialSource(std::string_view name) const;
  const Json* animatorSource(std::string_view name) const;
  // The controller of animators/<name>.anim.json, built on first use; throws ContentError on a
  // bad file; nullptr when there is no such file.
  const AnimatorController* findAnimator(std::string_view name);
  std::vector<std::string> animatorNames() const;
  // config.json; an empty object when there is none.
  const Json& config() const { return config_; }

  // ContentLookup
  TemplateRoot findTemplate(std::string_view name) override;
  TemplateRoot findResourceTemplate(std::string_view path) override;
  const Asset* findAsset(std::string_view kind, std::string_view name) override;

 private:
  enum class BuildState { NotStarted, Building, Ready };
  struct TemplateFile {
    std::string file;  // relative to the content folder
    std::string path;  // "Name" or "Folder/Name"
    Json document;
    GameObject* root = nullptr;
    BuildState state = BuildState::NotStarted;
  };
  struct RecordFile {
    std::string file;
    std::string path;
    std::string type;
    Json fields;
    RecordRegistry::Instance record;
  };
  struct SceneFile {
    std::string file;
    Json document;
  };
  template <class A>
  struct AssetFile {
    std::string path;  // under the asset folder, without the extension
    std::unique_ptr<A> asset;
  };
  struct JsonFile {
    std::string path;
    Json document;
    std::unique_ptr<Material> material;              // materials only
    std::unique_ptr<AnimatorController> controller;  // animators, built on first use
  };

  void loadAllFiles();
  void readTextures();
  void readAudio();
  void readJsonAssets(const char* folder, const char* suffix, std::vector<JsonFile>& out, bool materials);
  void applyMaterialFile(const std::string& file, const Json& doc, Material& material) const;
  void readTemplates();
  void readResources();
  void readScenes();
  void buildTemplate(TemplateFile& t);
  void buildRecord(RecordFile& r);
  std::vector<GameObject*> buildSceneObjects(std::string_view name);
  std::vector<const RecordFile*> recordsIn(std::string_view folder, std::type_index type) const;
  std::vector<GameObject*> resourceTemplatesIn(std::string_view folder) const;
  template <class A>
  A* findAssetFile(const std::vector<AssetFile<A>>& files, std::string_view name) const;
  const JsonFile* findJsonFile(const std::vector<JsonFile>& files, std::string_view name) const;

  World& world_;
  std::filesystem::path folder_;
  Json config_ = Json::object();
  std::vector<AssetFile<Texture>> textures_;
  std::vector<AssetFile<AudioClip>> audio_;
  std::vector<JsonFile> materials_;
  std::vector<JsonFile> animators_;
  std::vector<std::unique_ptr<TemplateFile>> templates_;          // templates/, by name
  std::vector<std::unique_ptr<TemplateFile>> resourceTemplates_;  // resources/, by path
  std::vector<std::unique_ptr<RecordFile>> records_;              // resources/, by path
  std::map<std::string, SceneFile, std::less<>> scenes_;
};

template <class T>
std::vector<T*> Content::loadAll(std::string_view folder) const {
  if constexpr (std::is_same_v<T, GameObject>) {
    return resourceTemplatesIn(folder);
  } else if constexpr (std::is_same_v<T, Texture> || std::is_same_v<T, AudioClip>) {
    const auto& files = [this]() -> const auto& {
      if constexpr (std::is_same_v<T, Texture>)
        return textures_;
      else
        return audio_;
    }
    ();
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<T*> out;
    for (auto& f : files)
      if (f.path.compare(0, prefix.size(), prefix) == 0) out.push_back(f.asset.get());
    return out;
  } else {
    static_assert(
        requires { T::kTypeName; }, "loadAll takes GameObject, Texture, AudioClip or a record type");
    std::vector<T*> out;
    for (const RecordFile* r : recordsIn(folder, typeid(T)))
      out.push_back(static_cast<T*>(r->record.object.get()));
    return out;
  }
}

}  // namespace plat
