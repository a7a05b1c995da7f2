/*
 * Lays out the mission's scope, fire controls, popups and windows as trees of objects, and ties
 * them to the ControlCamera. Small helpers make the labels and buttons. The builder stores the
 * objects it makes in the controller's fields, and each wired button later calls back into the
 * controller through a held reference. Templates belong to the world and are looked up by name
 * first, so a second build reuses them, while the objects under canvas and rifle are made anew on
 * each call.
 */
#include "tests/game/mission/mini_map/mini_map_view.h"

#include "game/mission/geted_pointst_sc.h"
#include "game/mission/gun_script.h"
#include "game/mission/scope.h"
#include "game/ui/duble_text.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace minimap {
namespace {

// Finds the template or makes an empty one. The caller can't tell which it got, so code that adds
// parts must first check whether they are already there.
plat::GameObject& templ(plat::World& w, const char* name) {
  if (plat::GameObject* t = w.findTemplate(name)) return *t;
  return w.createTemplate(name);
}

// Templates are not awake, so their interface parts get their rectangles here.
plat::RectTransform& rect(plat::GameObject& o) {
  if (auto* r = o.getComponent<plat::RectTransform>()) return *r;
  return o.addComponent<plat::RectTransform>();
}

plat::Text& text(plat::World& w, plat::GameObject& parent, const char* name) {
  auto& t = w.createObject(name, &parent.transform()).addComponent<plat::Text>();
  t.raycastTarget = false;  // labels never take a touch from the view
  return t;
}

// The image is added before the rectangle is sized, and rect() adds a RectTransform if the object
// still has none. The same image becomes the button's targetGraphic.
plat::Button& button(plat::World& w, plat::GameObject& parent, const char* name, plat::Vec2 at = {},
                     plat::Vec2 size = {120, 60}) {
  plat::GameObject& o = w.createObject(name, &parent.transform());
  auto& img = o.addComponent<plat::Image>();
  rect(o).setSizeDelta(size);
  rect(o).setAnchoredPosition(at);
  auto& b = o.addComponent<plat::Button>();
  b.targetGraphic = img;
  return b;
}

// The handler holds a Ref rather than a plain reference and tests it on each click, so a button
// that outlives its controller does nothing.
template <class F>
void onClick(plat::Button& b, plat::Ref<ControlCamera> view, F f) {
  b.onClick.add([view, f] {
    if (view) f(*view);
  });
}

}  // namespace

void buildEndWindowTemplates(plat::World& w) {
  // ScoreRow stands for the whole set. If it exists, the won and lost windows were made with it,
  // and going on would add a second copy of their children.
  if (w.findTemplate("ScoreRow")) return;
  plat::GameObject& row = templ(w, "ScoreRow");
  row.addComponent<plat::Image>();
  for (const char* n : {"Pos", "PlayeName", "Score"}) text(w, row, n);

  plat::GameObject& won = templ(w, "WonWindow");
  text(w, won, "Score");
  text(w, won, "money");
  text(w, won, "Reward");
  // DubleText works on two labels and a crossing line, so all three are made as children here and
  // handed to its fields.
  plat::GameObject& bonus = w.createObject("MoneyBonus", &won.transform());
  auto& dt = bonus.addComponent<DubleText>();
  dt.firstText = text(w, bonus, "First");
  dt.secundText = text(w, bonus, "Second");
  dt.crossedLine = w.createObject("CrossedLine", &bonus.transform());
  text(w, won, "Sum");
  for (const char* n : {"GoHome", "Restart", "FriendButton", "AllButton"}) button(w, won, n);
  w.createObject("LoadingBar 1", &won.transform());
  // The two lists use different names for both the scroll view and its content, so that a search
  // by name through the whole window can tell them apart.
  plat::GameObject& all = w.createObject("Scroll View", &won.transform());
  w.createObject("Content", &all.transform());
  plat::GameObject& friends = w.createObject("Scroll ViewFriend", &won.transform());
  w.createObject("ContentFriend", &friends.transform());

  plat::GameObject& lost = templ(w, "LostWindow");
  for (const char* n : {"Score", "money", "Reward", "Sum"}) text(w, lost, n);
  for (const char* n : {"Quit", "Restart"}) button(w, lost, n);
}

