#pragma once
// Groups a camera's renderers into instanced draws: every renderer with the same mesh and picture
// is one draw of many instances, each with its own colours (the material's colour and glow, its
// light map's baked light), so a map costs draws by the kinds of its parts, not by their number. Opaque
// renderers are grouped whatever their order (the depth test sorts them out); see-through ones keep the order
// they came in after all opaque ones, and only neighbours of the same kind share a draw, so blending stays as
// it was authored.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace frontend {

struct DrawItem {
  int mesh = 0;
  const plat::Texture* texture = nullptr;  // none: plain colour
  bool blended = false;
  plat::Mat4 model;
  plat::Color color = plat::Color::white();
  plat::Color emission = plat::Color::black();
  plat::Color baked = plat::Color::black();
};

struct DrawBatch {
  int mesh = 0;
  const plat::Texture* texture = nullptr;
  bool blended = false;
  int first = 0;  // instance index
  int count = 0;
};

class DrawBatches {
 public:
  // Floats per instance: the model matrix and its normal matrix (each column-major), then the
  // colour, the emission and the baked light (each RGBA).
  static constexpr int kFloatsPerInstance = 44;

  void clear();
  void add(const DrawItem& item) { items_.push_back(item); }
  // Groups what was added since clear(); keeps its storage from frame to frame.
  void build();
  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<float>& instances() const { return instances_; }

 private:
  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> order_;
  std::vector<DrawBatch> batches_;
  std::vector<float> instances_;
};

}  // namespace frontend
