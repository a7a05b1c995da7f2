/*
 * Sorts the added items through an index list, then walks that order once, writing 44 floats for
 * each item and opening a new batch whenever mesh, texture or blending differs from the batch
 * before. A batch's first and count therefore index straight into the instance array.
 */
#include "frontend/draw_batches.h"

#include <algorithm>
#include <tuple>

#include "frontend/view_math.h"

namespace frontend {

void DrawBatches::clear() {
  items_.clear();
  batches_.clear();
  instances_.clear();
}

void DrawBatches::build() {
  order_.resize(items_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  auto key = [this](std::uint32_t i) {
    const DrawItem& d = items_[i];
    // See-through ones last and in their own order: their index is their key.
    return d.blended ? std::make_tuple(1, 0, static_cast<const plat::Texture*>(nullptr), i)
                     : std::make_tuple(0, d.mesh, d.texture, 0u);
  };
  // Three items of one mesh and texture, the second see-through, sort to 0, 2, 1 and give two
  // batches: first 0 with count 2, then first 2 with count 1.
  std::stable_sort(order_.begin(), order_.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  batches_.clear();
  instances_.resize(items_.size() * kFloatsPerInstance);
  for (std::size_t n = 0; n < order_.size(); ++n) {
    const DrawItem& d = items_[order_[n]];
    const DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
    if (!last || last->mesh != d.mesh || last->texture != d.texture || last->blended != d.blended)
      batches_.push_back({d.mesh, d.texture, d.blended, int(n), 0});
    ++batches_.back().count;
    float* out = instances_.data() + n * kFloatsPerInstance;
    std::copy_n(d.model.m, 16, out);
    plat::Mat4 normal = normalMatrix(d.model);
    std::copy_n(normal.m, 16, out + 16);
    int at = 32;
    for (plat::Color c : {d.color, d.emission, d.baked})
      for (float v : {c.r, c.g, c.b, c.a}) out[at++] = v;
  }
}

}  // namespace frontend
