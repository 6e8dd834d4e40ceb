#pragma once
// The bottom bar under the barracks: the buy button, the codex and gallery buttons, the fire-rate
// boost button that plays a rewarded advertisement for the boost, and the row of target unlockers
// shown with the codex. It slides out of view while a tournament runs.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Tween.h"

#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class BuySoldierButton;

class UnitPanel : public eng::Component
{
public:
    // The new soldier level index that reveals the gallery button (shown level 6).
    static constexpr int GALLERY_SOLDIER_INDEX = 5;
    static constexpr float SLIDE_SECONDS = 0.25f;

    eng::Button* adsTimeBoostButton = nullptr;
    eng::RectTransform* adTimeBoostShineRect = nullptr;
    std::string normalSpriteAdButton;
    std::string activeSpriteAdButton;
    eng::Node* adBoostParticle = nullptr; // shown while the boost runs
    eng::Vec2 shineEndPos{339.0f, -196.0f};
    BuySoldierButton* purchaseSoldierButton = nullptr;
    eng::Button* codexButton = nullptr;
    eng::Button* galleryButton = nullptr;
    eng::Text* timerBoostTimerText = nullptr;
    eng::Node* topCodexAlert = nullptr; // the "new" marker on the codex button
    // The target unlocker row, shown with the codex, and its own close button until the codex
    // panel closes it.
    eng::Node* targetUnlockerCanvas = nullptr;
    eng::Button* targetUnlockerCloseButton = nullptr;
    eng::Image* imageToSwap = nullptr; // the codex button's picture
    std::string spriteToSwapTo;
    std::string oriSprite;
    std::string bookSprite;
    eng::RectTransform* bottomPanelRect = nullptr;
    eng::RectTransform* dummyBottomPanel = nullptr; // slides with the bar (the buy button's row)
    bool clickedNewTarget = false;                  // the tutorial's first target unlock was confirmed

    // Start-up step, after the unit top panel.
    void Initialize();

    void OnClickCodexButton();
    void OnClickGalleryButton();
    // The codex has closed: the row goes with it, and the marker comes back while a target waits.
    void OnCodexClosed();
    void PlayNewAnimation();
    void PlayAdBoostShine();
    // The boost's count-down under its button, or nothing.
    void ShowBoostTimer(bool shown, const std::string& text);
    bool BoostShineRunning() const { return adBoostShineSequence.IsActive(); }
    bool NewAnimationRunning() const { return bookSequence.IsActive(); }

protected:
    void OnDestroy() override;

private:
    void BoostPressed();
    void BoostRewarded();
    void Instance_LoadPlayerSaveEvent();
    void Instance_onAdBoostTimeScaleChange(float value);
    void ShowCodexAlert();
    void SlideOut();
    void SlideBack();
    void StopNewAnimation();

    eng::Sequence bookSequence;
    eng::Sequence adBoostShineSequence;
    float oriBottomPanelY = 0.0f;
    float oriDummyY = 0.0f;
    std::vector<eng::Subscription> subscriptions;
};

} // namespace game
