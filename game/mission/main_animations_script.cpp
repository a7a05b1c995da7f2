/*
 * Plays the rifle's animations and their sounds and keeps canPlayAnimation, the flag that tells
 * whether the rifle may act. A state change plays the clip, lowers the flag and starts a routine
 * that waits out the clip, raises the flag again and empties curentState. Delayed sounds run in
 * routines of their own. Set-up happens lazily, on the first call that needs the animator or the
 * rifle.
 */
#include "game/mission/main_animations_script.h"

#include "game/targets/ports/map_runner.h"

void MainAnimationsScript::visitFields(plat::FieldVisitor& v) {
  v("canPlayAnimation", canPlayAnimation)("Fire", Fire)("fireSound", fireSound)(
      "FireSoundStart", FireSoundStart)("Reload", Reload)("reloadSound", reloadSound)(
      "reloadSoundStart", reloadSoundStart)("StartAnimation", StartAnimation)(
      "startAnimSound", startAnimSound)("startAnimSoundStart", startAnimSoundStart)(
      "curentState", curentState)("animator", animator)("gun", gun)("gunScript", gunScript);
}

void MainAnimationsScript::setAnimation() {
  setUp_ = true;
  animator = getComponent<plat::Animator>();
  gun = &object();
  // Held as a Component reference; rifle() casts it back to AnimatedRifle on each use.
  if (auto* r = getComponent<AnimatedRifle>()) gunScript = dynamic_cast<plat::Component*>(r);
  if (MapRunner* runner = MapRunner::curent()) {
    // The handler stays registered with the runner, so it holds a Ref and tests it instead of
    // capturing a raw this that could dangle.
    plat::Ref<MainAnimationsScript> self(this);
    runner->RemoveAllAudioSistemDel.add([self] {
      if (auto* s = self.get()) s->RemoveSound();
    });
  }
}

void MainAnimationsScript::setUpOnce() {
  if (!setUp_) setAnimation();
}

AnimatedRifle* MainAnimationsScript::rifle() { return dynamic_cast<AnimatedRifle*>(gunScript.get()); }

float MainAnimationsScript::getAnimationTime(const animationsNameAndSpeed& animation) {
  // Speed divides the clip length below: a 3 second clip at speed 2 takes 1.5 seconds. An unknown
  // clip name gives 0, which leaves only the half-second wait in returnCanPlayAnimation.
  if (!animator || animation.speed == 0) return 0;
  for (const auto& clip : animator->clips())
    if (clip.name == animation.name) return clip.length / animation.speed;
  return 0;
}

void MainAnimationsScript::ChangeCurentStateAnimation(const animationsNameAndSpeed& newState,
                                                      bool goBackAnimation) {
  setUpOnce();
  // A request for the state already running is dropped, so the clip isn't restarted and no second
  // return routine is started.
  if (curentState == newState.name) return;
  if (animator) animator->play(newState.name);
  curentState = newState.name;
  if (goBackAnimation) {
    canPlayAnimation = false;
    startRoutine(returnCanPlayAnimation(newState));
  }
}

// The state is taken by value because the routine resumes after its caller has returned. A 2
// second clip at speed 1 gives the rifle back after 2.5 seconds.
plat::Routine MainAnimationsScript::returnCanPlayAnimation(animationsNameAndSpeed state) {
  co_await plat::waitSeconds(getAnimationTime(state) + kBackToReadySeconds);
  canPlayAnimation = true;
  curentState.clear();
  if (AnimatedRifle* r = rifle()) r->ShowGui();
}

plat::Routine MainAnimationsScript::startSoundByAnimation(const plat::AudioClip* sound, float time) {
  co_await plat::waitSeconds(time);
  if (AnimatedRifle* r = rifle()) r->playSound(const_cast<plat::AudioClip*>(sound));
}

// Without a delay the sound plays at once rather than a frame later.
void MainAnimationsScript::playSoundAfter(const plat::AudioClip* sound, float time) {
  if (!sound) return;
  if (time > 0) {
    startRoutine(startSoundByAnimation(sound, time));
  } else if (AnimatedRifle* r = rifle()) {
    r->playSound(const_cast<plat::AudioClip*>(sound));
  }
}

void MainAnimationsScript::CanPlayAnimatonNext() {
  canPlayAnimation = true;
  if (AnimatedRifle* r = rifle()) r->ShowGui();
}

void MainAnimationsScript::FireAnimation() {
  setUpOnce();
  startRoutine(setFireAnimationState());
}

plat::Routine MainAnimationsScript::setFireAnimationState() {
  ChangeCurentStateAnimation(Fire, true);
  playSoundAfter(fireSound, FireSoundStart);
  curentState.clear();  // so that the next shot plays Fire again
  co_return;
}

void MainAnimationsScript::ReloadAnimation() {
  // The state change also runs the set-up, so the rifle is known by the time the sound asks for
  // it.
  ChangeCurentStateAnimation(Reload, true);
  playSoundAfter(reloadSound, reloadSoundStart);
}

void MainAnimationsScript::StartAnimationAnimation() {
  setUpOnce();
  playSoundAfter(startAnimSound, startAnimSoundStart);
}

float MainAnimationsScript::GetReloadTime() {
  setUpOnce();
  return getAnimationTime(Reload);
}

float MainAnimationsScript::GetStartAnimTime() {
  setUpOnce();
  return getAnimationTime(StartAnimation);
}

void MainAnimationsScript::unload(const plat::AudioClip* clip) {
  if (clip) clip->unloadAudioData();
}

void MainAnimationsScript::RemoveSound() {
  unload(fireSound);
  unload(reloadSound);
  unload(startAnimSound);
}
