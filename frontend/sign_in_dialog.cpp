/*
 * Shows a dialog asking for a name while the game services have a prompt open, and hands them the
 * player's answer. The update method polls the prompt and builds or removes the dialog; the
 * buttons lead to answer, which reports the result, sets a flag and closes. That flag holds off
 * reopening for one update, which clears it, so the prompt must be gone by the following one. The
 * dialog's objects live in a scene that is unloaded on closing.
 */
#include "frontend/sign_in_dialog.h"

#include <random>

#include "fmt/format.h"
#include "frontend/ui_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace frontend {
namespace {

using namespace plat;

// Places the text at the parent's centre and leaves its colour to the caller.
Text& label(World& world, GameObject& parent, std::string text, float size, Vec2 box) {
  GameObject& o = uiObject(world, parent, "Text", {0, 0}, box);
  auto& t = o.addComponent<Text>();
  t.setText(std::move(text));
  t.fontSize = size;
  t.alignment = Text::Align::Center;
  t.raycastTarget = false;
  return t;
}

Button& button(World& world, GameObject& parent, std::string name, Vec2 position) {
  GameObject& o = uiObject(world, parent, name, position, {200, 70});
  o.addComponent<Image>().color = {0.25f, 0.3f, 0.35f, 1};
  label(world, o, name, 28, {200, 70}).color = Color::white();
  return o.addComponent<Button>();
}

// The desktop stand-in's account id: any player of this device gets an id of their own.
std::string newUserId() {
  // Each call draws two new random numbers, so signing in again under the same name gives another
  // id. Zero padding keeps every id at 24 characters.
  std::random_device device;
  return fmt::format("desktop-{:08x}{:08x}", device(), device());
}

}  // namespace

void SignInDialog::update() {
  if (services_.promptOpen() && !answered_) {
    if (!root_) open();
  } else {
    answered_ = false;
    if (root_) close();
  }
}

void SignInDialog::open() {
  Scene* active = world_.activeScene();
  Scene* scene = world_.findScene(kSceneName);
  if (!scene) scene = &world_.createScene(kSceneName);
  if (active) world_.setActiveScene(*active);

  GameObject& root = world_.createObjectIn(*scene, "SignInCanvas");
  auto& rt = root.addComponent<RectTransform>();
  rt.setAnchors({0, 0}, {1, 1});
  root.addComponent<Canvas>().sortingOrder = 1000;  // over every game window
  GameObject& panel = uiObject(world_, root, "Panel", {0, 0}, {640, 360});
  panel.addComponent<Image>().color = {0.1f, 0.12f, 0.14f, 0.95f};
  // The label helper has no offset of its own, so this object carries the title's position.
  GameObject& title = uiObject(world_, panel, "Title", {0, 120}, {600, 60});
  label(world_, title, "Sign in to game services", 32, {600, 60}).color = Color::white();

  GameObject& field = uiObject(world_, panel, "Name", {0, 20}, {480, 70});
  field.addComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1};
  Text& shown = label(world_, field, "", 28, {460, 70});
  shown.color = {0.05f, 0.05f, 0.05f, 1};
  Text& hint = label(world_, field, "Your name", 28, {460, 70});
  hint.color = {0.45f, 0.45f, 0.45f, 1};
  // The helper names every label "Text"; this tells the hint apart from the typed text, which
  // shares its place.
  hint.object().setName("Placeholder");
  auto& input = field.addComponent<InputField>();
  input.textComponent = Ref<Text>(shown);
  input.placeholder = Ref<GameObject>(hint.object());
  input.characterLimit = 32;
  // Kept so that answer can read what was typed.
  name_ = Ref<InputField>(input);

  // Both handlers keep a pointer to this dialog, so it must outlive its buttons.
  button(world_, panel, "OK", {-120, -110}).onClick.add([this] { answer(true); });
  button(world_, panel, "Cancel", {120, -110}).onClick.add([this] { answer(false); });
  root_ = Ref<GameObject>(root);
}

void SignInDialog::answer(bool ok) {
  using Answer = DesktopGameServices::Answer;
  if (!ok) {
    services_.playerAnswer(Answer::Cancel);
  } else {
    // A field that no longer exists counts as a blank name. Only spaces at the ends are cut: "
    // Ann Lee " becomes "Ann Lee", and three spaces become nothing.
    std::string name = name_ ? name_->text() : std::string();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty()) return;  // OK needs a name; the dialog stays
    services_.playerAnswer(Answer::Success, {name, newUserId()});
  }
  // The prompt closes on the services' next frame; until then the dialog must not open again.
  answered_ = true;
  close();
}

void SignInDialog::close() {
  if (root_) world_.destroy(*root_);
  // With this empty, the next prompt builds a new dialog with a blank field.
  root_ = {};
  name_ = {};
  if (world_.findScene(kSceneName)) world_.unloadScene(kSceneName);
}

}  // namespace frontend
