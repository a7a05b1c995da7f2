// The interface draw list, built from a small canvas without any graphics context.

#include <gtest/gtest.h>

#include "frontend/ui_draw_list.h"
#include "platform/input/screen_keyboard.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace plat;
using frontend::UiDrawList;
using frontend::UiItem;

namespace {

// Lays out small canvases in a world, steps it, and turns them into a flat list of quads, texts
// and clip marks whose order is the drawing order. The tests look items up by the name of their
// source object and check colour, rectangle, texture part and sequence. The list is a snapshot, so
// a change to an object shows only after another build. Canvases standing in the world are covered
// by a derived fixture further down, which adds the camera they are projected through.
struct UiDrawListTest : ui_test::UiFixture {
  UiDrawList list;

  // The step comes first so that a touch sent just before has reached its button when the colours
  // are read.
  void build() {
    step();
    list.build(world);
  }
  // The kind is needed because one object can give several items, as a scroll view does. Returns
  // the first match or null, pointing into the list's own items, so fetch it again after each
  // build.
  const UiItem* itemOf(const std::string& name, UiItem::Kind kind) const {
    for (const UiItem& i : list.items())
      if (i.source && i.source->name() == name && i.kind == kind) return &i;
    return nullptr;
  }
  // Clip items are named as well, so a scroll view appears once for its image and once for each
  // end of its clip.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const UiItem& i : list.items()) names.push_back(i.source ? i.source->name() : "?");
    return names;
  }
  Text& label(GameObject& parent, const std::string& text) {
    GameObject& o = world.createObject("Label", &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    // Anchors at the parent's opposite corners with no extra size stretch the label over the
    // parent, so its bounds equal the parent's.
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({0, 0});
    auto& t = o.addComponent<Text>();
    t.setText(text);
    return t;
  }
};

}  // namespace

TEST_F(UiDrawListTest, ImagesAndTextsInTreeOrderWithTheirColoursAndRects) {
  GameObject& panel = box("Panel", {960, 540}, {800, 600});
  panel.getComponent<Image>()->color = {0.1f, 0.2f, 0.3f, 1};
  int clicks = 0;
  // Positions are centres, measured from the parent's bottom left: the panel starts at 960 - 400 =
  // 560 and 540 - 300 = 240, so Play's centre is (960, 540) and its rectangle starts at (810,
  // 490).
  GameObject& play = button("Play", {400, 300}, {300, 100}, clicks, &panel).object();  // the panel's middle
  label(play, "Play").color = Color::black();
  // This object and the next two must leave no item: one is inactive, one fully transparent, one a
  // text with no characters.
  GameObject& hidden = box("Hidden", {100, 100}, {50, 50});
  hidden.setActive(false);
  box("Clear", {200, 100}, {50, 50}).getComponent<Image>()->color.a = 0;
  label(*canvasObject, "").object().setName("Empty");
  build();

  EXPECT_EQ(list.count(UiItem::Kind::Quad), 2);
  EXPECT_EQ(list.count(UiItem::Kind::Text), 1);
  EXPECT_EQ(order(), (std::vector<std::string>{"Panel", "Play", "Label"}));
  const UiItem* p = itemOf("Panel", UiItem::Kind::Quad);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->color, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(p->bounds(), (Rect{560, 240, 800, 600}));
  const UiItem* t = itemOf("Label", UiItem::Kind::Text);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text->text(), "Play");
  EXPECT_EQ(t->bounds(), (Rect{810, 490, 300, 100}));
  EXPECT_EQ(t->fontSize, 24);
  EXPECT_EQ(t->color, Color::black());
}

