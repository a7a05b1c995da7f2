/*
 * Checks material properties, how renderers share or copy materials, and that render components
 * can be created by name. A renderer's slots point at materials: sharedMaterial() hands out what
 * is in the slot, while material() first swaps in a private copy. The tests tell the two apart by
 * comparing pointers, then by changing a value on one side and reading the other.
 */
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/render/register.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

TEST(Material, PropertiesByNameWithDefaultsForMissingOnes) {
  Material m("Glow");
  Texture scope("ScopeTex", 512, 512);
  EXPECT_FLOAT_EQ(m.getFloat("GlowBool"), 0);
  // Reading a missing property returns the default without adding it.
  EXPECT_FALSE(m.hasProperty("GlowBool"));
  m.setFloat("GlowBool", 1);
  m.setFloat("GlowBool", 0.5f);
  m.setTexture("_MainTex", &scope);
  m.setColor("_Color", Color::red());
  EXPECT_FLOAT_EQ(m.getFloat("GlowBool"), 0.5f);
  EXPECT_EQ(m.getTexture("_MainTex"), &scope);
  EXPECT_EQ(m.getTexture("_Other"), nullptr);
  EXPECT_EQ(m.getColor("_Color"), Color::red());
  EXPECT_EQ(m.getColor("_Missing"), Color::white());
  EXPECT_TRUE(m.hasProperty("_MainTex"));
  EXPECT_EQ(m.kind(), "Material");
}

TEST(Renderer, ASharedMaterialChangesEveryRendererUsingIt) {
  World world;
  auto& scene = world.createScene("Test");
  Material glow("Glow");
  auto& a = world.createObjectIn(scene, "A").addComponent<MeshRenderer>();
  auto& b = world.createObjectIn(scene, "B").addComponent<SkinnedMeshRenderer>();
  a.setSharedMaterial(&glow);
  // Assigning through setMaterial makes no copy either; both slots hold the same pointer.
  b.setMaterial(&glow);
  EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());  // identity: "added once" checks compare these
  a.sharedMaterial()->setFloat("GlowBool", 1);
  EXPECT_FLOAT_EQ(b.sharedMaterial()->getFloat("GlowBool"), 1);
  Renderer* asBase = b.object().getComponent<Renderer>();
  EXPECT_EQ(asBase, &b);
}

TEST(Renderer, MaterialGivesTheRendererItsOwnCopyOnce) {
  World world;
  auto& scene = world.createScene("Test");
  Material wall("Wall");
  wall.setFloat("_Glossiness", 0.2f);
  auto& r = world.createObjectIn(scene, "R").addComponent<MeshRenderer>();
  // With no material in the slot there is nothing to copy.
  EXPECT_EQ(r.material(), nullptr);
  r.setSharedMaterial(&wall);
  // The first call clones the asset and puts the clone in the slot, so later calls, and
  // sharedMaterial() too, return that same clone.
  Material* own = r.material();
  ASSERT_NE(own, &wall);
  EXPECT_EQ(own->name(), "Wall (Instance)");
  EXPECT_FLOAT_EQ(own->getFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(r.material(), own);
  EXPECT_EQ(r.sharedMaterial(), own);
  own->setFloat("_Glossiness", 0.9f);
  EXPECT_FLOAT_EQ(wall.getFloat("_Glossiness"), 0.2f);

  // A copy of the object keeps shared materials shared and copies the renderer's own ones.
  auto& other = world.createObjectIn(scene, "S").addComponent<MeshRenderer>();
  other.setSharedMaterial(&wall);
  auto& copy = world.instantiate(other.object());
  EXPECT_EQ(copy.getComponent<Renderer>()->sharedMaterial(), &wall);
  auto& ownCopy = world.instantiate(r.object());
  Material* m = ownCopy.getComponent<Renderer>()->sharedMaterial();
  ASSERT_NE(m, nullptr);
  // Had the new object shared the clone, changing one renderer's look would change the other's.
  EXPECT_NE(m, own);
  EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.9f);
  // Swapping back to the asset keeps the copy valid for a second slot.
  r.sharedMaterials().push_back(own);
  // This replaces the first slot alone. The second still points at the clone, so the renderer must
  // keep it alive after it leaves the first.
  r.setSharedMaterial(&wall);
  EXPECT_FLOAT_EQ(r.sharedMaterials()[1]->getFloat("_Glossiness"), 0.9f);
}

TEST(Registry, RenderComponentsByContentName) {
  ComponentRegistry registry;
  registerRenderComponents(registry);
  for (auto name : {"Camera", "MeshRenderer", "SkinnedMeshRenderer", "Light", "PostProcessVolume",
                    "ParticleEffect", "ScopeOverlay"}) {
    auto c = registry.create(name);
    ASSERT_NE(c, nullptr) << name;
    // The name used to create a component must match the one it reports.
    EXPECT_EQ(c->typeName(), name);
  }
}

}  // namespace
