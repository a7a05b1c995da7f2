// The interface draw list, built from a small canvas without any graphics context.

#include <gtest/gtest.h>

#include "frontend/ui_draw_list.h"
#include "platform/input/screen_keyboard.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace plat;
using frontend::UiDrawList;
using frontend::UiItem;

namespace {

struct UiDrawListTest : ui_test::UiFixture {
  UiDrawList list;

  void build() {
    step();
    list.build(world);
  }
  const UiItem* itemOf(const std::string& name, UiItem::Kind kind) const {
    for (const UiItem& i : list.items())
      if (i.source && i.source->name() == name && i.kind == kind) return &i;
    return nullptr;
  }
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const UiItem& i : list.items()) names.push_back(i.source ? i.source->name() : "?");
    return names;
  }
  Text& label(GameObject& parent, const std::string& text) {
    GameObject& o = world.createObject("Label", &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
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
  GameObject& play = button("Play", {400, 300}, {300, 100}, clicks, &panel).object();  // the panel's middle
  label(play, "Play").color = Color::black();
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
  input.touchUp(0, {300, 300});
  build();
  EXPECT_EQ(itemOf("Fire", UiItem::Kind::Quad)->color, b.normalColor);
  EXPECT_EQ(clicks, 1);
  b.setInteractable(false);
  build();
  EXPECT_EQ(itemOf("Fire", UiItem::Kind::Quad)->color, b.disabledColor);

  EXPECT_EQ(itemOf("Health", UiItem::Kind::Quad)->bounds(), (Rect{800, 90, 100, 20}));
  fill->setFillAmount(0);
  EXPECT_EQ(itemOf("Faded", UiItem::Kind::Quad)->color.a, 0.5f);
  EXPECT_EQ(itemOf("Inner", UiItem::Kind::Quad)->color.a, 0.25f);
  build();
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
  box("OnTop", {100, 100}, {10, 10}, &top);
  box("Below", {100, 100}, {10, 10});

  GameObject& view = box("Scores", {960, 540}, {400, 300});
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = box("Content", {200, 150}, {400, 1000}, &view);
  scroll.content = Ref<RectTransform>(*content.getComponent<RectTransform>());
  box("Row", {200, 500}, {400, 50}, &content);
  build();

  EXPECT_EQ(order(),
            (std::vector<std::string>{"Below", "Scores", "Scores", "Content", "Row", "Scores", "OnTop"}));
  ASSERT_EQ(list.count(UiItem::Kind::PushClip), 1);
  ASSERT_EQ(list.count(UiItem::Kind::PopClip), 1);
  EXPECT_EQ(itemOf("Scores", UiItem::Kind::PushClip)->bounds(), (Rect{760, 390, 400, 300}));
}

TEST_F(UiDrawListTest, AFocusedFieldsTextCarriesTheCaret) {
  GameObject& o = box("Name", {500, 500}, {400, 60});
  auto& field = o.addComponent<InputField>();
  field.textComponent = Ref<Text>(label(o, ""));
  field.setText("Sam");
  build();
  ASSERT_NE(itemOf("Label", UiItem::Kind::Text), nullptr);
  EXPECT_FALSE(itemOf("Label", UiItem::Kind::Text)->caret);
  tap({500, 500});
  ASSERT_TRUE(field.isFocused());
  build();
  EXPECT_TRUE(itemOf("Label", UiItem::Kind::Text)->caret);
}
