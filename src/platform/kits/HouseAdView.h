#pragma once
// Draws the desktop kit's house advertisement over everything: a full-screen backdrop, what kind
// of advertisement it is, the countdown, and a close control that works once the countdown has
// run out. The kit owns the logic (HouseAdOverlay); this view only mirrors its state each frame
// and hands the close press back to it.

#include "platform/Event.h"
#include "platform/Node.h"

namespace eng
{

class Button;
class DesktopAdsKit;
class Text;

class HouseAdView : public Component
{
public:
    // Sorting order of the view's canvas: above every panel of the game.
    static constexpr int SORTING_ORDER = 10000;

    // The kit must outlive the view (the app owns the kits, the scene the view).
    explicit HouseAdView(DesktopAdsKit& kit);

    Node* Panel() const { return panel; }
    Text* Title() const { return title; }
    Text* Countdown() const { return countdown; }
    Button* CloseButton() const { return closeButton; }

    // "Close in 3", or the close label once closing works.
    static std::string CountdownText(float remainingSeconds, bool canClose, bool rewarded);

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();

    DesktopAdsKit& kit;
    Node* panel = nullptr;
    Text* title = nullptr;
    Text* countdown = nullptr;
    Button* closeButton = nullptr;
    Subscription closeListener;
};

} // namespace eng
