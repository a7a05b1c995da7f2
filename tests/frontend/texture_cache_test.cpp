// Texture files decoded for the window, and the cache that uploads each texture asset once.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "frontend/texture_cache.h"

using namespace plat;
using frontend::TextureCache;
using frontend::TexturePixels;

namespace {

// Writes small PNG files into a folder of its own per process and runs them through the decoder
// and the cache. No graphics context is needed: the cache's backend is a pair of recorders, one
// noting the width of each upload and handing out names 1, 2, 3 and so on, the other noting each
// released name. The tests compare those records with the handles and counts the cache reports.
struct TextureFiles : testing::Test {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sniper-textures-" + std::to_string(::getpid()));
  std::vector<unsigned> released;
  std::vector<int> uploadedWidths;
  unsigned nextName = 1;

  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // A 2 x 2 picture: red and green on the top row, blue and half-transparent white below.
  std::string writeQuadrants(const char* name) {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string path = (folder / name).string();
    EXPECT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, rgba, 8));
    return path;
  }
  TextureCache::Backend backend() {
    // Names start at 1, which keeps 0 free to mean "no upload". Both callbacks hold `this`, so a
    // cache made from them must end before the fixture does.
    return {[this](const TexturePixels& p) {
              uploadedWidths.push_back(p.width);
              return nextName++;
            },
            [this](unsigned name) { released.push_back(name); }};
  }
};

}  // namespace

TEST_F(TextureFiles, APngDecodesToRowsFromTheBottomAndItsMean) {
  TexturePixels p;
  std::string error;
  ASSERT_TRUE(frontend::loadPng(writeQuadrants("q.png"), p, error)) << error;
  ASSERT_EQ(p.width, 2);
  ASSERT_EQ(p.height, 2);
  EXPECT_EQ(p.at(0, 1), (Color{1, 0, 0, 1}));  // the file's top row is the upload's last
  EXPECT_EQ(p.at(1, 1), (Color{0, 1, 0, 1}));
  EXPECT_EQ(p.at(0, 0), (Color{0, 0, 1, 1}));
  // Red is full in two of the four texels (red and white), so its mean is 2/4; green and blue work
  // out alike. Alpha does not weight the colours: weighted, red would be about 0.375.
  Color mean = p.average();
  EXPECT_NEAR(mean.r, 0.5f, 1e-3f);
  EXPECT_NEAR(mean.g, 0.5f, 1e-3f);
  EXPECT_NEAR(mean.b, 0.5f, 1e-3f);
  EXPECT_NEAR(mean.a, (3 * 255 + 128) / (4 * 255.f), 1e-3f);

  TexturePixels none;
  EXPECT_FALSE(frontend::loadPng((folder / "missing.png").string(), none, error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  // This file exists but cannot be decoded, a different failure from the missing path above.
  std::filesystem::path junk = folder / "junk.png";
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a picture", f);
  std::fclose(f);
  EXPECT_FALSE(frontend::loadPng(junk.string(), none, error));
}

TEST_F(TextureFiles, EachAssetIsUploadedOnceAndReleasedWhenItGoes) {
  std::string file = writeQuadrants("q.png");
  auto day = std::make_unique<Texture>("Day", 2, 2, file);
  Texture night("Night", 2, 2, file);  // another asset of the same file: its own upload
  {
    TextureCache cache(backend());
    unsigned d = cache.handle(*day);
    EXPECT_NE(d, 0u);
    EXPECT_EQ(cache.handle(*day), d);
    EXPECT_NEAR(cache.average(*day).r, 0.5f, 1e-3f);
    unsigned n = cache.handle(night);
    EXPECT_NE(n, d);
    EXPECT_EQ(cache.uploads(), 2);
    EXPECT_EQ(uploadedWidths, (std::vector<int>{2, 2}));

    // The cache outlives the asset here. Only Day's name may be released; Night keeps its name and
    // costs no further upload.
    day.reset();
    cache.releaseUnused();
    EXPECT_EQ(released, (std::vector<unsigned>{d}));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.handle(night), n);
    EXPECT_EQ(cache.uploads(), 2);
  }
  EXPECT_EQ(released.size(), 2u);  // the cache's end releases the rest
}

TEST_F(TextureFiles, TexturesWithoutReadablePixelsHaveNoUploadAndAreTriedOnce) {
  std::filesystem::path junk = folder / "junk.png";
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a picture", f);
  std::fclose(f);
  // Three ways to have no pixels: no file path, a path to nothing, and a file that is not a
  // picture.
  const Texture cases[] = {Texture("Made in code"), Texture("Gone", 4, 4, (folder / "gone.png").string()),
                           Texture("Junk", 4, 4, junk.string())};
  TextureCache cache(backend());
  for (const Texture& t : cases) {
    EXPECT_EQ(cache.handle(t), 0u) << t.name();
    EXPECT_EQ(cache.handle(t), 0u) << t.name();
    EXPECT_EQ(cache.average(t), Color::white()) << t.name();
  }
  EXPECT_EQ(cache.uploads(), 0);
  EXPECT_TRUE(uploadedWidths.empty());
  // Failures are kept as entries too: six handle calls leave three entries and no upload.
  EXPECT_EQ(cache.size(), 3u);
}
