#pragma once
// The level-up pop-up: the new level, its gold reward (paid as the panel appears), pictures of the
// new shooting booth and merge slot the level brings, and an offer to double the reward for a
// watched rewarded advertisement. Each showing pays its doubling at most once, whenever the
// advertisement reports it watched, with the level and amount of that showing; a report arriving
// after the showing closed only pays the gold.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class CoinAnimation;

class LevelUpPanel : public eng::Component
{
public:
    eng::Node* maskObj = nullptr;
    eng::Node* levelUpHeader = nullptr;
    eng::Node* levelUpBadge = nullptr;
    eng::Node* leftBadgeWings = nullptr;
    eng::Node* rightBadgeWings = nullptr;
    eng::Text* playerLevelText = nullptr;
    eng::Image* rewardIMGGO = nullptr;
    eng::Node* rewardHolderGO = nullptr;
    eng::Node* shootingBoothIMG = nullptr;
    eng::Node* mergeSlotIMG = nullptr;
    eng::Node* rewardCoinGO = nullptr;
    eng::Text* rewardCoinText = nullptr;
    eng::Button* adsButton = nullptr;
    eng::Button* nextButton = nullptr;
    eng::RawImage* particleRawIMG = nullptr;
    CoinAnimation* coinAnimation = nullptr; // on an object that stays active while its coins fly
    // The VIP looks: tiers 1 and 2 swap the badge and wing art (entries 1 and 2 of the lists;
    // entry 0 is the normal art), tier 3 shows the bear badge, whose claw rises into view.
    eng::Node* normalBadgeGO = nullptr;
    eng::Node* bearGO = nullptr;
    eng::Node* bearClaw = nullptr;
    eng::Node* bearClawMaskObj = nullptr;
    eng::Text* bearlevelText = nullptr;
    std::vector<std::string> levelBadgeSprite;
    std::vector<std::string> levelLeftWingSprite;
    std::vector<std::string> levelRightWingSprite;
    std::vector<eng::Color> levelBadgeColor; // the badge's tint by tier, beside its art

    // From this level on, closing the panel without doubling asks for an interstitial.
    static constexpr int INTERSTITIAL_FROM_LEVEL = 5;
    // Closing this level's panel offers the VIP tiers to a player without one.
    static constexpr int VIP_OFFER_LEVEL = 6;
    static constexpr float BEAR_CLAW_HEIGHT = 200.0f;

    eng::Vec2 maskEndPos{273.0f, -142.0f};

    // Start-up step (from the notification panel's own).
    void Initialize();
    // Fills and opens the panel for one showing; pays `goldAmt` at once. Each callback runs once,
    // when the showing ends by that button.
    void PopulateData(int playerLevel, float goldAmt, bool newShootingBooth, bool newMergeSlot,
                      std::function<void()> adsButtonCallBack, std::function<void()> nextButtonCallBack);

    // A showing is on screen.
    bool IsShowing() const { return current != nullptr; }

    // Raised once per showing when it has ended, by either button, after the caller's callback,
    // with the level it showed. A press that leaves the panel up (the double button offline, or an
    // advertisement not watched) does not raise it. Guides that wait for a level-up panel to be
    // dismissed listen here rather than on the buttons.
    eng::Event<int> onShowingClosed;
    // The look of VIP `tier` (0 to 3), applied at once.
    void ApplyVipLook(int tier);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct ShowingState
    {
        int level = 0;
        float gold = 0.0f;
        std::function<void()> adsCallback;
        std::function<void()> nextCallback;
        bool doubled = false;
        bool closed = false;
    };
    void Entrance(const std::shared_ptr<ShowingState>& showing);
    void BearEntrance(const std::shared_ptr<ShowingState>& showing);
    void Shine(eng::Node* mask);
    void AfterClose(int level);
    void RevealChain(const std::shared_ptr<ShowingState>& showing);
    void FillRewardThenReveal(const std::weak_ptr<ShowingState>& weak);
    void Double(const std::shared_ptr<ShowingState>& showing);
    void Next();
    // Ends the showing on screen: its shine, its listeners, the panel, the sound back up.
    void Close(ShowingState& showing);
    void RemoveListeners();

    std::shared_ptr<ShowingState> current;
    eng::Vec2 originalMaskPos;
    eng::RectTransform* mergeIMGRect = nullptr;
    eng::Vec2 mergeSlotStartPos;
    eng::Sequence seq;
    bool bearLook = false;
    eng::Subscription adListener;
    eng::Subscription nextListener;
};

} // namespace game
