#pragma once
// The panel that hands over the gold earned while the player was away: the amount, the time away
// against the cap, and an offer to double the gold by watching a rewarded advertisement. The gold
// is granted as the panel is filled; the doubling adds it once more, in two halves as the coins
// land. Each showing wires its buttons afresh and removes them on leaving, so one showing never
// pays twice. A watched advertisement always pays its showing's doubling, once, even when the
// panel was closed or shown again while the advertisement ran.

#include "platform/Event.h"
#include "platform/Node.h"

namespace eng
{
class Button;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class CoinAnimation;
class VIPAwayPanel;

class AwayHomePanel : public eng::Component
{
public:
    eng::Node* coinHolder = nullptr; // holds the coin pictures
    eng::Button* awayMoneyCloseButton = nullptr;
    eng::Node* goldHolder = nullptr;
    eng::Text* awayMoneyGoldText = nullptr;
    eng::Button* awayMoneyAdButton = nullptr;
    CoinAnimation* coinAnimation = nullptr;
    eng::RectTransform* panelToAnimate = nullptr; // scales open and closed
    VIPAwayPanel* vipAwayPanel = nullptr;

    // Fills the panel, grants the gold and wires the buttons; the panel is active by then.
    void ShowAwayCoin(float gold, bool capped, float secondsAway);
    float ShownGold() const { return shownGold; }

protected:
    // Opening animation, then the coins spread and float.
    void OnEnable() override;

private:
    void Close();
    // The reward of showing number `showing`, whose gold was `gold`.
    void Double(int showing, float gold);
    void RemoveListeners();
    eng::Subscription adListener;
    eng::Subscription closeListener;
    void CloseAndDeactivate();
    // The shooting stand's hint toward a free spot is paused while the panel is up.
    static void StopStandSuggestion();
    static void RestartStandSuggestion();

    float shownGold = 0.0f;
    int showingCount = 0; // showings so far; the current one is open until closed or doubled
    bool open = false;
};

} // namespace game
