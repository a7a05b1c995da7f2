/*
 * Walks the world's canvases and flattens their trees into items that can be painted straight
 * through. build() first gathers cameras and canvases, then adds world canvases through a camera
 * view and screen canvases without one; place() reads view_ to choose between the two mappings.
 * addTree() recurses with the accumulated alpha and sets enabled overlays aside in overlays_,
 * which build() drains after a screen canvas's tree. Items hold plain pointers into the world, so
 * they are valid only while those objects live.
 */
#include "frontend/ui_draw_list.h"

#include <algorithm>

#include "frontend/world_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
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
  // A rect without width leaves nothing to divide by, so the transform's own scale stands in.
  // Otherwise a rect 200 units wide whose bottom edge spans 300 pixels gives 1.5.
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
  worldCanvases_.clear();
  cameras_.clear();
  const plat::Camera* mainCamera = nullptr;
  world.forEachActiveObject([&](plat::GameObject& o) {
    for (auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* camera = dynamic_cast<const plat::Camera*>(c.get())) {
        cameras_.push_back(camera);
        if (!mainCamera && o.tag() == plat::Camera::kMainCameraTag) mainCamera = camera;
      }
    }
    for (auto& c : o.components())
      if (auto* canvas = dynamic_cast<const plat::Canvas*>(c.get());
          canvas && canvas->alive() && canvas->enabled()) {
        // A canvas inside another canvas's tree is drawn with that tree. World canvases sit under
        // the objects they label.
        if (o.parentObject() && o.parentObject()->getComponentInParent<plat::Canvas>()) break;
        if (canvas->mode == plat::Canvas::Mode::Screen) {
          // A screen canvas is listed only when its object has no parent, while a world canvas may
          // hang under an object that has no canvas above it. The break below takes one canvas per
          // object.
          if (!o.parentObject()) canvases_.push_back(&o);
        } else {
          worldCanvases_.push_back({&o, 0});
        }
        break;
      }
    return true;
  });

  // Without a tagged camera the highest depth wins, and the strict comparison keeps the first one
  // found among equals.
  if (!mainCamera)
    for (const plat::Camera* c : cameras_)
      if (!mainCamera || c->depth() > mainCamera->depth()) mainCamera = c;
  if (mainCamera && !worldCanvases_.empty()) {
    auto& screen = plat::RenderSystem::of(const_cast<plat::World&>(world));
    float w = float(screen.screenWidth), h = float(screen.screenHeight);
    for (WorldCanvas& c : worldCanvases_)
      c.depth = WorldCanvasView(c.object->transform(), *mainCamera, w, h).depth();
    // Depths are worked out once before sorting, so the comparison stays cheap and consistent.
    // Depths 3, 10 and 5 come out as 10, 5, 3, and nearer labels cover farther ones.
    std::stable_sort(worldCanvases_.begin(), worldCanvases_.end(),
                     [](const WorldCanvas& a, const WorldCanvas& b) { return a.depth > b.depth; });
    for (const WorldCanvas& c : worldCanvases_) {
      WorldCanvasView view(c.object->transform(), *mainCamera, w, h);
      if (!view.inFront()) continue;
      // view_ points at a local, so it must be cleared before the view goes out of scope. It must
      // also be null by the time the screen canvases are added, or place() would project them
      // through the camera.
      view_ = &view;
      addTree(*c.object, 1);
      view_ = nullptr;
    }
  }

  auto order = [](const plat::GameObject* o) { return o->getComponent<plat::Canvas>()->sortingOrder; };
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [&](const plat::GameObject* a, const plat::GameObject* b) { return order(a) < order(b); });
  // The overlay loop goes by index and rereads the size because addTree() can append further
  // overlays while it runs, which would invalidate iterators. Passing true stops an overlay from
  // being set aside again.
  for (const plat::GameObject* c : canvases_) {
    addTree(*c, 1);
    // The canvas's overlays after it, each over what came before (nested ones after their own).
    for (std::size_t i = 0; i < overlays_.size(); ++i)
      addTree(*overlays_[i].first, overlays_[i].second, true);
    overlays_.clear();
  }
}

