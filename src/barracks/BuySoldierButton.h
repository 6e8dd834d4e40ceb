#pragma once
// The buy button under the grid: shows the offered level's picture and price, is enabled only
// while the gold covers that price, and buys one soldier of that level per tap. The barracks owns
// the offer (it moves up one level each time a new level is reached after the fourteenth) and the
// prices; the button only shows them, through Refresh().

#include "platform/Event.h"
#include "platform/ui/Button.h"

#include <string>

namespace eng
{
class Image;
class Text;
} // namespace eng

namespace game
{

class Soldier;

class BuySoldierButton : public eng::Button
{
public:
    eng::Text* goldText = nullptr; // "<sprite=0> " and the price
    eng::Image* gunIMG = nullptr;  // the offered soldier's picture; grey while disabled
    eng::Image* plusSymbol = nullptr;
    bool unlocked = false;
    std::string litGunSprite; // the button's own picture once the offer moves up

    virtual bool UnlockState() const { return unlocked; }
    // True enables the button when the gold covers the price; false only stores the flag.
    virtual void SetUnlockState(bool value);
    // Called by the unit panel's start-up (or the scene when there is no unit panel).
    virtual void Initialize();
    virtual void Instance_onNewSoldierTypeUnlocked(Soldier* soldier);
    virtual void Instance_OnGameStart();
    virtual void Instance_onPlayerCurrencyChanged(float gold);
    void OnPointerClick(eng::PointerEventData& eventData) override;

    // Level index of the offered soldier.
    virtual int SoldierLevel() const;
    float OfferedPrice() const;
    // Shows the offered level's picture and current price, and enables the button while it is
    // unlocked and the gold covers that price.
    void Refresh();

protected:
    void OnDestroy() override;

private:
    void Instance_onSoldierAddedToBarracks(int level);
    void SetEnabledState(bool enabled);

    eng::Subscription addedHandler;
    eng::Subscription goldHandler;
    eng::Subscription newTypeHandler;
    eng::Subscription gameStartHandler;
};

} // namespace game
