/*
 * Turns a WAV file into interleaved stereo floats by way of SDL's converter. Each failure fills
 * error and returns null, and SDL's own buffer is freed once on every path that got one.
 */
#include "frontend/sound.h"

#include <SDL.h>

#include <cstring>

namespace frontend {

std::shared_ptr<const Sound> loadWav(const std::string& file, int sampleRate, std::string& error) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) {
    error = std::string("cannot decode ") + file + " (" + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, int(spec.freq), AUDIO_F32SYS, Sound::kChannels,
                        sampleRate) < 0) {
    error = std::string("cannot convert ") + file + " (" + SDL_GetError() + ")";
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size: a len_mult
  // of 8 on 1000 bytes asks for 8000. len_cvt then tells how many bytes are the result.
  std::vector<Uint8> buffer(std::size_t(length) * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("cannot convert ") + file + " (" + SDL_GetError() + ")";
    return nullptr;
  }
  int bytes = cvt.needed ? cvt.len_cvt : int(length);
  auto sound = std::make_shared<Sound>();
  sound->sampleRate = sampleRate;
  sound->samples.resize(std::size_t(bytes) / sizeof(float));
  std::memcpy(sound->samples.data(), buffer.data(), sound->samples.size() * sizeof(float));
  // frames() counts whole left and right pairs, so a leftover half is dropped.
  if (sound->samples.size() % Sound::kChannels) sound->samples.pop_back();
  return sound;
}

}  // namespace frontend
