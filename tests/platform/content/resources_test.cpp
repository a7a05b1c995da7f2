// Folder loads: sorted by file name, filtered by kind and type, and the same shared objects on
// every call.

#include <gtest/gtest.h>

#include "platform/content/resources.h"
#include "temp_folder.h"
#include "test_components.h"
#include "wav_bytes.h"

using namespace plat;
using namespace content_test;

namespace {
// Gives each test its own World with the "good" fixture folder loaded into it. The Resources calls
// take no world as an argument, so a test relies on this load having run first; the last test
// shows the error they give without it.
struct ResourcesTest : testing::Test {
  World world;
  Content* content = nullptr;
  void SetUp() override {
    // The fixture folder holds Hand components and ShopItem and Bonus records, so their types are
    // registered before the load reads them.
    registerTestTypes();
    content = &Content::load(world, std::string(SNIPER_CONTENT_FIXTURES) + "/good");
  }
};

// Turns a result into its names in the order returned, so one comparison checks both the members
// and the sorting.
template <class T>
std::vector<std::string> names(const std::vector<T*>& items) {
  std::vector<std::string> out;
  for (auto* i : items) out.push_back(i->name());
  return out;
}
}  // namespace

TEST_F(ResourcesTest, TexturesOfAFolderBySortedNameWithTheirSizes) {
  auto images = Resources::loadAll<Texture>("MissionImages/");
  EXPECT_EQ(names(images), (std::vector<std::string>{"Day1", "Night2"}));
  EXPECT_EQ(images[1]->width(), 3);
  EXPECT_EQ(images[1]->height(), 5);
  // The folder may be given without its slash; it never matches a longer folder name's prefix.
  EXPECT_EQ(Resources::loadAll<Texture>("MissionImages"), images);
  EXPECT_TRUE(Resources::loadAll<Texture>("Mission").empty());
  // An empty folder name takes in the whole content, subfolders included. The order follows the
  // path, not the bare name: "Icons/Gold" sorts before "MissionImages/Day1", so Gold comes ahead
  // of Day1.
  EXPECT_EQ(names(Resources::loadAll<Texture>("")), (std::vector<std::string>{"Gold", "Day1", "Night2"}));
  EXPECT_EQ(names(Resources::loadAll<AudioClip>("")), (std::vector<std::string>{"Shot"}));
}

TEST_F(ResourcesTest, TemplatesCarryingAComponentBySortedFileName) {
  auto hands = Resources::loadAllTemplatesWith<Hand>("Hands/");
  ASSERT_EQ(hands.size(), 2u);  // "Plain" has no Hand
  EXPECT_EQ(hands[0]->object().name(), "A_Hands");
  EXPECT_EQ(hands[0]->gunType, "A");
  EXPECT_EQ(hands[1]->object().name(), "B_Hands");
  // Asking for plain GameObjects applies no component filter, so the template left out above
  // appears here.
  EXPECT_EQ(names(Resources::loadAll<GameObject>("Hands/")),
            (std::vector<std::string>{"A_Hands", "B_Hands", "Plain"}));
  EXPECT_TRUE(hands[0]->object().isTemplate());
}

TEST_F(ResourcesTest, RecordsOfOneTypeBySortedFileName) {
  auto items = Resources::loadAll<ShopItem>("ShopItems/");
  ASSERT_EQ(items.size(), 2u);  // the Bonus record in the folder is another type
  EXPECT_EQ(items[0]->title, "Alpha");
  // The asset's name comes from its file, while title is a field read from the record, so "a" and
  // "Alpha" differ.
  EXPECT_EQ(items[0]->name(), "a");
  EXPECT_EQ(items[0]->icon, content->findTexture("Icons/Gold"));
  EXPECT_EQ(items[1]->price, 20);
  EXPECT_EQ(items[1]->model.get(), content->findTemplateRoot("Rifle"));
  auto bonus = Resources::loadAll<Bonus>("ShopItems/");
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus[0]->days, 3);
}

TEST_F(ResourcesTest, EveryCallReturnsTheSameSharedObjects) {
  auto first = Resources::loadAllTemplatesWith<Hand>("Hands/");
  first[1]->gunType = "bought";  // state the game writes on a catalogue template
  auto second = Resources::loadAllTemplatesWith<Hand>("Hands/");
  // The vectors hold pointers, so equality here means the same objects and not just equal
  // contents.
  EXPECT_EQ(first, second);
  EXPECT_EQ(second[1]->gunType, "bought");
  // A single load by path reaches the same template, so it sees the changed gunType too.
  EXPECT_EQ(Resources::load("Hands/B_Hands")->getComponent<Hand>()->gunType, "bought");
  EXPECT_EQ(Resources::loadAll<ShopItem>("ShopItems"), Resources::loadAll<ShopItem>("ShopItems/"));
  EXPECT_EQ(Resources::loadAll<Texture>("MissionImages/"), Resources::loadAll<Texture>("MissionImages/"));
}

TEST_F(ResourcesTest, ASpriteFromATextureIsTheWholeTextureCentredAndCached) {
  Texture& night = *content->findTexture("Night2");
  const Sprite& s = Sprite::fromTexture(night);
  EXPECT_EQ(s.name(), "Night2");
  EXPECT_EQ(&s.texture(), &night);
  EXPECT_EQ(s.rect(), (Rect{0, 0, 3, 5}));
  EXPECT_EQ(s.pivot(), (Vec2{0.5f, 0.5f}));
  // The address is compared, so a second call must return the cached sprite; another texture must
  // get a sprite of its own.
  EXPECT_EQ(&Sprite::fromTexture(night), &s);
  EXPECT_NE(&Sprite::fromTexture(*content->findTexture("Day1")), &s);
}

TEST_F(ResourcesTest, BareAssetNamesFindOnlyUnambiguousAssets) {
  EXPECT_EQ(content->findTexture("Gold"), content->findTexture("Icons/Gold"));
  // Day1 lies in MissionImages. A name given with the wrong folder finds nothing and does not fall
  // back to the bare name.
  EXPECT_EQ(content->findTexture("Icons/Day1"), nullptr);
  TempFolder folder;
  // The two clips differ in length, so the checks below can tell which one was found.
  folder.write("audio/a/Shot.wav", pcm16Mono(8000, 10));
  folder.write("audio/b/Shot.wav", pcm16Mono(8000, 4000));
  World other;
  Content& c = Content::load(other, folder.path());
  EXPECT_EQ(c.findAudioClip("Shot"), nullptr);  // two of that name: give the folder
  ASSERT_NE(c.findAudioClip("b/Shot"), nullptr);
  // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data
  // chunk's id and size. The 4000 frames of 2 bytes add 8000, and at 8000 frames a second they
  // last 0.5 s.
  EXPECT_EQ(c.findAudioClip("b/Shot")->byteSize(), 44u + 8000u);
  EXPECT_FLOAT_EQ(c.findAudioClip("b/Shot")->length(), 0.5f);
}

TEST(Resources, WithoutContentTheCallIsAnError) {
  World world;
  EXPECT_THROW(Resources::loadAll<Texture>("MissionImages/"), std::logic_error);
}
