/*
 * Answers script reads and writes of built-in fields and adds the commands hash, wait-still and
 * sounds. builtInField picks the transform or the first living component of the type, tries an
 * animator's own names, then `enabled`; an empty optional tells the caller that the field is not
 * one of these. Values go through the same text conversion as declared fields. The command
 * handlers hold references to the engine, and wait-still to the driver too, so both must outlive
 * them.
 */
#include "platform/headless/inspect_commands.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/headless/world_hash.h"

namespace plat::headless {
namespace {

using Result = ScriptDriver::Result;

// Without a value, returns the current vector as text such as "1,2.5,0". With one, parses into the
// local copy and calls write only on success, so bad text leaves the transform as it was.
Result readOrWriteVec3(Vec3 current, const std::string* value, const std::function<void(Vec3)>& write) {
  Vec3 v = current + Vec3{0, 0, 0};  // no "-0" from a turn's arithmetic
  FieldRef ref(&v);
  if (!value) return Result::success(fieldText(ref));
  std::string error;
  if (!setFieldFromText(ref, *value, error)) return Result::failure(error);
  write(v);
  return Result::success();
}

// Every path gives a result, an unknown field being a failure and not nullopt; the driver relies
// on this when it dereferences the answer for "Transform" unchecked. Rotations are read and
// written as Euler angles.
std::optional<Result> transformField(Transform& t, std::string_view field, const std::string* value) {
  if (field == "position") return readOrWriteVec3(t.position(), value, [&](Vec3 v) { t.setPosition(v); });
  if (field == "localPosition")
    return readOrWriteVec3(t.localPosition(), value, [&](Vec3 v) { t.setLocalPosition(v); });
  if (field == "rotation")
    return readOrWriteVec3(t.eulerAngles(), value, [&](Vec3 v) { t.setEulerAngles(v); });
  if (field == "localRotation")
    return readOrWriteVec3(t.localEulerAngles(), value, [&](Vec3 v) { t.setLocalEulerAngles(v); });
  if (field == "localScale")
    return readOrWriteVec3(t.localScale(), value, [&](Vec3 v) { t.setLocalScale(v); });
  return Result::failure("Transform has no field " + std::string(field));
}

// nullopt means neither the state nor a known parameter, and builtInField then goes on to
// `enabled`. Names are tried in order, so "state" hides a parameter of that name, and a parameter
// called "enabled" hides the component's switch.
std::optional<Result> animatorField(Animator& a, std::string_view field, const std::string* value) {
  if (field == "state") {
    if (value) return Result::failure("the state is the animator's own; set its parameters");
    return Result::success(std::string(a.currentState()));
  }
  const AnimParameter* p = a.controller() ? a.controller()->findParameter(field) : nullptr;
  if (!p) return std::nullopt;
  std::string error;
  switch (p->type) {
    case AnimParamType::Bool:
    case AnimParamType::Trigger: {
      bool b = a.getBool(field);
      if (!value) return Result::success(b ? "true" : "false");
      if (!setFieldFromText(FieldRef(&b), *value, error)) return Result::failure(error);
      // A trigger is written like a bool: "true" sets it and "false" resets it, each through the
      // animator's own call.
      if (p->type == AnimParamType::Trigger && b) a.setTrigger(field);
      if (p->type == AnimParamType::Trigger && !b) a.resetTrigger(field);
      if (p->type == AnimParamType::Bool) a.setBool(field, b);
      return Result::success();
    }
    case AnimParamType::Int: {
      int i = a.getInteger(field);
      if (!value) return Result::success(fieldText(FieldRef(&i)));
      if (!setFieldFromText(FieldRef(&i), *value, error)) return Result::failure(error);
      a.setInteger(field, i);
      return Result::success();
    }
    case AnimParamType::Float: {
      float f = a.getFloat(field);
      if (!value) return Result::success(fieldText(FieldRef(&f)));
      if (!setFieldFromText(FieldRef(&f), *value, error)) return Result::failure(error);
      a.setFloat(field, f);
      return Result::success();
    }
  }
  return std::nullopt;
}

const char* kindWord(AudioEventKind k) {
  switch (k) {
    case AudioEventKind::Play:
      return "play";
    case AudioEventKind::Stop:
      return "stop";
    case AudioEventKind::OneShot:
      return "once";
    default:
      return nullptr;  // muting is not a sound starting or stopping
  }
}

}  // namespace

// The first living component of the type settles the answer, since each path after the match
// returns; a second component of the same type on the object cannot be reached.
std::optional<Result> builtInField(GameObject& object, std::string_view type, std::string_view field,
                                   const std::string* value) {
  if (type == "Transform") return transformField(object.transform(), field, value);
  for (auto& c : object.components()) {
    if (!c->alive() || c->typeName() != type) continue;
    if (auto* a = dynamic_cast<Animator*>(c.get()))
      if (auto r = animatorField(*a, field, value)) return r;
    if (field != "enabled") return std::nullopt;
    bool on = c->enabled();
    if (!value) return Result::success(on ? "true" : "false");
    std::string error;
    if (!setFieldFromText(FieldRef(&on), *value, error)) return Result::failure(error);
    c->setEnabled(on);
    return Result::success();
  }
  return std::nullopt;
}

void addInspectCommands(ScriptDriver& driver, EngineLoop& engine) {
  // The world's fingerprint (positions, turns and the engine log): equal across runs of one seed.
  driver.addCommand("hash", [&engine](const std::vector<std::string>& a) {
    if (!a.empty()) return Result::failure("usage: hash");
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(worldHash(engine.world(), &engine.log())));
    return Result::success(text);
  });
  // Steps until the object has held its place for a quarter of a second (a physics step does not
  // come every frame, so one unchanged frame proves nothing); an error when the limit runs out.
  driver.addCommand("wait-still", [&driver, &engine](const std::vector<std::string>& a) {
    if (a.empty() || a.size() > 2) return Result::failure("usage: wait-still PATH [SECONDS]");
    GameObject* target = driver.resolve(a[0]);
    if (!target) return Result::failure("no object at " + a[0]);
    double limit = 60;
    if (a.size() == 2 && !parseSeconds(a[1], limit))
      return Result::failure("\"" + a[1] + "\" is not a number of seconds");
    constexpr double kStillFor = 0.25;
    constexpr float kTolerance = 1e-4f;
    // A step may destroy the object, so after the first frame it is reached through this
    // reference, which is tested before use, and not through the raw pointer.
    Ref<GameObject> ref(target);
    World& w = engine.world();
    Vec3 last = target->transform().position();
    double stillSince = w.clock().realtime;
    double end = w.clock().realtime + limit;
    while (w.clock().realtime < end) {
      engine.step();
      if (!ref) return Result::failure(a[0] + " is gone");
      Vec3 now = ref->transform().position();
      // Measured from the place where the last counted move ended, not from the previous frame, so
      // slow drift adds up: at 0.00004 a frame the third frame is 0.00012 away, over the
      // tolerance, and the quarter second starts again.
      if ((now - last).magnitude() > kTolerance) {
        last = now;
        stillSince = w.clock().realtime;
      } else if (w.clock().realtime - stillSince >= kStillFor - 1e-9) {
        return Result::success(fieldText(FieldRef(&now)));
      }
    }
    return Result::failure(fmt::format("{} kept moving for {} s", a[0], limit));
  });
  // The sounds started and stopped since the last `sounds`: "play|stop|once CLIP SOURCE" entries
  // joined by "; ", oldest first.
  auto seen = std::make_shared<std::uint64_t>(0);
  // The handler shares one counter across its copies, holding the sequence number of the last
  // event looked at. Starting from 0, it takes sequence numbers to be above 0 and rising.
  driver.addCommand("sounds", [&engine, seen](const std::vector<std::string>& a) {
    if (!a.empty()) return Result::failure("usage: sounds");
    std::string text;
    for (const AudioEvent& e : AudioSystem::of(engine.world()).events()) {
      if (e.sequence <= *seen) continue;
      *seen = e.sequence;
      // The event has been marked as seen by now, so kinds without a word are passed over for good
      // and not met again by the next call.
      const char* word = kindWord(e.kind);
      if (!word) continue;
      text += fmt::format("{}{} {} {}", text.empty() ? "" : "; ", word, e.clip.empty() ? "(none)" : e.clip,
                          e.source);
    }
    return Result::success(text);
  });
}

}  // namespace plat::headless
