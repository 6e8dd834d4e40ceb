#pragma once
// The ghost picture that follows the finger while a soldier is dragged. It never takes touches.

#include "platform/Node.h"

namespace eng
{
class Image;
class RectTransform;
} // namespace eng

namespace game
{

class Soldier;

class Dragger : public eng::Component
{
public:
    eng::Image* draggerImage = nullptr;
    eng::RectTransform* draggerRectTransform = nullptr;
    bool isDragging = false;
    Soldier* soldierInDrag = nullptr;

    void Show(bool shown);

protected:
    void Awake() override;
};

} // namespace game
