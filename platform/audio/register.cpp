/*
 * Adds the audio source and listener types to the given registry.
 */
#include "platform/audio/register.h"

#include "platform/audio/audio_source.h"

namespace plat {

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>();
  registry.add<AudioListener>();
}

}  // namespace plat
