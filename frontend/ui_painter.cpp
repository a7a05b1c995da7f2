/*
 * Replays the draw list's items in order as ImGui draw commands. paintUi() sends each item to a
 * quad, a text or a clip change, and Mapper turns its pixel positions into window units on the
 * way. paintText() lays text out in two passes over the same line breaks, first to count the lines
 * and then to draw them.
 */
#include "frontend/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace frontend {

namespace {

// Divides by the pixel density and flips y. With 1000 pixels of height and 2 pixels per unit,
// (100, 900) lands at (50, 50).
struct Mapper {
  const UiPaintTarget& t;
  ImVec2 operator()(plat::Vec2 p) const {
    return {p.x / t.pixelsPerUnit, (t.pixelHeight - p.y) / t.pixelsPerUnit};
  }
};

// Stops after one newline, so blank lines survive: "a\n\nb" takes three lines.
const char* skipBlanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\n')) {
    if (*p++ == '\n') break;
  }
  return p;
}

// The end of the line starting at `begin` that fits `width` (at a newline at the latest).
const char* lineEnd(const ImFont& font, float scale, const char* begin, const char* end, float width) {
  const char* newline = std::find(begin, end, '\n');
  const char* wrap = font.CalcWordWrapPositionA(scale, begin, newline, width);
  if (wrap == begin && begin < newline) ++wrap;  // a word wider than the rect: one character at least
  return std::min(wrap, newline);
}

void paintText(const UiItem& item, const UiPaintTarget& t, const Mapper& map) {
  const ImFont& font = *t.font;
  float size = item.fontSize / t.pixelsPerUnit;
  if (size <= 0.5f) return;
  // CalcWordWrapPositionA takes a scale relative to the font's loaded size, while the measuring
  // and drawing calls take the size itself.
  float scale = size / font.FontSize;
  plat::Rect r = item.bounds();
  ImVec2 topLeft = map({r.x, r.yMax()});
  float width = r.width / t.pixelsPerUnit, height = r.height / t.pixelsPerUnit;
  const std::string& s = item.text->text();
  const char* begin = s.data();
  const char* end = begin + s.size();

  int lines = 0;
  for (const char* p = begin; p < end; p = skipBlanks(lineEnd(font, scale, p, end, width), end)) ++lines;
  // Centres the block in the rect: three lines of 20 in a height of 100 start 20 down. Text taller
  // than the rect gets a negative offset and sticks out equally at both ends.
  float y = topLeft.y + (height - float(lines) * size) / 2;
  ImU32 col = packColor(item.color);
  float lastX = topLeft.x;
  for (const char* p = begin; p < end;) {
    const char* e = lineEnd(font, scale, p, end, width);
    float w = font.CalcTextSizeA(size, FLT_MAX, 0, p, e).x;
    float x = topLeft.x;
    if (item.align == plat::Text::Align::Center) x += (width - w) / 2;
    if (item.align == plat::Text::Align::Right) x += width - w;
    t.drawList->AddText(&font, size, {x, y}, col, p, e);
    lastX = x + w;
    p = skipBlanks(e, end);
    // y moves on only if text remains, so after the loop it is still the last line's top, where
    // the caret goes.
    if (p < end) y += size;
  }
  if (item.caret) t.drawList->AddLine({lastX + 1, y}, {lastX + 1, y + size}, col, std::max(1.f, size / 16));
}

}  // namespace

ImU32 packColor(plat::Color c) {
  // Adding 0.5 rounds to the nearest step instead of cutting down: 0.5 becomes 128.
  auto byte = [](float v) { return ImU32(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

void paintUi(const UiDrawList& list, const UiPaintTarget& t) {
  Mapper map{t};
  int clips = 0;
  for (const UiItem& item : list.items()) {
    switch (item.kind) {
      case UiItem::Kind::Quad: {
        // Bottom left, top left, top right, bottom right: clockwise on the screen.
        unsigned texture = item.texture && t.textures ? t.textures->handle(*item.texture) : 0;
        if (texture) {
          // The uploads' rows run up the picture, as the texture coordinates do.
          auto uv = [&item](std::size_t i) { return ImVec2(item.uvs[i].x, item.uvs[i].y); };
          t.drawList->AddImageQuad(reinterpret_cast<ImTextureID>(std::uintptr_t(texture)),
                                   map(item.corners[0]), map(item.corners[1]), map(item.corners[2]),
                                   map(item.corners[3]), uv(0), uv(1), uv(2), uv(3), packColor(item.color));
        } else {
          t.drawList->AddQuadFilled(map(item.corners[0]), map(item.corners[1]), map(item.corners[2]),
                                    map(item.corners[3]), packColor(item.color));
        }
        break;
      }
      case UiItem::Kind::Text:
        if (t.font && item.text) paintText(item, t, map);
        break;
      case UiItem::Kind::PushClip: {
        plat::Rect r = item.bounds();
        // ImGui wants the top left and then the bottom right corner, hence yMax first. The last
        // argument intersects with the clip already in force, so a nested scroll view cannot draw
        // outside its parent. A rotated rect is clipped to its bounds.
        t.drawList->PushClipRect(map({r.x, r.yMax()}), map({r.xMax(), r.y}), true);
        ++clips;
        break;
      }
      case UiItem::Kind::PopClip:
        // The count keeps a stray pop from removing a clip that belongs to the caller, and the
        // loop at the end closes those still open.
        if (clips > 0) {
          t.drawList->PopClipRect();
          --clips;
        }
        break;
    }
  }
  while (clips-- > 0) t.drawList->PopClipRect();
}

}  // namespace frontend
