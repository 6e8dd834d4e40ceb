/*
 * Connects the panel's buttons to game actions and slides the panel in and out. Start puts it in
 * the hidden position and subscribes the buttons through Wire, which keeps the subscriptions in
 * `listeners`. The actions look up their player, event or data manager at the moment of the press,
 * so a press does nothing while that object is absent.
 */
#include "tools/TestEnviromentControls.h"

#include "core/DataManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace game
{

namespace
{

// The member pointer picks which multiplier hook to call, and `up` gives the direction of the
// step.
void StepMultiplyer(std::function<void(bool)> PendingHooks::*hook, bool up)
{
    if (Player* player = Player::TryGet())
    {
        PendingHooks::Call(player->hooks.*hook, up);
    }
}

void WithPlayer(void (Player::*action)())
{
    if (Player* player = Player::TryGet())
    {
        (player->*action)();
    }
}

void RaiseEvent(void (SpecialEventManager::*raise)())
{
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        (events->*raise)();
    }
}
} // namespace

void TestEnviromentControls::Start()
{
    if (myRectTransform != nullptr)
    {
        // Hidden means shifted right by the panel's own width: a panel 300 wide rests at x 300 and
        // slides to 0.
        myRectTransform->anchoredPosition = {myRectTransform->sizeDelta.x, HIDDEN_Y};
    }
    outside = false;
    Wire(button, [this] { Toggle(); });
    // The multipliers go through the same hooks as the development keys.
    Wire(upTimeButton, [] { StepMultiplyer(&PendingHooks::stepTimeMultiplyer, true); });
    Wire(downTimeButton, [] { StepMultiplyer(&PendingHooks::stepTimeMultiplyer, false); });
    Wire(upIncomeButton, [] { StepMultiplyer(&PendingHooks::stepIncomeMultiplyer, true); });
    Wire(downIncomeButton, [] { StepMultiplyer(&PendingHooks::stepIncomeMultiplyer, false); });
    Wire(upGoldButton, [] { WithPlayer(&Player::GainGold); });
    Wire(downGoldButton, [] { WithPlayer(&Player::LossGold); });
    Wire(levelUpButton, [] { WithPlayer(&Player::LevelUpPlayer); });
    Wire(shootingEventButton, [] { RaiseEvent(&SpecialEventManager::RaiseShootingEvent); });
    Wire(giftEventButton, [] { RaiseEvent(&SpecialEventManager::RaiseGiftEvent); });
    if (adsBoostTimeScaleButton != nullptr)
    {
        listeners.push_back(Util::AdsButton(*adsBoostTimeScaleButton, [] { WithPlayer(&Player::GainAdTimeBoost); }));
    }
    Wire(restartGameButton,
         []
         {
             if (DataManager* data = DataManager::TryGet())
             {
                 data->ClearPlayerSave();
             }
         });
}

// A button the scene leaves out is skipped, so a partial panel still works.
void TestEnviromentControls::Wire(eng::Button* target, std::function<void()> action)
{
    if (target != nullptr)
    {
        listeners.push_back(target->onClick.Subscribe(std::move(action)));
    }
}

void TestEnviromentControls::Toggle()
{
    if (myRectTransform == nullptr)
    {
        return;
    }
    eng::DOKill(myRectTransform->GetNode());
    // Copied now because `outside` changes only when a slide ends. A second press halfway through
    // sliding in still reads false, so the panel carries on inwards from where it is.
    const bool slideOut = outside;
    if (buttonText != nullptr)
    {
        eng::Node& label = buttonText->GetNode();
        eng::DOKill(label);
        eng::DOLocalRotate(label, slideOut ? eng::Vec3{0.0f, 0.0f, -1.0f} : eng::Vec3{0.0f, 0.0f, 180.0f},
                           SLIDE_DURATION);
    }
    const float to = slideOut ? myRectTransform->sizeDelta.x : 0.0f;
    eng::DOAnchorPosX(*myRectTransform, to, SLIDE_DURATION)
        .SetEase(eng::Ease::InExpo)
        .OnComplete([this, slideOut] { outside = !slideOut; });
}

} // namespace game
