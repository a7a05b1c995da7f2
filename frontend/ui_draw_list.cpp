#include "frontend/ui_draw_list.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"

namespace frontend {

using plat::Vec2;

namespace {

// Bottom left, top left, top right, bottom right in world space (screen pixels), from one matrix.
std::array<Vec2, 4> flatCorners(const plat::RectTransform& rt) {
  plat::Rect r = rt.rect();
  plat::Mat4 m = rt.transform().localToWorld();
  auto at = [&m](float x, float y) {
    plat::Vec3 p = m.multiplyPoint({x, y, 0});
    return Vec2{p.x, p.y};
  };
  return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

// Pixels per unit of the rect's own x axis (canvas scale and any scaling in between).
float pixelScale(const plat::RectTransform& rt, const std::array<Vec2, 4>& corners) {
  float width = rt.rect().width;
  if (width <= 0) return rt.transform().lossyScale().y;
  return Vec2::distance(corners[3], corners[0]) / width;
}

}  // namespace

plat::Rect UiItem::bounds() const {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (Vec2 p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

int UiDrawList::count(UiItem::Kind kind) const {
  return int(std::count_if(items_.begin(), items_.end(), [kind](const UiItem& i) { return i.kind == kind; }));
}

void UiDrawList::build(const plat::World& world) {
  items_.clear();
  canvases_.clear();
  world.forEachActiveObject([this](plat::GameObject& o) {
    if (o.parentObject()) return true;
    for (auto& c : o.components())
      if (auto* canvas = dynamic_cast<const plat::Canvas*>(c.get());
          canvas && canvas->alive() && canvas->isActiveAndEnabled() &&
          canvas->mode == plat::Canvas::Mode::Screen) {
        canvases_.push_back(&o);
        break;
      }
    return true;
  });
  auto order = [](const plat::GameObject* o) { return o->getComponent<plat::Canvas>()->sortingOrder; };
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [&](const plat::GameObject* a, const plat::GameObject* b) { return order(a) < order(b); });
  for (const plat::GameObject* c : canvases_) addTree(*c, 1);
}

void UiDrawList::addTree(const plat::GameObject& o, float alpha) {
  if (!o.alive() || !o.activeSelf()) return;
  const plat::RectTransform* rt = nullptr;
  const plat::ScrollRect* scroll = nullptr;
  for (auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<const plat::CanvasGroup*>(c.get())) alpha *= g->alpha;
    if (auto* r = dynamic_cast<const plat::RectTransform*>(c.get())) rt = r;
    if (auto* s = dynamic_cast<const plat::ScrollRect*>(c.get())) scroll = s;
  }
  for (auto& c : o.components()) {
    if (!c->alive() || !c->enabled() || !rt) continue;
    auto* g = dynamic_cast<const plat::Graphic*>(c.get());
    if (!g) continue;
    plat::Color color = g->drawnColor();
    color.a *= alpha;
    if (color.a <= 0) continue;
    UiItem item;
    item.color = color;
    item.source = &o;
    item.corners = flatCorners(*rt);
    if (auto* image = dynamic_cast<const plat::Image*>(g)) {
      if (image->type == plat::Image::Type::Filled) {
        // Filled from the left: the right edge moves in with the amount.
        float f = image->fillAmount();
        if (f <= 0) continue;
        item.corners[2] = item.corners[1] + (item.corners[2] - item.corners[1]) * f;
        item.corners[3] = item.corners[0] + (item.corners[3] - item.corners[0]) * f;
      }
      items_.push_back(item);
    } else if (auto* text = dynamic_cast<const plat::Text*>(g)) {
      if (text->text().empty()) continue;
      item.kind = UiItem::Kind::Text;
      item.text = text;
      item.fontSize = text->fontSize * pixelScale(*rt, item.corners);
      item.align = text->alignment;
      if (auto* field = o.getComponentInParent<plat::InputField>())
        item.caret = field->isFocused() && field->textComponent.get() == text;
      items_.push_back(item);
    }
  }
  const plat::Transform& t = o.transform();
  if (scroll) {
    const plat::RectTransform* view = scroll->viewport ? scroll->viewport.get() : rt;
    if (view) {
      UiItem clip;
      clip.kind = UiItem::Kind::PushClip;
      clip.corners = flatCorners(*view);
      clip.source = &o;
      items_.push_back(clip);
    } else {
      scroll = nullptr;
    }
  }
  for (int i = 0; i < t.childCount(); ++i) addTree(t.child(i).object(), alpha);
  if (scroll) {
    UiItem pop;
    pop.kind = UiItem::Kind::PopClip;
    pop.source = &o;
    items_.push_back(pop);
  }
}

}  // namespace frontend
