#pragma once
// The playtesting panel of debug mode: a strip that slides in from the right edge of the screen
// on its tab and holds buttons that change the barracks' multipliers, the gold and the level,
// raise the scheduler's events, grant the fire-rate boost after an advertisement and wipe the
// save. The scene builds it only in debug mode; the game manager shows its tab accordingly.

#include "platform/Event.h"
#include "platform/Node.h"

#include <functional>
#include <vector>

namespace eng
{
class Button;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class TestEnviromentControls : public eng::Component
{
public:
    static constexpr float SLIDE_DURATION = 0.5f; // seconds, for the slide and the tab's label
    static constexpr float HIDDEN_Y = -467.0f;    // anchored height of the panel, canvas units

    eng::Button* button = nullptr;                 // the tab that slides the panel in and out
    eng::Text* buttonText = nullptr;               // the tab's arrow, turned to point the way it slides
    eng::RectTransform* myRectTransform = nullptr; // the panel
    bool outside = false;                          // slid in and visible

    eng::Button* upTimeButton = nullptr;
    eng::Button* downTimeButton = nullptr;
    eng::Button* upIncomeButton = nullptr;
    eng::Button* downIncomeButton = nullptr;
    eng::Button* upGoldButton = nullptr;
    eng::Button* downGoldButton = nullptr;
    eng::Button* levelUpButton = nullptr;
    eng::Button* shootingEventButton = nullptr;
    eng::Button* giftEventButton = nullptr;
    eng::Button* adsBoostTimeScaleButton = nullptr;
    eng::Button* restartGameButton = nullptr;

    // Slides the panel in, or out when it is in; `outside` changes once the slide is over.
    void Toggle();

protected:
    void Start() override;

private:
    void Wire(eng::Button* target, std::function<void()> action);
    std::vector<eng::Subscription> listeners;
};

} // namespace game
