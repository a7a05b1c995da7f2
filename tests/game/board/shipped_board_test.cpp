// The board with the game's own templates and pictures: the shipped picture, panel and error
// message work with the board as the hub scene will hold them.

#include "apps/sniper/components.h"
#include "board_fixture.h"
#include "game/profile/formater.h"
#include "platform/ui/rect_transform.h"

namespace board_test {
namespace {

// Builds the board scene by hand around the shipped templates, with the recording hub answering
// for the game's. The pointers are borrowed from the engine's world. The engine must stay declared
// first, because world and input are initialised from it in declaration order.
struct ShippedBoard : testing::Test {
  headless::Engine engine;
  World& world = engine.world();
  InputDriver input{world};
  Content* content = nullptr;
  RecordingHub* hub = nullptr;
  AllMisionInfoSc* holder = nullptr;
  SelectMisionSript* board = nullptr;
  GameObject* safe = nullptr;
  GameObject* table = nullptr;

  void SetUp() override {
    // Has to come before the content is loaded, as the templates are made of these component
    // types.
    registerAllComponents();
    content = &Content::load(world, SNIPER_REPO_CONTENT);
    Scene& scene = world.createScene("MainGarage");
    world.setActiveScene(scene);
    safe = &world.createObjectIn(scene, "SafeScreenArea");
    safe->addComponent<RectTransform>();
    safe->addComponent<Canvas>();
    table = &world.createObjectIn(scene, "TableCanvas");
    auto& rect = table->addComponent<RectTransform>();
    table->addComponent<Canvas>().mode = Canvas::Mode::World;
    rect.setSizeDelta({1.6f, 0.6f});
    table->transform().setPosition({0, 0, 1.5f});

    GameObject& camera = world.createObjectIn(scene, "TableCam");
    camera.addComponent<Camera>();
    board = &camera.addComponent<SelectMisionSript>();
    board->tableCanvas = table;
    board->misionInfo = content->findTemplateRoot("MissionInfoPanel");
    board->errorMesage = content->findTemplateRoot("BoardErrorMessage");
    board->dayIcon = &Sprite::fromTexture(*content->findTexture("Icons/DayIcon"));
    board->nightIcon = &Sprite::fromTexture(*content->findTexture("Icons/NightIcon"));

    GameObject& runner = world.createObjectIn(scene, "HubRunner");
    hub = &runner.addComponent<RecordingHub>();
    hub->safe = safe;
    holder = &runner.addComponent<AllMisionInfoSc>();
    holder->tableCanvas = table;
    holder->board = board;
    holder->missionImage = content->findTemplateRoot("MissionImage");
    // Six places to hang pictures on, at the same spots pictureAt() aims for; the two must go on
    // using positionOf().
    for (int i = 0; i < 6; ++i) {
      GameObject& p = world.createObjectIn(scene, "Pos" + std::to_string(i));
      p.transform().setPosition(positionOf(i));
      MisionPos pos;
      pos.position = p;
      holder->imagePos.push_back(pos);
    }
    // One frame lets the new components start before a test uses them.
    engine.step();
  }
  // Three columns and two rows: i % 3 picks the column and the whole-number i / 3 the row. Place 4
  // is column 1, row 1, which gives x = 0, y = -0.13.
  static Vec3 positionOf(int i) { return {-0.5f + 0.5f * float(i % 3), 0.17f - 0.3f * float(i / 3), 1.5f}; }
  // A picture hangs kPictureDrop below its place, so the aim is lowered by as much before it is
  // projected to the screen.
  Vec2 pictureAt(int i) const {
    Vec3 p = positionOf(i);
    Vec3 s = board->cam->worldToScreenPoint({p.x, p.y - AllMisionInfoSc::kPictureDrop, 1.5f});
    return {s.x, s.y};
  }
  // The frame between down and up makes press and release arrive in separate frames, as a real
  // touch would.
  void tap(Vec2 at) {
    input.touchDown(0, at);
    engine.step();
    input.touchUp(0, at);
    engine.step();
  }
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the rect.
  void tapUi(const GameObject& o) {
    auto c = o.getComponent<RectTransform>()->worldCorners();
    tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  }
  // Follows board->info without a check, so it may be called only while a panel is open.
  GameObject& panelChild(std::string_view name) const { return *widgets::findChild(*board->info, name); }
};

TEST_F(ShippedBoard, TheGeneratedOffersStandOnTheBoardAndTheShippedPanelShowsOne) {
  std::vector<MisionInfoSc>& all = holder->onStart("");
  // A finished offer gets no picture, so place 0 goes to the next one. That is why a tap on
  // picture 0 must show all[1] below.
  all[0].finisfed = true;
  holder->placeOffers(all);
  MissionBoard::current()->OnStart();
  while (world.clock().time < 1) engine.step();

  tap(pictureAt(0));
  ASSERT_TRUE(board->info) << "a tap on the shipped picture opens the shipped panel";
  const MisionInfoSc& offer = all[1];
  // The picture points at the element of the list itself, so the list must not be resized while
  // pictures stand on the board.
  EXPECT_EQ(board->selectedimage->getComponent<ImageInfo>()->info.get(), &offer);
  EXPECT_EQ(panelChild("Title").getComponent<Text>()->text(), SelectMisionSript::FindAndPrintTitle(offer));
  EXPECT_EQ(panelChild("Money").getComponent<Text>()->text(), Formater::moneyFormat(offer.money));
  EXPECT_FALSE(panelChild("TextMision").getComponent<Text>()->text().empty());
  const Sprite* mission = panelChild("MisionImg").getComponent<Image>()->sprite;
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->name(), offer.misionImage->name);
  EXPECT_EQ(panelChild("MapImage").getComponent<Image>()->sprite->name(),
            offer.DayOrNight ? "MountainDay" : "MountainNight");
  auto* bonus = panelChild("MoneyBonus").getComponent<DubleText>();
  // The two names are crossed over: the child called MoneyBonus shows half the experience points,
  // not half the money.
  EXPECT_EQ(bonus->firstText->text(), Formater::moneyFormat(offer.getXp / 2));
  EXPECT_TRUE(bonus->crossedLine->activeSelf());

  // The shipped buttons take taps through the event system.
  tapUi(panelChild("PlayButton"));
  ASSERT_EQ(hub->played.size(), 1u);
  EXPECT_EQ(hub->played[0], &offer);
  ASSERT_TRUE(board->errorMesageB);
  EXPECT_EQ(widgets::findChild(*board->errorMesageB, "tError")->getComponent<Text>()->text(),
            "Select gun or put scope on gun!");
  tapUi(panelChild("BonusButton"));
  EXPECT_EQ(hub->calls.back(), "OpenSefOnBonus");
  Ref<GameObject> shown = board->info;
  tapUi(panelChild("Cancel"));
  // The panel goes a moment after Cancel, so the Ref is tested two frames later.
  engine.steps(2);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(board->errorMesageB);
  EXPECT_FALSE(board->openMision);
}

}  // namespace
}  // namespace board_test
