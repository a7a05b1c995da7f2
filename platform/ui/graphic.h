#pragma once
// Things a canvas draws: texts and images. Each has a colour and may catch pointer hits.

#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace plat {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Multiplied onto the colour when drawing: button states tint here, so game code keeps `color`.
  Color tint = Color::white();

  Color drawnColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  }
  RectTransform* rectTransform() const { return object().getComponent<RectTransform>(); }
  void visitFields(FieldVisitor& v) override { v("color", color)("raycastTarget", raycastTarget); }
  void awake() override {
    if (!rectTransform()) object().addComponent<RectTransform>();
  }
};

// Plain text: shown exactly as given (no markup), so a player's name cannot change how it looks.
class Text : public ComponentT<Text, Graphic> {
 public:
  static constexpr std::string_view kTypeName = "Text";
  enum class Align { Left, Center, Right };

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  float fontSize = 24;
  Align alignment = Align::Left;

  // Content can bind "setText" (for example to a button's click).
  bool invoke(std::string_view method, std::string_view argument) override {
    if (method != "setText") return false;
    setText(std::string(argument));
    return true;
  }

  void visitFields(FieldVisitor& v) override {
    Graphic::visitFields(v);
    v("text", text_)("fontSize", fontSize)("alignment", alignment);
  }

 private:
  std::string text_;
};
std::span<const std::string_view> enumNames(Text::Align);

class Image : public ComponentT<Image, Graphic> {
 public:
  static constexpr std::string_view kTypeName = "Image";
  enum class Type { Simple, Filled };

  Type type = Type::Simple;
  // 0..1 of the image shown, filled from the left, when the type is Filled.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f) { fillAmount_ = mathf::clamp01(f); }
  // The picture, tinted by the colour; none draws a plain quad of the colour.
  const Sprite* sprite = nullptr;

  void visitFields(FieldVisitor& v) override {
    Graphic::visitFields(v);
    v("type", type)("fillAmount", fillAmount_)("sprite", sprite);
  }

 private:
  float fillAmount_ = 1;
};
std::span<const std::string_view> enumNames(Image::Type);

}  // namespace plat
