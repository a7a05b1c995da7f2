/*
 * Checks when a particle effect starts, stops and removes its object, by stepping a world in fixed
 * ticks of 0.1. A Ref turns false once its object is destroyed, which is how the tests see the
 * removal.
 */
#include "platform/render/particle_effect.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

using namespace plat;

namespace {

constexpr float kDt = 0.1f;

TEST(ParticleEffect, ACopyPlaysAndIsRemovedAfterItsDuration) {
  World world;
  world.createScene("Test");
  auto& tpl = world.createTemplate("Sparks");
  tpl.addComponent<ParticleEffect>().duration = 0.35f;
  // The template does not play during this step, which moves the clock to 0.1 before the copy is
  // made.
  world.step(kDt);
  Ref<GameObject> copy = &world.instantiate(tpl);
  auto* fx = copy->getComponent<ParticleEffect>();
  EXPECT_FALSE(fx->isPlaying());  // starts in the next start pass
  world.step(kDt);                // t = 0.2: plays until 0.55
  EXPECT_TRUE(fx->isPlaying());
  world.step(kDt);
  world.step(kDt);
  EXPECT_TRUE(copy);
  world.step(kDt);  // t = 0.5
  EXPECT_TRUE(copy);
  world.step(kDt);  // t = 0.6
  EXPECT_FALSE(copy);
  EXPECT_TRUE(world.findTemplate("Sparks"));
}

TEST(ParticleEffect, TheCreatorCanChangeTheDurationBeforeItStarts) {
  World world;
  auto& scene = world.createScene("Test");
  Ref<GameObject> o = &world.createObjectIn(scene, "Flash");
  o->addComponent<ParticleEffect>().duration = 5;
  // The duration is read at the start, not when the component is added: started at 0.1, the effect
  // ends at 0.25, so it is there at 0.2 and gone at 0.3.
  o->getComponent<ParticleEffect>()->duration = 0.15f;
  world.step(kDt);
  world.step(kDt);
  EXPECT_TRUE(o);
  world.step(kDt);
  EXPECT_FALSE(o);
}

TEST(ParticleEffect, LoopingAndKeptEffectsStay) {
  World world;
  auto& scene = world.createScene("Test");
  auto& loopObj = world.createObjectIn(scene, "Fire");
  auto& fire = loopObj.addComponent<ParticleEffect>();
  fire.loop = true;
  fire.duration = 0.1f;
  auto& keptObj = world.createObjectIn(scene, "Smoke");
  auto& smoke = keptObj.addComponent<ParticleEffect>();
  smoke.removeObject = false;
  smoke.duration = 0.2f;
  Ref<GameObject> a = &loopObj, b = &keptObj;
  for (int i = 0; i < 10; ++i) world.step(kDt);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_TRUE(fire.isPlaying());
  // It ran out long before the ten steps were over, but its object stayed, so it can be played
  // again.
  EXPECT_FALSE(smoke.isPlaying());
  smoke.play();
  EXPECT_TRUE(smoke.isPlaying());
  smoke.stop();
  EXPECT_FALSE(smoke.isPlaying());
}

}  // namespace
