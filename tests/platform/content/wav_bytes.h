#pragma once
// WAV files built byte by byte for tests: chunks of any content, so that broken files can be made
// as easily as good ones.

#include <cstdint>
#include <string>

namespace content_test {

inline std::string le16(std::uint32_t v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

// A chunk: id, the body's size, the body and a pad byte when the size is odd.
inline std::string chunk(const std::string& id, const std::string& body) {
  return id + le32(std::uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// The 16-byte body of a "fmt " chunk; blockAlign 0 means channels × bytes per sample.
inline std::string fmtBody(int tag, int channels, std::uint32_t rate, int bits, int blockAlign = 0) {
  int align = blockAlign ? blockAlign : channels * bits / 8;
  return le16(std::uint32_t(tag)) + le16(std::uint32_t(channels)) + le32(rate) +
         le32(rate * std::uint32_t(align)) + le16(std::uint32_t(align)) + le16(std::uint32_t(bits));
}

// "RIFF", the size of the rest, "WAVE" and the chunks.
inline std::string riffWave(const std::string& chunks) {
  return "RIFF" + le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// A plain 16-bit mono PCM file of `frames` silent frames at `rate`.
inline std::string pcm16Mono(std::uint32_t rate, std::uint32_t frames) {
  return riffWave(chunk("fmt ", fmtBody(1, 1, rate, 16)) + chunk("data", std::string(frames * 2, '\0')));
}

}  // namespace content_test
