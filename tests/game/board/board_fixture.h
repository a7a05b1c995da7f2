#pragma once
// A hub scene with a mission board, built in code: a hub object holding the offers holder and a
// recording hub, a safe-area screen canvas, a table (a world canvas) with six board positions and
// a wall behind it, and the board's camera looking at the table. The content folder holds a few
// mission pictures and the day and night icons. Taps go through the input driver, so the board
// sees them as a finger's touches and casts its rays through the real physics.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board/all_mision_info_sc.h"
#include "game/board/board_links.h"
#include "game/board/select_mision_sript.h"
#include "game/hub/hub_links.h"
#include "game/ui/duble_text.h"
#include "game/ui/guide_hook.h"
#include "game/ui/image_info.h"
#include "game/ui/widget_tree.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/input/input_driver.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace board_test {

using namespace plat;

// The hub as the board sees it: records every call, accepts or refuses play as told.
class RecordingHub : public ComponentT<RecordingHub>, public BoardHub, public HubLinks, public GuideHook {
 public:
  static constexpr std::string_view kTypeName = "RecordingHub";
  bool acceptPlay = false;
  bool bonus = false;
  bool selectable = true;
  bool mouse = false;
  Ref<GameObject> safe;
  std::vector<std::string> calls;  // in order: "PlayMission Mountain", "SaveGuideInfo 0", ...
  std::vector<const MisionInfoSc*> played;

  bool PlayMission(const MisionInfoSc* info, const std::string& missionName) override {
    calls.push_back("PlayMission " + missionName);
    played.push_back(info);
    return acceptPlay;
  }
  void SaveGuideInfo(bool save) override { calls.push_back(save ? "SaveGuideInfo 1" : "SaveGuideInfo 0"); }
  void SaveMainDat() override { calls.push_back("SaveMainDat"); }
  bool bonusBuyed() const override { return bonus; }
  bool canSelectObject() const override { return selectable; }
  void OpenSefOnBonus() override { calls.push_back("OpenSefOnBonus"); }
  bool debugInput() const override { return mouse; }
  GameObject* safeCanvas() override { return safe.get(); }
  void setInputLocked(bool) override {}
  void StartAllAinmations() override {}
  void ShowNextGuideItem(const std::string& comeFrom, bool) override { calls.push_back("guide " + comeFrom); }

  void awake() override {
    BoardHub::setCurrent(this, this);
    HubLinks::setCurrent(this, this);
    GuideHook::setCurrent(this, this);
  }
};

