#pragma once
// A text drawn twice (text and shadow) with an optional strike-through bar, used to show a bonus
// amount crossed out until the bonus is bought. The bar's width follows the text's length.

#include <string>
#include <string_view>

#include "platform/ui/graphic.h"

class DubleText : public plat::ComponentT<DubleText> {
 public:
  static constexpr std::string_view kTypeName = "DubleText";

  plat::Ref<plat::Text> firstText;
  plat::Ref<plat::Text> secundText;
  plat::Ref<plat::GameObject> crossedLine;  // the strike-through bar
  std::string text;
  int awrageLetterSize = 16;    // bar width per letter
  float awrageLetterSizeX = 7;  // bar shift per letter

  // Writes s to both texts and remembers it.
  void Text(std::string s);
  // Shows the bar exactly when v; sets its width to awrageLetterSize x the remembered text's
  // length and moves it right by awrageLetterSizeX x that length (each write moves it again).
  void CrossedText(bool v);

  // Letters of the remembered text (characters, not bytes).
  int letterCount() const;

  void visitFields(plat::FieldVisitor& v) override {
    v("firstText", firstText)("secundText", secundText)("crossedLine", crossedLine)("text", text)(
        "awrageLetterSize", awrageLetterSize)("awrageLetterSizeX", awrageLetterSizeX);
  }
};
