/*
 * Checks when a touch on the mission board opens an offer's panel, what keeps it from opening, and
 * how panel, error message and board are taken down again. Touches go through the input driver and
 * the physics ray to the pictures' colliders, and the result is read from panel(), openMision and
 * the offer shown. Accepted taps are half a second apart at the least, so tests wait out that
 * pause before a tap that must count. The last test needs no board: it records the order in which
 * DestroyAllchildren removes a small tree.
 */
#include "game/board/select_mision_sript.h"

#include "board_fixture.h"

namespace board_test {
namespace {

// A board filled with ten offers and opened, past the first half second of the scene.
struct TapTest : BoardFixture {
  void SetUp() override {
    BoardFixture::SetUp();
    place(offers(10));
    openBoard();
    stepUntil(1);
  }
  // Just over the half second during which a further tap is ignored; without this wait a refused
  // tap could be put down to the pause and not to what the test is about.
  void waitPastTapPause() { stepUntil(world.clock().time + 0.51); }
};

TEST_F(TapTest, ATapOnAPictureOpensItsOffersPanelUnderTheHubsCanvas) {
  board->canvas.reset();  // taken from the hub when the board opens
  openBoard();
  touchDrag(pictureAt(4));
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(board->openMision);
  EXPECT_EQ(panel()->parentObject(), safe);
  EXPECT_EQ(panel()->name(), "MissionInfoPanel(Clone)");
  ASSERT_NE(shownOffer(), nullptr);
  EXPECT_EQ(shownOffer()->ID, 4);
  EXPECT_EQ(hub->calls, std::vector<std::string>{"guide MissionImage(Clone)"});
}

// Where a finger touches, how far it moves before it lifts, and whether a panel opens.
struct TouchCase {
  const char* name;
  bool onPicture;
  Vec2 drag;
  bool selectable;
  bool opens;
  // Defaulted so that rows with five values keep the camera on; the last row alone gives a sixth.
  bool cameraOn = true;
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

// The limit holds for each axis by itself, by size and not by sign: {-14, -14} is about 19.8 long
// and still a tap, while {-15, 3} is only about 15.3 long and is a drag.
const TouchCase kTouches[] = {
    {"StillTap", true, {0, 0}, true, true},
    {"Drag14Across", true, {14, 0}, true, true},
    {"Drag14Up", true, {0, 14}, true, true},
    {"Drag14Diagonal", true, {-14, -14}, true, true},
    {"Drag15Across", true, {15, 0}, true, false},
    {"Drag15Down", true, {0, -15}, true, false},
    {"Drag15BackwardsAcross", true, {-15, 3}, true, false},
    {"TapOnTheTableBesideThePictures", false, {0, 0}, true, false},
    {"TapWhileTheHubForbidsSelection", true, {0, 0}, false, false},
    {"TapWhileTheBoardCameraIsOff", true, {0, 0}, true, false, false},
};

struct TouchCases : TapTest, testing::WithParamInterface<TouchCase> {};

TEST_P(TouchCases, OnlyATapOnAPictureOpensAPanel) {
  const TouchCase& c = GetParam();
  hub->selectable = c.selectable;
  board->cam->setEnabled(c.cameraOn);
  // Between the two rows of pictures the ray meets the table's own collider.
  Vec2 at = c.onPicture ? pictureAt(1) : screenPointOf({0, 0, kTableZ});
  touchDrag(at, c.drag);
  EXPECT_EQ(panel() != nullptr, c.opens);
  EXPECT_EQ(board->openMision, c.opens);
  EXPECT_EQ(countOnCanvas("MissionInfoPanel(Clone)"), c.opens ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Board, TouchCases, testing::ValuesIn(kTouches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapTest, ASecondTapWithinHalfASecondOfAnAcceptedTapIsIgnored) {
  touchDrag(pictureAt(0));
  double accepted = world.clock().time;
  ASSERT_EQ(shownOffer()->ID, 0);
  // Closed by a direct call, so that no further touch falls between the two taps being timed.
  board->CancelMision();
  stepUntil(accepted + 0.3);
  ASSERT_FALSE(board->openMision);
  touchDrag(pictureAt(2));
  EXPECT_EQ(panel(), nullptr) << "0.3 s after the last tap";
  // The ignored tap must not start the pause anew: it came only about 0.2 s before this one, yet
  // this one counts because 0.52 s have passed since the accepted tap.
  stepUntil(accepted + 0.52);
  touchDrag(pictureAt(2));
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(shownOffer()->ID, 2);
}

TEST_F(TapTest, AnOpenPanelBlocksAnotherUntilItIsCancelled) {
  touchDrag(pictureAt(0));
  // With the pause over, the open panel is what can stop the next tap.
  waitPastTapPause();
  touchDrag(pictureAt(5));
  EXPECT_EQ(shownOffer()->ID, 0);
  EXPECT_EQ(countOnCanvas("MissionInfoPanel(Clone)"), 1);
}

TEST_F(TapTest, CancelTakesThePanelsChildrenAtOnceAndThePanelAMomentLater) {
  touchDrag(pictureAt(3));
  GameObject* open = panel();
  ASSERT_NE(open, nullptr);
  // These Refs are taken while the panel is whole, since the lookups by name would find nothing to
  // name after Cancel.
  Ref<GameObject> title = &panelChild("Title");
  Ref<GameObject> front = widgets::findChild(*open, "Front");
  Ref<GameObject> shown = open;
  waitPastTapPause();
  tapUi(panelChild("Cancel"));
  EXPECT_FALSE(title) << "children go at once";
  EXPECT_FALSE(front) << "and their own children";
  // Two frames are about 0.033 s, enough for the 0.01 s after which the panel itself goes.
  step(2);
  EXPECT_FALSE(shown) << "the panel after 0.01 s";
  EXPECT_FALSE(board->openMision);
  waitPastTapPause();
  touchDrag(pictureAt(5));
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(shownOffer()->ID, 5);
}

// A close that is still waiting out its moment must not unlock a panel opened after it.
TEST_F(TapTest, ALateCloseLeavesAPanelOpenedMeanwhileInCharge) {
  touchDrag(pictureAt(0));
  ASSERT_NE(panel(), nullptr);
  // From here to step(3) no frame passes, so the cancelled panel's removal is still pending when
  // the board is closed, opened and given a new panel. Calling showMisionInfo directly also avoids
  // the pause between taps.
  board->CancelMision();
  MissionBoard::current()->onCloseWindow();
  MissionBoard::current()->OnStart();
  board->showMisionInfo(table->transform().child(4).object());
  Ref<GameObject> reopened = panel();
  ASSERT_TRUE(reopened);
  step(3);
  EXPECT_TRUE(reopened) << "only the cancelled panel goes";
  EXPECT_TRUE(board->openMision);
  // The late close has had its time by now. Had it cleared openMision, this call would open a
  // second panel and offer 5 would be shown.
  board->showMisionInfo(table->transform().child(5).object());
  EXPECT_EQ(countOnCanvas("MissionInfoPanel(Clone)"), 1);
  EXPECT_EQ(shownOffer()->ID, 4);
}

TEST_F(TapTest, ClosingTheBoardRemovesPanelAndErrorAndLeavesThePicturesUntappable) {
  touchDrag(pictureAt(0));
  tapUi(panelChild("PlayButton"));  // refused: the error shows
  ASSERT_TRUE(board->errorMesageB);
  Ref<GameObject> shown = panel();
  MissionBoard::current()->onCloseWindow();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(board->openMision);
  EXPECT_FALSE(board->errorMesageB);
  step();
  EXPECT_EQ(countOnCanvas("BoardErrorMessage(Clone)"), 0);
  // The pictures stay on the table after closing; it is their colliders that are switched off, so
  // the ray passes through to the table.
  for (int i = 0; i < table->transform().childCount(); ++i)
    EXPECT_FALSE(table->transform().child(i).object().getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(table->getComponent<BoxCollider>()->enabled()) << "the table's own collider is not a picture's";
  waitPastTapPause();
  touchDrag(pictureAt(0));
  EXPECT_EQ(panel(), nullptr);
  openBoard();
  waitPastTapPause();  // the tap above met the table behind the pictures
  touchDrag(pictureAt(0));
  EXPECT_NE(panel(), nullptr) << "open again";
}

TEST_F(TapTest, WithTheHubsDebugFlagTheMouseButtonsReleaseTaps) {
  hub->mouse = true;
  GameObject& cam = board->object();
  // The hub's flag is copied when a board starts, so the fixture's board is replaced by a new one
  // after the flag is set. The new component needs its references assigned again before the step
  // that starts it.
  world.destroy(*board);
  step();
  board = &cam.addComponent<SelectMisionSript>();
  board->tableCanvas = table;
  board->misionInfo = world.findTemplate("MissionInfoPanel");
  board->canvas = safe;
  step();
  ASSERT_TRUE(board->debug) << "copied from the hub when the board starts";
  // Mouse and finger point at different pictures, so the ID of the offer shown tells which of them
  // opened the panel.
  input.mouseMove(pictureAt(2));
  touchDrag(pictureAt(0));
  EXPECT_EQ(panel(), nullptr) << "touches do nothing";
  input.click(MouseButton::Left);
  step(2);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(shownOffer()->ID, 2);
}

// Writes its object's name to a shared list on destruction. The order pointer must be set before
// that, and the list must outlive the objects.
struct Recorder : plat::ComponentT<Recorder> {
  static constexpr std::string_view kTypeName = "Recorder";
  std::vector<std::string>* order = nullptr;
  void onDestroy() override { order->push_back(name()); }
};

TEST(BoardChildren, DestroyAllchildrenTakesTheDeepestAndLastFirst) {
  plat::World world;
  plat::Scene& scene = world.createScene("Test");
  std::vector<std::string> order;
  auto make = [&](const char* name, plat::GameObject* parent) -> plat::GameObject& {
    plat::GameObject& o =
        parent ? world.createObject(name, &parent->transform()) : world.createObjectIn(scene, name);
    o.addComponent<Recorder>().order = &order;
    return o;
  };
  plat::GameObject& root = make("Root", nullptr);
  plat::GameObject& a = make("A", &root);
  make("A1", &a);
  make("A2", &a);
  plat::GameObject& b = make("B", &root);
  make("B1", &b);
  world.step(1.f / 60);
  SelectMisionSript::DestroyAllchildren(root, false);
  // Children are taken from last to first, each after its own children: B1 then B, A2, A1 then A.
  // With false the root stays; the second call, with true, finds no children left and removes the
  // root as well.
  EXPECT_EQ(order, (std::vector<std::string>{"B1", "B", "A2", "A1", "A"}));
  EXPECT_TRUE(root.alive());
  SelectMisionSript::DestroyAllchildren(root, true);
  EXPECT_EQ(order.back(), "Root");
  EXPECT_FALSE(root.alive());
}

}  // namespace
}  // namespace board_test
