#pragma once
// The pop-up that says an advertisement could not be loaded or shown. It sits on `failGO`: each
// time that object becomes active the panel opens with the shared panel animation; its button
// closes it again and then hides `failGO`.

#include "platform/Event.h"
#include "platform/Node.h"

namespace eng
{
class Button;
}

namespace game
{

class FailLoadAds : public eng::Component
{
public:
    eng::Button* loadFailButton = nullptr; // the pop-up's button
    eng::Node* failGO = nullptr;           // the pop-up object
    eng::Node* panelToAnimate = nullptr;   // its rectangle

    // The button's action.
    void OnLoadFailButton();

protected:
    // The button listens only while the pop-up shows.
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Subscription buttonListener;
};

} // namespace game
