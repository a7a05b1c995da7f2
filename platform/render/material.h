#pragma once
// A material asset: a shader name and properties by name (floats, colours, textures). Materials
// are shared: every renderer that uses one sees a change to it (the highlight lights every
// renderer sharing the material). Identity is the object's address.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace plat {

class Material : public Asset {
 public:
  explicit Material(std::string name, std::string shader = "Standard")
      : Asset(std::move(name)), shader_(std::move(shader)) {}
  // A copy under another name, with the same shader and properties.
  Material(const Material& other, std::string name)
      : Asset(std::move(name)),
        shader_(other.shader_),
        floats_(other.floats_),
        colors_(other.colors_),
        textures_(other.textures_) {}
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  std::string_view kind() const override { return "Material"; }
  const std::string& shader() const { return shader_; }

  void setFloat(std::string_view property, float v) { set(floats_, property, v); }
  // 0 for a property never set.
  float getFloat(std::string_view property) const { return get(floats_, property, 0.f); }
  void setColor(std::string_view property, Color c) { set(colors_, property, c); }
  Color getColor(std::string_view property) const { return get(colors_, property, Color::white()); }
  void setTexture(std::string_view property, const Texture* t) { set(textures_, property, t); }
  const Texture* getTexture(std::string_view property) const {
    return get(textures_, property, static_cast<const Texture*>(nullptr));
  }
  bool hasProperty(std::string_view property) const {
    return floats_.count(property) || colors_.count(property) || textures_.count(property);
  }

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, const Texture*, std::less<>>& textures() const { return textures_; }

 private:
  template <class V>
  static void set(std::map<std::string, V, std::less<>>& m, std::string_view k, V v) {
    auto it = m.find(k);
    if (it == m.end())
      m.emplace(std::string(k), v);
    else
      it->second = v;
  }
  template <class V>
  static V get(const std::map<std::string, V, std::less<>>& m, std::string_view k, V fallback) {
    auto it = m.find(k);
    return it == m.end() ? fallback : it->second;
  }

  std::string shader_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, const Texture*, std::less<>> textures_;
};

}  // namespace plat
