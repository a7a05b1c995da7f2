// An image whose sprite is named in a scene file draws that texture: content to draw list.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "frontend/ui_draw_list.h"
#include "platform/content/content.h"
#include "platform/render/screen.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_system.h"

using namespace plat;

TEST(ContentSprites, AnImagesSpriteFieldNamesATextureOfTheContent) {
  // A static's initialiser runs once per process, so repeating the test in one run does not
  // register the components in the global registry twice.
  static bool registered = [] {
    registerUiComponents(ComponentRegistry::global());
    return true;
  }();
  (void)registered;
  // The process id in the name keeps two test processes running at once out of each other's
  // folder.
  auto folder = std::filesystem::temp_directory_path() / ("sniper-sprites-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "textures" / "Icons");
  std::filesystem::create_directories(folder / "scenes");
  // Three by two pixels of four bytes, 24 bytes in all; the 12 passed to the writer is one row's
  // length, 3 * 4.
  const unsigned char rgba[3 * 2 * 4] = {};
  ASSERT_TRUE(stbi_write_png((folder / "textures" / "Icons" / "Skull.png").c_str(), 3, 2, 4, rgba, 12));
  // Status names its sprite by the path below textures/ without the extension, while Plain has an
  // Image and no sprite.
  std::ofstream(folder / "scenes" / "Hud.scene.json")
      << R"({"format": "scene/1", "name": "Hud", "settings": {},
    "objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Status", "components": [{"type": "RectTransform", "sizeDelta": [30, 20]},
                                          {"type": "Image", "sprite": {"sprite": "Icons/Skull"}}]},
        {"name": "Plain", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})";
  {
    // The inner scope destroys the world before the folder it loaded from is removed.
    World world;
    Screen::setSize(1920, 1080);
    Content& content = Content::load(world, folder);
    auto op = world.loadSceneAdditive("Hud");
    // Loading completes over world steps; the cap of ten turns a load that never finishes into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 10 && !op->isDone(); ++i) world.step(1.f / 60);
    ASSERT_TRUE(op->isDone());
    frontend::UiDrawList list;
    list.build(world);
    const Texture* skull = content.findTexture("Icons/Skull");
    ASSERT_NE(skull, nullptr);
    std::vector<std::pair<std::string, const Texture*>> drawn;
    // Pairing name with texture lets one comparison check the count, the order and the textures.
    // Plain must still be drawn, with a null texture.
    for (const frontend::UiItem& i : list.items()) drawn.emplace_back(i.source->name(), i.texture);
    EXPECT_EQ(drawn,
              (std::vector<std::pair<std::string, const Texture*>>{{"Status", skull}, {"Plain", nullptr}}));
    // The sprite carries only the last part of the path, while the texture is found by all of it.
    EXPECT_EQ(world.findByName("Status")->getComponent<Image>()->sprite->name(), "Skull");
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
