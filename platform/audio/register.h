#pragma once
// Content names of the audio module's components.

#include "platform/scene/registry.h"

namespace plat {

// AudioSource, AudioListener.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace plat
