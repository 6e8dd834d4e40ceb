#pragma once
// Clips its subtree to its own rectangle: pointer ray casts outside it miss every element below
// (and the mask's own graphic), and the renderer clips drawing to it. Mask clips to the shape of
// its graphic (stencil); showMaskGraphic says whether that graphic is drawn too.

#include "platform/Node.h"

namespace eng
{

class Mask : public Component
{
public:
    bool showMaskGraphic = true;
};

} // namespace eng
