// Grouping renderers into instanced draws, without a graphics context.

#include <gtest/gtest.h>

#include "frontend/draw_batches.h"
#include "frontend/view_math.h"

using frontend::DrawBatch;
using frontend::DrawBatches;
using frontend::DrawItem;
using plat::Color;

namespace {

DrawItem item(int mesh, const plat::Texture* texture, float x, Color color = Color::white(),
              bool blended = false) {
  DrawItem d;
  d.mesh = mesh;
  d.texture = texture;
  d.blended = blended;
  d.model = plat::Mat4::trs({x, 0, 0}, plat::Quat::identity(), {1, 2, 1});
  d.color = color;
  return d;
}

// The model matrix's x offset of instance n, where the batches put it.
float xOf(const DrawBatches& b, int n) {
  return b.instances()[std::size_t(n) * DrawBatches::kFloatsPerInstance + 12];
}

}  // namespace

TEST(DrawBatches, OpaquePartsOfOneMeshAndPictureAreOneDrawWhateverTheirOrderAndColour) {
  plat::Texture brick("Brick");
  DrawBatches b;
  b.add(item(0, nullptr, 1, {1, 0, 0, 1}));
  b.add(item(1, nullptr, 2));
  b.add(item(0, nullptr, 3, {0, 1, 0, 1}));
  b.add(item(0, &brick, 4));
  b.add(item(1, nullptr, 5));
  b.add(item(0, nullptr, 6));
  b.build();
  ASSERT_EQ(b.batches().size(), 3u);
  struct Want {
    int mesh;
    const plat::Texture* texture;
    std::vector<float> xs;  // in the order they came
  };
  const Want want[] = {{0, nullptr, {1, 3, 6}}, {0, &brick, {4}}, {1, nullptr, {2, 5}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const DrawBatch& got = b.batches()[i];
    EXPECT_EQ(got.mesh, want[i].mesh) << i;
    EXPECT_EQ(got.texture, want[i].texture) << i;
    ASSERT_EQ(got.count, int(want[i].xs.size())) << i;
    for (int n = 0; n < got.count; ++n) EXPECT_EQ(xOf(b, got.first + n), want[i].xs[std::size_t(n)]) << i;
  }
  // Each instance keeps its own colour and the inverse transpose of its model for its normals.
  const float* second = b.instances().data() + std::size_t(1) * DrawBatches::kFloatsPerInstance;
  EXPECT_EQ(second[32 + 1], 1.f) << "the green part's colour";
  plat::Mat4 normal = frontend::normalMatrix(item(0, nullptr, 3).model);
  for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(second[16 + k], normal.m[k]) << k;
}

TEST(DrawBatches, SeeThroughPartsComeLastInTheirOwnOrderSharingOnlyWithNeighbours) {
  DrawBatches b;
  Color glass{1, 1, 1, 0.5f};
  b.add(item(0, nullptr, 1, glass, true));
  b.add(item(0, nullptr, 2, glass, true));
  b.add(item(0, nullptr, 3));
  b.add(item(1, nullptr, 4, glass, true));
  b.add(item(0, nullptr, 5, glass, true));
  b.build();
  ASSERT_EQ(b.batches().size(), 4u);
  std::vector<std::pair<int, int>> got;  // (first x, count)
  for (const DrawBatch& d : b.batches()) got.push_back({int(xOf(b, d.first)), d.count});
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{3, 1}, {1, 2}, {4, 1}, {5, 1}}));
  // Built again, the storage is reused and nothing of the last frame stays.
  b.clear();
  b.add(item(2, nullptr, 7));
  b.build();
  ASSERT_EQ(b.batches().size(), 1u);
  EXPECT_EQ(b.instances().size(), std::size_t(DrawBatches::kFloatsPerInstance));
}
