#pragma once
// Clips its subtree to its rectangle (a scissor rectangle, no stencil): pointer ray casts outside
// it miss every element below, and the renderer clips drawing to it.

#include "platform/Node.h"

namespace eng
{

class RectMask2D : public Component
{
public:
};

} // namespace eng
