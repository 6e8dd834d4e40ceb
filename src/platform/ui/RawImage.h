#pragma once
// Shows a texture by name, typically a render texture an off-screen camera draws into.

#include "platform/ui/Graphic.h"
#include "platform/ui/UiGeometry.h"

#include <string>

namespace eng
{

class RawImage : public Graphic
{
public:
    std::string texture;                 // render texture name; empty draws `color`
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // part of the texture shown, in 0..1 texture space
};

} // namespace eng
