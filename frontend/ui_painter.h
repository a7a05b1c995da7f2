#pragma once
// Paints a user-interface draw list onto a Dear ImGui draw list: quads in their colours (sprites'
// textures tinted by them, from the window's texture cache; a sprite without pixels draws as a
// plain quad), texts in
// the interface font (word-wrapped to their rect, aligned left, centre or right and centred
// vertically), a caret after a focused field's text, and clip rectangles for scroll views.
// ImGui's units are the window's (SDL) units, y down; the draw list's are pixels, y up.

#include <imgui.h>

#include "frontend/texture_cache.h"
#include "frontend/ui_draw_list.h"

namespace frontend {

struct UiPaintTarget {
  ImDrawList* drawList = nullptr;
  ImFont* font = nullptr;
  float pixelHeight = 1;             // the screen's height in pixels
  float pixelsPerUnit = 1;           // drawable pixels per window unit (high-density displays)
  TextureCache* textures = nullptr;  // none: sprites draw as plain quads
};

void paintUi(const UiDrawList& list, const UiPaintTarget& target);

// ImGui's packed colour of an engine colour (components clamped to 0..1).
ImU32 packColor(plat::Color c);

}  // namespace frontend