TEST_F(UiDrawListTest, ButtonStatesFillAmountsGroupsAndCanvasScale) {
  int clicks = 0;
  Button& b = button("Fire", {300, 300}, {200, 200}, clicks);
  // The state colours are read from this graphic's item, so the checks below look at Fire's quad.
  b.targetGraphic = Ref<Graphic>(*b.object().getComponent<Image>());
  GameObject& bar = box("Health", {1000, 100}, {400, 20});
  auto* fill = bar.getComponent<Image>();
  fill->type = Image::Type::Filled;
  fill->setFillAmount(0.25f);
  GameObject& faded = box("Faded", {1500, 800}, {100, 100});
  faded.addComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& inner = box("Inner", {10, 10}, {10, 10}, &faded);
  inner.getComponent<Image>()->color = {1, 0, 0, 0.5f};

  input.touchDown(0, {300, 300});
  build();
  EXPECT_EQ(itemOf("Fire", UiItem::Kind::Quad)->color, b.pressedColor);
  // Released where it was pressed, so it also counts as the one click checked below.
  input.touchUp(0, {300, 300});
  build();
  EXPECT_EQ(itemOf("Fire", UiItem::Kind::Quad)->color, b.normalColor);
  EXPECT_EQ(clicks, 1);
  b.setInteractable(false);
  build();
  EXPECT_EQ(itemOf("Fire", UiItem::Kind::Quad)->color, b.disabledColor);

  // A quarter of 400 is 100, and the left edge stays at 1000 - 200 = 800: the bar fills from the
  // left.
  EXPECT_EQ(itemOf("Health", UiItem::Kind::Quad)->bounds(), (Rect{800, 90, 100, 20}));
  // Not in the list until the next build; the two alpha checks below still read the previous one.
  // Inner's own 0.5 times its parent group's 0.5 gives 0.25.
  fill->setFillAmount(0);
  EXPECT_EQ(itemOf("Faded", UiItem::Kind::Quad)->color.a, 0.5f);
  EXPECT_EQ(itemOf("Inner", UiItem::Kind::Quad)->color.a, 0.25f);
  build();
  // An image filled to nothing gives no item at all, not one of zero width.
  EXPECT_EQ(itemOf("Health", UiItem::Kind::Quad), nullptr);

  // Half the reference resolution: everything at half size, texts too.
  label(faded, "x4").fontSize = 40;
  Screen::setSize(960, 540);
  build();
  EXPECT_EQ(itemOf("Fire", UiItem::Kind::Quad)->bounds(), (Rect{100, 100, 100, 100}));
  EXPECT_FLOAT_EQ(itemOf("Label", UiItem::Kind::Text)->fontSize, 20);
}

TEST_F(UiDrawListTest, CanvasesBySortingOrderAndScrollViewsClipTheirContent) {
  GameObject& top = world.createObjectIn(scene, "Top");
  top.addComponent<RectTransform>();
  top.addComponent<Canvas>().sortingOrder = 5;
  // Made before Below yet expected last: the canvas's sorting order decides, not the order of
  // creation.
  box("OnTop", {100, 100}, {10, 10}, &top);
  box("Below", {100, 100}, {10, 10});

  GameObject& view = box("Scores", {960, 540}, {400, 300});
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = box("Content", {200, 150}, {400, 1000}, &view);
  scroll.content = Ref<RectTransform>(*content.getComponent<RectTransform>());
  box("Row", {200, 500}, {400, 50}, &content);
  build();

  // The three Scores entries are its own image, the start of the clip and its end. The image comes
  // before the clip starts, and only Content and Row lie inside it.
  EXPECT_EQ(order(),
            (std::vector<std::string>{"Below", "Scores", "Scores", "Content", "Row", "Scores", "OnTop"}));
  ASSERT_EQ(list.count(UiItem::Kind::PushClip), 1);
  ASSERT_EQ(list.count(UiItem::Kind::PopClip), 1);
  // The clip is the view's rectangle, 300 high, not that of the content, which is 1000 high.
  EXPECT_EQ(itemOf("Scores", UiItem::Kind::PushClip)->bounds(), (Rect{760, 390, 400, 300}));
}

// An overlay (a drop-down's open list) draws after the rest of its canvas, nested ones after it,
// with the alpha of the groups above it.
TEST_F(UiDrawListTest, OverlaysDrawAfterTheirCanvas) {
  GameObject& first = box("First", {100, 100}, {50, 50});
  first.addComponent<CanvasGroup>().alpha = 0.5f;
  // This local hides the fixture's `list` in this body only; build, order and itemOf still use the
  // draw list.
  GameObject& list = box("List", {100, 60}, {50, 50}, &first);
  list.addComponent<Overlay>();
  box("Item", {25, 25}, {50, 20}, &list);
  box("Inner", {25, 25}, {50, 20}, &list).addComponent<Overlay>();
  box("Second", {100, 60}, {50, 50});
  build();
  EXPECT_EQ(order(), (std::vector<std::string>{"First", "Second", "List", "Item", "Inner"}));
  // List is drawn after Second, outside First's place in the order, but still takes the 0.5 of
  // First's group.
  EXPECT_FLOAT_EQ(itemOf("List", UiItem::Kind::Quad)->color.a, 0.5f);
}

