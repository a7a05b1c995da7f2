/*
 * Checks that render state written through the static RenderSettings and Lightmaps calls reads
 * back unchanged, and that constructing another World brings that state back to its defaults. The
 * light and post-process tests cover the switches: a light is on only while its object is active
 * and the component itself is enabled.
 */
#include "platform/render/render_settings.h"

#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/post_processing.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

TEST(RenderSettings, NightModeSwitchesFogSkyLightMapsAndSun) {
  World world;
  auto& scene = world.createScene("Test");
  Material nightSky("NightSky");
  Texture dir0("Dir0"), col0("Col0"), dir1("Dir1"), col1("Col1");
  auto& sunObj = world.createObjectIn(scene, "Sun");
  auto& sun = sunObj.addComponent<Light>();
  auto& post = world.createObjectIn(scene, "Post").addComponent<PostProcessVolume>();

  EXPECT_FALSE(RenderSettings::fog());
  RenderSettings::setFog(true);
  RenderSettings::setFogColor(Color::black());
  RenderSettings::setSkybox(&nightSky);
  Lightmaps::set({{&dir0, &col0}, {&dir1, &col1}});
  sun.setIntensity(0.02f);
  sunObj.transform().setEulerAngles({30, -60, 0});
  post.object().setActive(false);

  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), Color::black());
  EXPECT_EQ(RenderSettings::skybox(), &nightSky);
  ASSERT_EQ(Lightmaps::current().size(), 2u);
  EXPECT_EQ(Lightmaps::current()[1].color, &col1);
  EXPECT_FLOAT_EQ(sun.intensity(), 0.02f);
  // The direction is compared with a quaternion built from the same angles, so the test ties the
  // light to the Euler convention of Quat and needs no hard-coded vector.
  Vec3 f = sun.transform().forward();
  Vec3 expected = Quat::euler(30, -60, 0) * Vec3::forward();
  EXPECT_NEAR(f.x, expected.x, 1e-5f);
  EXPECT_NEAR(f.y, expected.y, 1e-5f);
  EXPECT_FALSE(post.isActiveAndEnabled());
  Lightmaps::clear();
  EXPECT_TRUE(Lightmaps::current().empty());

  // Settings belong to the world.
  World other;
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST(Light, SwitchedThroughItsObject) {
  World world;
  auto& scene = world.createScene("Test");
  auto& lamp = world.createObjectIn(scene, "Lamp").addComponent<Light>();
  lamp.setType(LightType::Point);
  EXPECT_TRUE(lamp.isOn());
  lamp.object().setActive(false);
  EXPECT_FALSE(lamp.isOn());
  lamp.object().setActive(true);
  // The object is active again here, so the component's own switch alone must turn the lamp off.
  lamp.setEnabled(false);
  EXPECT_FALSE(lamp.isOn());
  // A negative intensity is stored as 0, not as its absolute value and not as an error.
  lamp.setIntensity(-1);
  EXPECT_FLOAT_EQ(lamp.intensity(), 0);
}

TEST(PostProcessVolume, EffectsByName) {
  PostProcessVolume v;
  EXPECT_FALSE(v.effectEnabled("Bloom"));
  v.setEffectEnabled("Bloom", true);
  v.setEffectEnabled("Vignette", false);
  EXPECT_TRUE(v.effectEnabled("Bloom"));
  EXPECT_FALSE(v.effectEnabled("Vignette"));
  v.setEffectEnabled("Bloom", false);
  EXPECT_FALSE(v.effectEnabled("Bloom"));
  // Switching an effect off keeps its entry: Bloom and Vignette are both off by now, yet two
  // entries remain.
  EXPECT_EQ(v.effects.size(), 2u);
}

}  // namespace
