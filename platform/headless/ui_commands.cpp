/*
 * Registers the script commands that stand in for a player's hands. The touch, key, focus and
 * typing commands queue events in one shared InputDriver, and the engine steps that follow let the
 * world's input system take them in. The slider and select commands set the component's value
 * directly instead, and text only reads. Handlers return a failure when the game's state does not
 * allow the action, while the argument helpers throw on malformed words.
 */
#include "platform/headless/ui_commands.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/headless/script_driver.h"
#include "platform/input/input_driver.h"
#include "platform/input/screen_keyboard.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace plat::headless {
namespace {

using Result = ScriptDriver::Result;

// Takes the whole word or throws: from_chars stops at the first character it cannot use, so "12px"
// fails the end check. Leading spaces or a plus sign are not accepted, and a value out of float's
// range throws too.
float number(const std::string& s) {
  float v;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size())
    throw std::runtime_error("\"" + s + "\" is not a number");
  return v;
}

// Works as number() does, but "3.5" stops at the point and throws, and so does a value beyond
// int's range.
int integer(const std::string& s) {
  int v;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size())
    throw std::runtime_error("\"" + s + "\" is not a whole number");
  return v;
}

// Demands exactly n arguments, so a handler can index them freely afterwards; surplus words are
// refused as well.
void need(const std::vector<std::string>& a, std::size_t n, const char* use) {
  if (a.size() != n) throw std::runtime_error(std::string("usage: ") + use);
}

// The nearest canvas decides, starting at the object itself, so a nested canvas is judged by its
// own mode.
bool onScreenCanvas(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parentObject())
    if (auto* c = p->getComponent<Canvas>()) return c->mode == Canvas::Mode::Screen;
  return false;
}

// The point of a 3D object a finger aims at: its collider's centre (what a ray must meet for the
// game's hit test), else its position.
Vec3 touchPointOf(const GameObject& o) {
  if (auto* c = o.getComponent<Collider>()) return o.transform().transformPoint(c->center());
  return o.transform().position();
}

// The camera the player looks through: the main camera, else the deepest enabled one.
Camera* activeCamera() {
  if (Camera* main = Camera::main()) return main;
  Camera* best = nullptr;
  // The strict comparison lets the first of several cameras with equal depth win.
  for (Camera* c : Camera::allCameras())
    if (!best || c->depth() > best->depth()) best = c;
  return best;
}

