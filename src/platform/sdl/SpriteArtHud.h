#pragma once
// The pictures of the heads-up display and the range's events: the settings cog, the tournament
// trophy (lit and unlit), the VIP badges per tier and the soft glow behind a lit button.

#include "platform/Math.h"
#include "platform/ui/UiGeometry.h"

#include <string>

namespace eng
{

class Painter;

// Draws `id` when it is one of these pictures; false (nothing drawn) for any other id.
bool DrawHudSprite(Painter& painter, const std::string& id, Rect rect, Color tint);

} // namespace eng