// A 1 x 1 PNG picture.
inline void writePng(const std::filesystem::path& file) {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
      0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
      0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

// An objective of a hand-made offer.
inline MissionInfo objective(MissionInfo::missions kind, int parameter = 0,
                             TargetsNames::name target = TargetsNames::name::Frank_Lee) {
  MissionInfo m;
  m.missinonsInfo = kind;
  m.nameTarget = target;
  m.pointsToGet = kind == MissionInfo::missions::getXPoints ? parameter : 0;
  m.timeInSec = kind == MissionInfo::missions::kilInTime ? parameter : 0;
  m.bulletReq = kind == MissionInfo::missions::killInBullets ? parameter : 0;
  return m;
}

// `count` offers, ID = index, each led by a different kind; none has pictures yet.
inline std::vector<MisionInfoSc> offers(int count) {
  std::vector<MisionInfoSc> out;
  for (int i = 0; i < count; ++i) {
    MisionInfoSc o;
    o.ID = i;
    o.money = 1000 + 10 * i;
    o.getXp = 100 + i;
    o.DayOrNight = i % 2 == 0;
    o.missions = {objective(i % 3 == 0   ? MissionInfo::missions::killTarget
                            : i % 3 == 1 ? MissionInfo::missions::killAllBodyGuards
                                         : MissionInfo::missions::getXPoints,
                            100)};
    o.mainMissionCount = 1;
    o.GetTitle();
    out.push_back(std::move(o));
  }
  return out;
}

struct BoardFixture : testing::Test {
  static constexpr int kPositions = 6;
  // The table's plane; board positions stand in front of it, so a picture's local depth is visible.
  static constexpr float kTableZ = 10, kPositionZ = 9.5f;

  headless::Engine engine;
  World& world = engine.world();
  InputDriver input{world};
  Scene& scene = world.createScene("MainGarage");
  RecordingHub* hub = nullptr;
  AllMisionInfoSc* holder = nullptr;
  SelectMisionSript* board = nullptr;
  GameObject* table = nullptr;
  GameObject* safe = nullptr;
  GameObject* wall = nullptr;
  std::vector<GameObject*> points;

  void SetUp() override {
    std::filesystem::path folder = engine.dataFolder().path() / "content";
    for (const char* name : {"Frank_Lee", "Map", "MountainDay", "MountainNight"})
      writePng(folder / "textures" / "MissionImages" / (std::string(name) + ".png"));
    for (const char* name : {"DayIcon", "NightIcon"})
      writePng(folder / "textures" / "Icons" / (std::string(name) + ".png"));
    Content& content = Content::load(world, folder);
    world.setActiveScene(scene);

    safe = &world.createObjectIn(scene, "SafeScreenArea");
    safe->addComponent<RectTransform>();
    safe->addComponent<Canvas>();

    table = &world.createObjectIn(scene, "TableCanvas");
    auto& tableRect = table->addComponent<RectTransform>();
    table->addComponent<Canvas>().mode = Canvas::Mode::World;
    // Placed after the canvas has woken as a screen canvas and fitted itself to the screen.
    tableRect.setSizeDelta({8, 5});
    table->transform().setPosition({0, 0, kTableZ});
    auto& tableCollider = table->addComponent<BoxCollider>();  // the table's own: never a picture
    tableCollider.setSize({8, 5, 0.01f});
    tableCollider.setCenter({0, 0, 0.5f});

    wall = &world.createObjectIn(scene, "Wall");
    wall->transform().setPosition({0, 0, 20});
    wall->addComponent<BoxCollider>().setSize({100, 100, 1});

    GameObject& camera = world.createObjectIn(scene, "TableCam");
    camera.addComponent<Camera>();
    board = &camera.addComponent<SelectMisionSript>();
    board->tableCanvas = table;
    board->misionInfo = &panelTemplate();
    board->errorMesage = &errorTemplate();
    board->dayIcon = &Sprite::fromTexture(*content.findTexture("Icons/DayIcon"));
    board->nightIcon = &Sprite::fromTexture(*content.findTexture("Icons/NightIcon"));

    GameObject& runner = world.createObjectIn(scene, "HubRunner");
    hub = &runner.addComponent<RecordingHub>();
    hub->safe = safe;
    holder = &runner.addComponent<AllMisionInfoSc>();
    holder->tableCanvas = table;
    holder->board = board;
    holder->missionImage = &pictureTemplate();
    for (int i = 0; i < kPositions; ++i) {
      GameObject& p = world.createObjectIn(scene, "Pos" + std::to_string(i));
      p.transform().setPosition(positionOf(i));
      points.push_back(&p);
      MisionPos pos;
      pos.position = p;
      holder->imagePos.push_back(pos);
    }
    step();
  }

  // Three columns and two rows on the table.
  static Vec3 positionOf(int i) {
    return {-2.5f + 2.5f * float(i % 3), 1.3f - 2.6f * float(i / 3), kPositionZ};
  }

  GameObject& pictureTemplate() {
    GameObject& tpl = world.createTemplate("MissionImage");
    tpl.addComponent<RectTransform>().setSizeDelta({2, 1.5f});
    tpl.addComponent<Image>();
    tpl.addComponent<BoxCollider>().setSize({2, 1.5f, 0.05f});
    tpl.getComponent<BoxCollider>()->setEnabled(false);
    tpl.addComponent<ImageInfo>();
    return tpl;
  }

  GameObject& rectChild(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject& o = world.createObject(name, &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(center);
    return o;
  }
  Text& textChild(GameObject& parent, const std::string& name) {
    auto& t = rectChild(parent, name, {960, 900}, {400, 50}).addComponent<Text>();
    t.raycastTarget = false;
    return t;
  }
  GameObject& panelTemplate() {
    GameObject& tpl = world.createTemplate("MissionInfoPanel");
    auto& rt = tpl.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({0, 0});
    float x = 300;
    for (const char* name : {"PlayButton", "Cancel", "BonusButton"}) {
      GameObject& b = rectChild(tpl, name, {x, 100}, {200, 80});
      b.addComponent<Image>();
      b.addComponent<Button>();
      x += 300;
    }
    for (const char* name : {"MisionImg", "MapImage", "TimeIcon"})
      rectChild(tpl, name, {100, 900}, {100, 100}).addComponent<Image>().raycastTarget = false;
    for (const char* name : {"TextMision", "Title", "Money", "PlayerGetXp", "Time"}) textChild(tpl, name);
    for (const char* name : {"MoneyBonus", "xpBonus"}) {
      GameObject& d = rectChild(tpl, name, {960, 500}, {300, 50});
      auto& duble = d.addComponent<DubleText>();
      duble.firstText = textChild(d, "Front");
      duble.secundText = textChild(d, "Shadow");
      GameObject& line = rectChild(d, "CrossedLine", {0, 25}, {60, 4});
      line.setActive(false);
      duble.crossedLine = line;
    }
    return tpl;
  }
  GameObject& errorTemplate() {
    GameObject& tpl = world.createTemplate("BoardErrorMessage");
    tpl.addComponent<RectTransform>().setSizeDelta({800, 100});
    textChild(tpl, "tError");
    return tpl;
  }

  void step(int n = 1) { engine.steps(n); }
  // Steps until the game clock has reached `t`.
  void stepUntil(double t) {
    while (world.clock().time < t) step();
  }
  // Fills the board with `list` the way the hub does: its own list, marked, then placed.
  void place(std::vector<MisionInfoSc> list) {
    *holder->allMissions = std::move(list);
    MissionBoard::current()->placeOffers(*holder->allMissions);
    step();
  }
  void openBoard() {
    MissionBoard::current()->OnStart();
    step();
  }

  Vec2 screenPointOf(Vec3 worldPoint) const {
    Vec3 s = board->cam->worldToScreenPoint(worldPoint);
    return {s.x, s.y};
  }
  // The centre of the picture at board position i, where a finger would touch it.
  Vec2 pictureAt(int i) const {
    Vec3 p = positionOf(i);
    return screenPointOf({p.x, p.y - AllMisionInfoSc::kPictureDrop, kTableZ});
  }
  // A finger down at `from`, moved by `by`, and lifted there; one frame each.
  void touchDrag(Vec2 from, Vec2 by = {0, 0}) {
    input.touchDown(0, from);
    step();
    if (by.x != 0 || by.y != 0) {
      input.touchMove(0, from + by);
      step();
    }
    input.touchUp(0, from + by);
    step();
  }
  void tapUi(const GameObject& o) {
    auto c = o.getComponent<RectTransform>()->worldCorners();
    touchDrag({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  }

  // The panels and error messages on the safe canvas.
  int countOnCanvas(std::string_view name) const {
    int n = 0;
    for (int i = 0; i < safe->transform().childCount(); ++i) {
      GameObject& o = safe->transform().child(i).object();
      n += o.alive() && o.name() == name;
    }
    return n;
  }
  GameObject* panel() const { return board->info.get(); }
  GameObject& panelChild(std::string_view name) const {
    GameObject* o = widgets::findChild(*panel(), name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::string panelText(std::string_view name) const { return panelChild(name).getComponent<Text>()->text(); }
  // The offer whose panel is open.
  const MisionInfoSc* shownOffer() const {
    return board->selectedimage ? board->selectedimage->getComponent<ImageInfo>()->info.get() : nullptr;
  }
};

}  // namespace board_test