// On false the corners may be partly written, so callers must drop the item. Without a view it
// succeeds for every rect.
bool UiDrawList::place(const plat::RectTransform& rt, std::array<Vec2, 4>& corners) const {
  if (!view_) {
    corners = flatCorners(rt);
    return true;
  }
  plat::Rect r = rt.rect();
  plat::Mat4 m = rt.transform().localToWorld();
  const plat::Vec3 local[4] = {
      {r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    auto p = view_->toScreen(m.multiplyPoint(local[i]));
    if (!p) return false;
    corners[i] = *p;
  }
  return true;
}

// Alpha is passed by value, so a group fades its own subtree and leaves siblings alone: 0.5 inside
// 0.5 draws at 0.25. An inactive object ends the walk for everything below it.
void UiDrawList::addTree(const plat::GameObject& o, float alpha, bool overlayRoot) {
  if (!o.alive() || !o.activeSelf()) return;
  if (!overlayRoot)
    if (const auto* overlay = o.getComponent<plat::Overlay>(); overlay && overlay->enabled()) {
      overlays_.emplace_back(&o, alpha);
      return;
    }
  const plat::RectTransform* rt = nullptr;
  const plat::ScrollRect* scroll = nullptr;
  // A separate pass before the graphics, so a canvas group, rect or scroll view counts wherever it
  // stands among the components.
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
    // Only this graphic is skipped; the children are still visited below.
    if (color.a <= 0) continue;
    UiItem item;
    item.color = color;
    item.source = &o;
    if (!place(*rt, item.corners)) continue;
    if (auto* image = dynamic_cast<const plat::Image*>(g)) {
      Vec2 uv0{0, 0}, uv1{1, 1};
      if (image->sprite) {
        const plat::Texture& texture = image->sprite->texture();
        item.texture = &texture;
        plat::Rect part = image->sprite->rect();
        float tw = float(texture.width()), th = float(texture.height());
        // The sizes are checked before dividing, and an empty part leaves the whole texture in
        // use. A part at x 64, 64 wide, in a texture 256 wide runs from u 0.25 to 0.5.
        if (tw > 0 && th > 0 && part.width > 0 && part.height > 0) {
          uv0 = {part.x / tw, part.y / th};
          uv1 = {part.xMax() / tw, part.yMax() / th};
        }
      }
      if (image->type == plat::Image::Type::Filled) {
        // Filled from the left: the right edge and the picture's cut move in with the amount.
        float f = image->fillAmount();
        if (f <= 0) continue;
        // Moving along the edges rather than along x keeps a rotated or projected image right.
        // With an amount of 0.25, an edge from x 100 to 300 ends at 150 and u is cut by the same
        // share.
        item.corners[2] = item.corners[1] + (item.corners[2] - item.corners[1]) * f;
        item.corners[3] = item.corners[0] + (item.corners[3] - item.corners[0]) * f;
        uv1.x = uv0.x + (uv1.x - uv0.x) * f;
      }
      item.uvs = {Vec2{uv0.x, uv0.y}, Vec2{uv0.x, uv1.y}, Vec2{uv1.x, uv1.y}, Vec2{uv1.x, uv0.y}};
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
    // The clip goes in after the scroll view's own graphics and before its children, so its
    // background is not cut. Without a viewport its own rect does the clipping.
    const plat::RectTransform* view = scroll->viewport ? scroll->viewport.get() : rt;
    UiItem clip;
    if (view && place(*view, clip.corners)) {
      clip.kind = UiItem::Kind::PushClip;
      clip.source = &o;
      items_.push_back(clip);
    } else {
      // Clearing scroll also skips the pop at the end, which keeps pushes and pops paired. The
      // children are then added without a clip.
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