TEST_F(UiDrawListTest, AFocusedFieldsTextCarriesTheCaret) {
  GameObject& o = box("Name", {500, 500}, {400, 60});
  auto& field = o.addComponent<InputField>();
  field.textComponent = Ref<Text>(label(o, ""));
  // A text without characters gives no item, so the field needs some content for its label to be
  // found.
  field.setText("Sam");
  build();
  ASSERT_NE(itemOf("Label", UiItem::Kind::Text), nullptr);
  EXPECT_FALSE(itemOf("Label", UiItem::Kind::Text)->caret);
  tap({500, 500});
  ASSERT_TRUE(field.isFocused());
  build();
  EXPECT_TRUE(itemOf("Label", UiItem::Kind::Text)->caret);
}

TEST_F(UiDrawListTest, ImagesCarryTheirSpritesPartOfTheTextureCutByTheFill) {
  Texture atlas("Atlas", 200, 100);
  // In texture fractions the part runs from 50/200 and 25/100 to 150/200 and 75/100, that is from
  // 0.25 to 0.75 both ways.
  Sprite part(atlas, Rect{50, 25, 100, 50}, {0.5f, 0.5f}, "Part");
  Texture unsized("Made in code");  // no size known: the whole texture
  struct Case {
    const char* name;
    const Sprite* sprite;
    float fill;  // below 0: a simple image
    Vec2 uv0, uv1;
    float width;
  };
  // The fill cuts picture and quad alike. PartHalf keeps half of the part's 0.5 width, so u ends
  // at 0.25 + 0.25 = 0.5 while v is untouched, and the quad shrinks from 100 to 50.
  const Case cases[] = {
      {"Whole", &Sprite::fromTexture(atlas), -1, {0, 0}, {1, 1}, 100},
      {"Part", &part, -1, {0.25f, 0.25f}, {0.75f, 0.75f}, 100},
      {"PartHalf", &part, 0.5f, {0.25f, 0.25f}, {0.5f, 0.75f}, 50},
      {"Unsized", &Sprite::fromTexture(unsized), 0.25f, {0, 0}, {0.25f, 1}, 25},
      {"Plain", nullptr, -1, {0, 0}, {1, 1}, 100},
  };
  for (const Case& c : cases) {
    Image& image = *box(c.name, {500, 500}, {100, 40}).getComponent<Image>();
    image.sprite = c.sprite;
    image.color = {1, 0.5f, 0.5f, 1};
    // Zero would be a real fill amount, one that gives no item, so a negative number marks the
    // simple images.
    if (c.fill >= 0) {
      image.type = Image::Type::Filled;
      image.setFillAmount(c.fill);
    }
  }
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UiItem* item = itemOf(c.name, UiItem::Kind::Quad);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->texture, c.sprite ? &c.sprite->texture() : nullptr);
    EXPECT_EQ(item->color, (Color{1, 0.5f, 0.5f, 1}));  // tints the picture
    EXPECT_EQ(item->bounds(), (Rect{450, 480, c.width, 40}));
    // Bottom left, top left, top right, bottom right.
    EXPECT_EQ(item->uvs[0], c.uv0);
    EXPECT_EQ(item->uvs[1], (Vec2{c.uv0.x, c.uv1.y}));
    EXPECT_EQ(item->uvs[2], c.uv1);
    EXPECT_EQ(item->uvs[3], (Vec2{c.uv1.x, c.uv0.y}));
  }
}

