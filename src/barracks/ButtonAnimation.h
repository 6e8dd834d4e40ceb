#pragma once
// A small squash when a button is pressed and a bounce when it is released.

#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{
class Button;
}

namespace game
{

class ButtonAnimation : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler
{
public:
    eng::Button* button = nullptr; // cached when created

    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    bool CanAnimate() const;
};

} // namespace game