ControlCamera& buildViewController(plat::World& w, plat::Scene&, plat::GameObject& canvas,
                                   plat::GameObject& viewObject, plat::GameObject& rifle) {
  auto& view = viewObject.addComponent<ControlCamera>();
  viewObject.addComponent<plat::AudioSource>();
  view.canvas = canvas;
  view.showHandsOnStart = true;  // MiniMap has no loading screen

  // The scope: zoom 40..44 (2x..6x), its camera, the camera looked through, and its texts.
  plat::GameObject& scopeObject = w.createObject("ScopeHunter", &rifle.transform());
  scopeObject.setTag("Scope");
  auto& scope = scopeObject.addComponent<Scope>();
  scope.MinZoom = 40;
  scope.MaxZoom = 44;
  // ScopeCam is looked up while it is still a direct child of the rifle. It may be missing, in
  // which case the scope is still built but the look-through camera gets no overlay.
  plat::Transform* cam = rifle.transform().find("ScopeCam");
  if (cam) cam->setParent(&scopeObject.transform(), true);
  plat::GameObject& look = w.createObject("ScopeView", &scopeObject.transform());
  look.transform().setLocalPosition({0, 0, 0.3f});
  auto& lookCam = look.addComponent<plat::Camera>();
  lookCam.setFieldOfView(60);
  // The look-through camera starts disabled, so building the scope does not by itself change what
  // is drawn.
  lookCam.setEnabled(false);
  // The view camera draws the whole scope view; the scope camera's magnified picture fills the
  // scope's opening on top of it.
  if (cam)
    if (auto* c = cam->object().getComponent<plat::Camera>()) lookCam.overlayStack().emplace_back(c);
  scope.scopeWievCamera = lookCam;
  plat::GameObject& scopeCanvas = w.createObject("ScopeCanvas", &scopeObject.transform());
  scope.zoomText = text(w, scopeCanvas, "ZoomText");
  scope.distanceText = text(w, scopeCanvas, "DistanceText");
  // The gun is told about its scope here because the scope object is made in this function. A
  // rifle without a gunScript is accepted and simply skipped.
  if (auto* gun = rifle.getComponent<gunScript>()) gun->scopeOnGun = scopeObject;

  // The interface.
  plat::Ref<ControlCamera> self(&view);
  view.score = text(w, canvas, "ScoreText");
  view.vindText = text(w, canvas, "WindText");
  plat::Button& zoom = button(w, canvas, "ZoomButton", {800, -300});
  onClick(zoom, self, [](ControlCamera& c) { c.ZoomFunction(); });
  view.zoomButton = zoom.object();
  onClick(button(w, canvas, "PauseButton", {850, 480}), self, [](ControlCamera& c) { c.PouseGame(); });

  // The fire, reload and breath buttons and the slider share this parent, so that switching one
  // object shows or hides them together. The zoom and pause buttons sit directly on the canvas and
  // are not affected by it.
  plat::GameObject& fire = w.createObject("FireControls", &canvas.transform());
  view.fireButtons = fire;
  onClick(button(w, fire, "FireButton", {800, -150}), self, [](ControlCamera& c) { c.Fire(); });
  plat::Button& reload = button(w, fire, "ReloadButton", {650, -300});
  onClick(reload, self, [](ControlCamera& c) { c.Reload(); });
  // The bullet count is a child of the reload button, so it moves and hides with it.
  text(w, reload.object(), "bulletsText");
  plat::Button& breath = button(w, fire, "holdBreathIcon", {650, -150});
  onClick(breath, self, [](ControlCamera& c) { c.HoldBreath(); });
  w.createObject("ReadImageBreath", &breath.object().transform()).addComponent<plat::Image>();
  plat::GameObject& sliderObject = w.createObject("ZoomSlider", &fire.transform());
  sliderObject.addComponent<plat::Image>();
  rect(sliderObject).setSizeDelta({60, 400});
  rect(sliderObject).setAnchoredPosition({-850, 0});
  sliderObject.addComponent<plat::Slider>();
  text(w, sliderObject, "ZoomText");
  // Hidden once its children are in place. Like the FireScope overlay below, the group begins a
  // run switched off.
  fire.setActive(false);

  plat::GameObject& overlay = w.createObject("FireScope", &canvas.transform());
  // The overlay lies on the same canvas as the buttons, so its picture must not take their
  // touches.
  overlay.addComponent<plat::Image>().raycastTarget = false;
  overlay.setActive(false);
  view.FireScope = overlay;

  plat::GameObject& popups = w.createObject("PointsTextInfo", &canvas.transform());
  auto& list = popups.addComponent<GetedPointstSc>();
  plat::GameObject& popup = templ(w, "PointsText");
  // The template may come from an earlier build in this world, so the text is added only when it
  // is missing. The arrow and marker below follow the same rule.
  if (!popup.getComponent<plat::Text>()) popup.addComponent<plat::Text>();
  list.pointsObject = popup;

  plat::GameObject& arrow = templ(w, "AlertArrow");
  if (!arrow.getComponent<plat::Image>()) arrow.addComponent<plat::Image>();
  view.targetStatusArrow = arrow;
  plat::GameObject& marker = templ(w, "MainTargetIcon");
  if (!marker.getComponent<plat::Image>()) marker.addComponent<plat::Image>();
  view.mainTagetOnScopeIcone = marker;
  view.noBulletsImage = templ(w, "NoBulletsImage");
  plat::GameObject& menu = templ(w, "PauseMenu");
  // An empty menu means the template is new. Without this check each further build would add
  // another four buttons to it.
  if (menu.transform().childCount() == 0)
    for (const char* n : {"Resume", "Restart", "Settings", "Quit"}) button(w, menu, n);
  view.settingsOriginal = menu;
  plat::GameObject& settingsWindow = templ(w, "SettingsWindow");
  if (settingsWindow.transform().childCount() == 0) button(w, settingsWindow, "bBack");
  view.pSettingsWindow = settingsWindow;
  return view;
}

}  // namespace minimap
