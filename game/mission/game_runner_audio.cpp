/*
 * Unloads the run's three hold-breath clips, skipping any left unset.
 */
#include "game/mission/game_runner_audio.h"

void GameRunnerAudio::RemoveAudio() {
  for (const plat::AudioClip* c : {holdBreath, heartbeat, breatheOut})
    if (c) c->unloadAudioData();
}
