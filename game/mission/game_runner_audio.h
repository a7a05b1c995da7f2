#pragma once
// The hold-breath sounds of a mission run.

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"

class GameRunnerAudio {
 public:
  const plat::AudioClip* holdBreath = nullptr;
  const plat::AudioClip* heartbeat = nullptr;
  const plat::AudioClip* breatheOut = nullptr;

  // Unloads the audio data of the three clips.
  void RemoveAudio();
  void visitFields(plat::FieldVisitor& v) {
    v("holdBreath", holdBreath)("heartbeat", heartbeat)("breatheOut", breatheOut);
  }
};