// Where a finger must go to touch the object: the centre of a screen-canvas rect, or the screen
// point of a 3D object as the active camera sees it.
std::optional<Vec2> screenPointOf(const GameObject& o, std::string& why) {
  // On a screen canvas, world coordinates serve directly as pixels, and the midpoint of two
  // opposite corners is the centre: (100, 40) and (300, 80) give (200, 60). A rect on another kind
  // of canvas goes through the camera below.
  if (auto* rt = o.getComponent<RectTransform>(); rt && onScreenCanvas(o)) {
    auto c = rt->worldCorners();
    return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  Camera* cam = activeCamera();
  if (!cam) {
    why = "no camera to see " + o.name();
    return std::nullopt;
  }
  Vec3 p = cam->worldToScreenPoint(touchPointOf(o));
  // z is the depth in front of the camera; at zero or less, x and y are no place a finger could
  // aim at.
  if (p.z <= 0) {
    why = o.name() + " is behind the camera";
    return std::nullopt;
  }
  return Vec2{p.x, p.y};
}

// Checks both directions: the graphic hit may be a label inside the named button, or the button
// around a named label.
bool related(const GameObject& a, const GameObject& b) {
  return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

// Moves a set of fingers from one place to another over `seconds`, one step per frame.
void glide(EngineLoop& engine, InputDriver& input, std::vector<int> fingers, std::vector<Vec2> from,
           std::vector<Vec2> to, double seconds) {
  // Touching down gets a frame of its own: a move applied in the same frame would leave the touch
  // in phase Began with no delta.
  for (std::size_t i = 0; i < fingers.size(); ++i) input.touchDown(fingers[i], from[i]);
  engine.step();
  // The small subtraction absorbs rounding in the division, so 0.5 s at 0.1 s a frame gives 5
  // moves and not 6. Zero seconds still give one move. With the frames for touching down and
  // lifting, the whole glide takes frames + 2 steps.
  int frames = std::max(1, int(std::ceil(seconds / engine.frameTime() - 1e-9)));
  for (int f = 1; f <= frames; ++f) {
    float t = float(f) / float(frames);
    for (std::size_t i = 0; i < fingers.size(); ++i)
      input.touchMove(fingers[i], Vec2::lerp(from[i], to[i], t));
    engine.step();
  }
  // The last move had t = 1, so lifting at the target adds no jump.
  for (std::size_t i = 0; i < fingers.size(); ++i) input.touchUp(fingers[i], to[i]);
  engine.step();
}

}  // namespace

void addInputCommands(ScriptDriver& driver, EngineLoop& engine) {
  // The handlers that send input share ownership, so the driver lives as long as they do. Creating
  // it also adds an input system to the world if there was none.
  auto input = std::make_shared<InputDriver>(engine.world(), InputDriver::Source::Script);

  driver.addCommand("tap", [&driver, &engine, input](const std::vector<std::string>& a) {
    need(a, 1, "tap PATH");
    GameObject* o = driver.resolve(a[0]);
    if (!o) return Result::failure("no object at " + a[0]);
    if (!o->activeInHierarchy()) return Result::failure(a[0] + " is hidden");
    std::string why;
    auto point = screenPointOf(*o, why);
    if (!point) return Result::failure(why);
    std::string covered;
    // The hit test runs before the touch, because the tap itself may change what is on screen; the
    // name is copied now for the same reason. A covered object is still tapped at its point, and
    // the failure is reported afterwards. Objects outside a screen canvas get no such check.
    if (onScreenCanvas(*o)) {
      Graphic* hit = UiSystem::of(engine.world()).hitTest(*point);
      if (!hit)
        covered = a[0] + " does not catch touches";
      else if (!related(hit->object(), *o))
        covered = a[0] + " is covered by " + hit->object().name();
    }
    input->touchDown(0, *point);
    engine.step();
    input->touchUp(0, *point);
    engine.step();
    return covered.empty() ? Result::success() : Result::failure(covered);
  });

  // Queues one event and steps no frame, so a script can act with several fingers in the same
  // frame; the events wait for a later step.
  driver.addCommand("touch", [input](const std::vector<std::string>& a) {
    need(a, 4, "touch down|move|up FINGER X Y");
    int finger = integer(a[1]);
    Vec2 p{number(a[2]), number(a[3])};
    if (a[0] == "down")
      input->touchDown(finger, p);
    else if (a[0] == "move")
      input->touchMove(finger, p);
    else if (a[0] == "up")
      input->touchUp(finger, p);
    else
      return Result::failure("usage: touch down|move|up FINGER X Y");
    return Result::success();
  });

  driver.addCommand("drag", [&engine, input](const std::vector<std::string>& a) {
    need(a, 5, "drag X1 Y1 X2 Y2 SECONDS");
    glide(engine, *input, {0}, {{number(a[0]), number(a[1])}}, {{number(a[2]), number(a[3])}}, number(a[4]));
    return Result::success();
  });

  driver.addCommand("pinch", [&engine, input](const std::vector<std::string>& a) {
    need(a, 5, "pinch X Y FROM TO SECONDS");
    // FROM and TO are distances between the fingers, each placed half of that from the centre.
    // With "pinch 500 300 100 400 1" they start at x 450 and 550 and end at 300 and 700, both at y
    // 300.
    Vec2 c{number(a[0]), number(a[1])};
    float from = number(a[2]) / 2, to = number(a[3]) / 2;
    glide(engine, *input, {0, 1}, {c - Vec2{from, 0}, c + Vec2{from, 0}}, {c - Vec2{to, 0}, c + Vec2{to, 0}},
          number(a[4]));
    return Result::success();
  });

  driver.addCommand("key", [&engine, input](const std::vector<std::string>& a) {
    need(a, 1, "key back");
    if (a[0] != "back") return Result::failure("only the back key is known");
    input->press(Key::Back);
    // The release cannot share a frame with the press and waits for the next one, hence two steps.
    engine.steps(2);
    return Result::success();
  });

  // The application loses or regains the device's focus (a phone's home button, another window).
  driver.addCommand("focus", [&engine, input](const std::vector<std::string>& a) {
    need(a, 1, "focus lost|gained");
    if (a[0] != "lost" && a[0] != "gained") return Result::failure("usage: focus lost|gained");
    input->focus(a[0] == "gained");
    engine.step();
    return Result::success();
  });

  driver.addCommand("type", [&engine, input](const std::vector<std::string>& a) {
    need(a, 1, "type TEXT");
    if (!input->keyboardVisible()) return Result::failure("no text field is being edited");
    input->keyboardDone(a[0]);
    engine.steps(2);
    return Result::success();
  });

  driver.addCommand("slider", [&driver, &engine](const std::vector<std::string>& a) {
    need(a, 2, "slider PATH VALUE");
    GameObject* o = driver.resolve(a[0]);
    if (!o) return Result::failure("no object at " + a[0]);
    Slider* s = o->getComponent<Slider>();
    if (!s) return Result::failure(a[0] + " is not a slider");
    if (!s->isInteractable()) return Result::failure(a[0] + " cannot be used now");
    s->setValue(number(a[1]));
    engine.step();
    // Read back after the frame, so the reply shows what the slider holds by then, which may
    // differ from VALUE.
    return Result::success(fmt::format("{}", s->value()));
  });

  driver.addCommand("select", [&driver, &engine](const std::vector<std::string>& a) {
    need(a, 2, "select PATH INDEX");
    GameObject* o = driver.resolve(a[0]);
    if (!o) return Result::failure("no object at " + a[0]);
    Dropdown* d = o->getComponent<Dropdown>();
    if (!d) return Result::failure(a[0] + " is not a drop-down");
    int i = integer(a[1]);
    // Indexes count from 0: with 3 options, 0 to 2 are accepted. The sign is tested first because
    // the cast would turn -1 into a huge number.
    if (i < 0 || std::size_t(i) >= d->options().size())
      return Result::failure(fmt::format("{} has {} options", a[0], d->options().size()));
    if (!d->isInteractable()) return Result::failure(a[0] + " cannot be used now");
    d->setValue(i);
    engine.step();
    return Result::success(d->options()[std::size_t(i)].text);
  });

  driver.addCommand("text", [&driver](const std::vector<std::string>& a) {
    need(a, 1, "text PATH");
    GameObject* o = driver.resolve(a[0]);
    if (!o) return Result::failure("no object at " + a[0]);
    Text* t = o->getComponentInChildren<Text>();
    if (!t) return Result::failure("no text under " + a[0]);
    std::string out;
    // A line feed becomes a backslash and an n, since a reply must stay on one line.
    for (char c : t->text()) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return Result::success(out);
  });
}

}  // namespace plat::headless