namespace {

// Adds a main camera at z = -10 and helpers that hang a label over an object and work out where it
// should appear on screen.
struct WorldCanvasTest : UiDrawListTest {
  Camera* camera = nullptr;
  void SetUp() override {
    UiDrawListTest::SetUp();
    GameObject& eye = world.createObjectIn(scene, "Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -10});
    camera = &eye.addComponent<Camera>();
  }
  // A label of 200 x 50 canvas units at 0.01 world units each, above `person`.
  GameObject& labelAbove(GameObject& person, const std::string& name) {
    GameObject& c = world.createObject(name, &person.transform());
    // Made as a screen canvas first (as code must), which fits it to the screen; then turned
    // into a world canvas and placed.
    c.addComponent<Canvas>().mode = Canvas::Mode::World;
    c.transform().setLocalPosition({0, 2, 0});
    c.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    c.getComponent<RectTransform>()->setSizeDelta({200, 50});
    c.addComponent<Image>();
    return c;
  }
  // Where the camera's own projection puts the label's corners when it faces the camera.
  Rect expectedBounds(Vec3 centre) const {
    // The label is 2 x 0.5 world units, hence the half extents 1 and 0.25 along the camera's own
    // axes. Both corners are then at the same depth, so the projection is an upright rectangle and
    // two opposite corners describe it.
    Vec3 right = camera->transform().right(), up = camera->transform().up();
    Vec3 a = camera->worldToScreenPoint(centre - right * 1.f - up * 0.25f);
    Vec3 b = camera->worldToScreenPoint(centre + right * 1.f + up * 0.25f);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
};

void expectNear(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 0.05f);
  EXPECT_NEAR(got.y, want.y, 0.05f);
  EXPECT_NEAR(got.width, want.width, 0.05f);
  EXPECT_NEAR(got.height, want.height, 0.05f);
}

}  // namespace

TEST_F(WorldCanvasTest, ALabelFacesTheCameraFromEverySideAndIsNeverMirrored) {
  GameObject& person = world.createObjectIn(scene, "Person");
  person.transform().setPosition({1, 0, 0});
  GameObject& label = labelAbove(person, "Label");
  struct View {
    Vec3 eye;
    float personYaw;
  };
  // The first three turn the person, so the label's own transform is seen from the front, edge on
  // and from behind; the others move the camera to the side and almost overhead. The 0.5 in z
  // keeps the last view from pointing straight down, where the up direction would be undefined.
  const View views[] = {
      {{0, 0, -10}, 0}, {{0, 0, -10}, 90}, {{0, 0, -10}, 180}, {{11, 1, 0}, 35}, {{1, 12, 0.5f}, 0}};
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << v.eye.x << "," << v.eye.y << "," << v.eye.z << " yaw " << v.personYaw);
    camera->transform().setPosition(v.eye);
    // The camera aims at the label, 2 above the person at (1, 0, 0). Turning the person about the
    // vertical axis leaves that point where it is.
    camera->transform().setRotation(Quat::lookRotation(Vec3{1, 2, 0} - v.eye));
    person.transform().setRotation(Quat::euler(0, v.personYaw, 0));
    build();
    const UiItem* item = itemOf("Label", UiItem::Kind::Quad);
    ASSERT_NE(item, nullptr);
    expectNear(item->bounds(), expectedBounds(label.transform().position()));
    // Bounds are the same for a mirrored quad, so the order of the corners has to be checked
    // separately.
    EXPECT_LT(item->corners[0].x, item->corners[3].x);  // bottom left left of bottom right
    EXPECT_LT(item->corners[0].y, item->corners[1].y);  // and below the top left
  }
}

TEST_F(WorldCanvasTest, LabelsDrawFarthestFirstUnderTheScreenAndNotBehindTheCamera) {
  box("Hud", {100, 100}, {10, 10});
  GameObject& nearPerson = world.createObjectIn(scene, "Near");
  GameObject& farPerson = world.createObjectIn(scene, "Far");
  GameObject& behind = world.createObjectIn(scene, "Behind");
  // With the camera at z = -10 the depths are 15 and 40, so the near label should look about 2.7
  // times as wide, above the factor of 2 tested below. The third person is 10 behind the camera
  // and gives no item.
  nearPerson.transform().setPosition({0, 0, 5});
  farPerson.transform().setPosition({0, 0, 30});
  behind.transform().setPosition({0, 0, -20});
  labelAbove(nearPerson, "NearLabel");
  labelAbove(farPerson, "FarLabel");
  labelAbove(behind, "BehindLabel");
  build();
  // Near is made before Far and Hud before both, so this order comes from depth and from screen
  // canvases covering world ones, not from creation.
  EXPECT_EQ(order(), (std::vector<std::string>{"FarLabel", "NearLabel", "Hud"}));
  // The nearer label is the larger one on the screen.
  EXPECT_GT(itemOf("NearLabel", UiItem::Kind::Quad)->bounds().width,
            itemOf("FarLabel", UiItem::Kind::Quad)->bounds().width * 2);
  camera->object().setActive(false);  // no camera: no labels
  build();
  EXPECT_EQ(order(), (std::vector<std::string>{"Hud"}));
}
