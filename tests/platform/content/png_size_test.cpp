// The PNG reader the content loader takes a texture's size from: a good image gives its size, and a
// file cut short, damaged or not a PNG at all is refused with its reason.

#include "platform/content/png_size.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "temp_folder.h"

using namespace plat;
using namespace content_test;

namespace {
// A shipped 48 x 48 icon: signature, IHDR at 8, one IDAT chunk from 33 (its data from 41), IEND.
std::string goodPng() {
  std::ifstream in(std::string(SNIPER_REPO_CONTENT) + "/textures/Icons/Alert.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = char(bytes[at] ^ 0x5a);
  return bytes;
}

TEST(PngSize, AGoodImageGivesItsSize) {
  TempFolder folder;
  folder.write("a.png", goodPng());
  std::string error;
  auto size = readPngSize(folder.path() / "a.png", error);
  ASSERT_TRUE(size) << error;
  EXPECT_EQ(size->width, 48);
  EXPECT_EQ(size->height, 48);
}

TEST(PngSize, CutShortDamagedOrForeignFilesAreRefusedWithTheirReason) {
  const std::string png = goodPng();
  ASSERT_GT(png.size(), 100u);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // how the error starts
  };
  const Case cases[] = {
      {"empty", "", "not a PNG image"},
      {"text", "hello, this is not a picture", "not a PNG image"},
      {"a damaged signature", flipped(png, 1), "not a PNG image"},
      {"cut inside the header", png.substr(0, 20), "broken PNG header ("},
      {"a damaged header (its checksum fails)", flipped(png, 18), "broken PNG header ("},
      {"cut inside the image data", png.substr(0, 200), "broken PNG image ("},
      {"damaged image data", flipped(png, 300), "broken PNG image ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.write("a.png", c.bytes);
    std::string error;
    EXPECT_FALSE(readPngSize(folder.path() / "a.png", error));
    EXPECT_TRUE(error.starts_with(c.reason)) << error;
  }
  std::string error;
  EXPECT_FALSE(readPngSize("/no/such/file.png", error));
  EXPECT_EQ(error, "cannot be read");
}
}  // namespace
