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

    eng::Vec2 maskEndPos{273.0f, -142.0f};

    // Start-up step (from the notification panel's own).
    void Initialize();
    // Fills and opens the panel for one showing; pays `goldAmt` at once. Each callback runs once,
    // when the showing ends by that button.
    void PopulateData(int playerLevel, float goldAmt, bool newShootingBooth, bool newMergeSlot,
                      std::function<void()> adsButtonCallBack, std::function<void()> nextButtonCallBack);

    // A showing is on screen.
    bool IsShowing() const { return current != nullptr; }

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
    void RevealChain(const std::shared_ptr<ShowingState>& showing);
    void Double(const std::shared_ptr<ShowingState>& showing);
    void Next();
    // Ends the showing on screen: its shine, its listeners, the panel, the sound back up.
    void Close(ShowingState& showing);
    void RemoveListeners();

    std::shared_ptr<ShowingState> current;
    eng::Vec2 originalMaskPos;
    eng::RectTransform* mergeIMGRect = nullptr;
    eng::Sequence seq;
    eng::Subscription adListener;
    eng::Subscription nextListener;
};

} // namespace game
