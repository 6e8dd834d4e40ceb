#pragma once
// Gives every soldier the one ghost picture of a drag.

#include "core/Manager.h"

namespace game
{

class Dragger;

class DragManager : public Manager<DragManager>
{
public:
    Dragger* dragger = nullptr;
};

} // namespace game
