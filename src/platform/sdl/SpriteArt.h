#pragma once
// The game's pictures, drawn by code from their sprite ids: soldier portraits per level
// ("soldier/<level>"), "coin", "box/gift", "box/free", "lock", "badge", "button/<name>" (buy, its
// lit form, close, advertisement buttons), "trash", "panel", "plus", "tile/normal|highlight|hover",
// "timer/background|fill", "banner/<name>", "vip/banner_<tier>", "settings/<music|sound>_<on|off>".
// An id it does not know draws a
// neutral rounded rectangle, so a new sprite shows up as a placeholder instead of nothing.

#include "platform/Math.h"
#include "platform/ui/UiGeometry.h"

#include <string>

namespace eng
{

class Painter;

namespace palette
{
constexpr Color INK{0.10f, 0.11f, 0.15f, 1.0f};
constexpr Color GOLD{1.00f, 0.78f, 0.18f, 1.0f};
constexpr Color GOLD_DARK{0.80f, 0.52f, 0.08f, 1.0f};
constexpr Color PANEL{0.17f, 0.22f, 0.32f, 1.0f};
constexpr Color PANEL_EDGE{0.45f, 0.58f, 0.78f, 1.0f};
constexpr Color TILE{0.30f, 0.36f, 0.28f, 1.0f};
constexpr Color TILE_EDGE{0.20f, 0.25f, 0.18f, 1.0f};
constexpr Color TILE_HIGHLIGHT{0.52f, 0.70f, 0.36f, 1.0f};
constexpr Color TILE_HOVER{0.42f, 0.52f, 0.34f, 1.0f};
constexpr Color BUTTON{0.28f, 0.70f, 0.30f, 1.0f};
constexpr Color BUTTON_LIT{0.42f, 0.86f, 0.40f, 1.0f};
constexpr Color NEUTRAL{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color SKIN{0.96f, 0.78f, 0.62f, 1.0f};
} // namespace palette

// The colour of a soldier level (1-based); levels past the table cycle with a darker shade, then
// a lighter one.
Color LevelColor(int level);

// Draws sprite `id` filling `rect` (painter's local space), every colour multiplied by `tint`.
void DrawSprite(Painter& painter, const std::string& id, Rect rect, Color tint);

} // namespace eng
