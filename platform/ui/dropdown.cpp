/*
 * Keeps a list of options with one chosen index and builds the open list out of child objects on
 * demand. Changes to the options or the value run refreshCaption(), so the caption follows them.
 * show() stores the built list in list_, which is also what isExpanded() reads, and a click on an
 * item comes back through hide() and then setValue().
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace plat {

// With three options, 7 becomes 2 and -1 becomes 0. An empty list is answered apart because its
// upper bound would be -1, below the lower one, which std::clamp does not allow.
int Dropdown::clampIndex(int v) const {
  return options_.empty() ? 0 : std::clamp(v, 0, int(options_.size()) - 1);
}

void Dropdown::clearOptions() {
  options_.clear();
  value_ = 0;
  refreshCaption();
}

void Dropdown::addOptions(std::vector<Option> options) {
  for (auto& o : options) options_.push_back(std::move(o));
  refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  refreshCaption();
}

void Dropdown::setValueWithoutNotify(int v) {
  value_ = clampIndex(v);
  refreshCaption();
}

// The clamped index is compared, so with three options and value 2, setValue(9) tells nobody.
// value_ is stored before the event, so a listener already reads the new one.
void Dropdown::setValue(int v) {
  int next = clampIndex(v);
  if (next == value_) return;
  value_ = next;
  refreshCaption();
  onValueChanged.invoke(value_);
}

// An empty list still has value_ 0, so the index is checked against the size and the caption goes
// blank.
void Dropdown::refreshCaption() {
  if (Text* t = captionText.get())
    t->setText(value_ >= 0 && std::size_t(value_) < options_.size() ? options_[std::size_t(value_)].text
                                                                    : "");
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  if (isExpanded())
    hide();
  else
    show();
}

void Dropdown::show() {
  if (isExpanded() || !isInteractable()) return;
  World& world = *object().world();
  GameObject& list = world.createObject("Dropdown List", &transform());
  list.addComponent<Overlay>();  // over the controls below the drop-down
  auto& listRect = list.addComponent<RectTransform>();
  Vec2 size =
      object().getComponent<RectTransform>() ? object().getComponent<RectTransform>()->size() : Vec2{160, 30};
  float itemHeight = size.y > 0 ? size.y : 30;
  // Anchored to the control's bottom edge with the pivot on its own top edge, the list hangs below
  // the control at the same width.
  listRect.setAnchors({0, 0}, {1, 0});
  listRect.setPivot({0.5f, 1});
  listRect.setSizeDelta({0, itemHeight * float(options_.size())});
  // The list wears the control's own colour and its items the caption's text, so that they read
  // as the control does (a white caption would vanish on a white list).
  const Image* face = object().getComponent<Image>();
  const Color back = face ? face->color : Color{1, 1, 1, 1};
  const Text* caption = captionText.get();
  list.addComponent<Image>().color = back;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    GameObject& item = world.createObject("Item " + std::to_string(i), &list.transform());
    auto& r = item.addComponent<RectTransform>();
    r.setAnchors({0, 1}, {1, 1});
    r.setPivot({0.5f, 1});
    r.setSizeDelta({0, itemHeight});
    // Items stack downwards from the list's top: at height 30, item 2 sits at -60.
    r.setAnchoredPosition({0, -itemHeight * float(i)});
    item.addComponent<Image>().color = back;
    GameObject& label = world.createObject("Item Label", &item.transform());
    label.addComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
    auto& text = label.addComponent<Text>();
    text.setText(options_[i].text);
    if (caption) {
      text.color = caption->color;
      text.fontSize = caption->fontSize;
      text.alignment = caption->alignment;
    } else {
      text.color = Color{0.1f, 0.1f, 0.1f, 1};
    }
    text.raycastTarget = false;
    label.getComponent<RectTransform>()->setSizeDelta({0, 0});
    auto& button = item.addComponent<Button>();
    Ref<Dropdown> self(this);
    int index = int(i);
    button.onClick.add([self, index] {
      if (Dropdown* d = self.get()) {
        // Closing first means that a listener of onValueChanged finds the drop-down no longer
        // expanded.
        d->hide();
        d->setValue(index);
      }
    });
  }
  list_ = Ref<GameObject>(list);
}

void Dropdown::hide() {
  if (GameObject* l = list_.get()) object().world()->destroy(*l);
  list_.reset();
}

void Dropdown::onDisable() {
  Selectable::onDisable();
  hide();
}

}  // namespace plat
