/*
 * Keeps the buy button in step with the barracks and the player's gold. Initialize subscribes to
 * the events, and their handlers lead to Refresh, which reads level, price and gold afresh instead
 * of relying on event arguments. The button stays disabled by Refresh until game start or another
 * caller unlocks it. A tap hands the offered level to Barracks::AddSoldier, whose event then
 * brings the raised price back here.
 */
#include "barracks/BuySoldierButton.h"

#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game
{

namespace
{
const eng::Color GREYED{0.5f, 0.5f, 0.5f, 1.0f};
}

void BuySoldierButton::Initialize()
{
    // Without a barracks nothing is subscribed and nothing retries, so the barracks must exist
    // before this call.
    Barracks* barracks = Barracks::TryGet();
    if (barracks == nullptr)
    {
        return;
    }
    addedHandler = barracks->onSoldierAddedToBarracks.Subscribe([this](int level, float)
                                                                { Instance_onSoldierAddedToBarracks(level); });
    goldHandler =
        Player::Get().onPlayerCurrencyChanged.Subscribe([this](float gold) { Instance_onPlayerCurrencyChanged(gold); });
    newTypeHandler =
        barracks->onNewSoldierTypeUnlocked.Subscribe([this](Soldier* s) { Instance_onNewSoldierTypeUnlocked(s); });
    gameStartHandler = GameManager::Get().onGameStart.Subscribe([this] { Instance_OnGameStart(); });
}

void BuySoldierButton::OnDestroy()
{
    // The handlers capture this button by raw pointer, so the subscriptions have to end before it
    // is gone.
    addedHandler.Reset();
    newTypeHandler.Reset();
    goldHandler.Reset();
    gameStartHandler.Reset();
}

// The button can outlive its barracks (the gold still changes while the scene is torn down).
int BuySoldierButton::SoldierLevel() const
{
    const Barracks* barracks = Barracks::TryGet();
    return barracks != nullptr ? barracks->OfferedLevel() : 0;
}

float BuySoldierButton::OfferedPrice() const
{
    const Barracks* barracks = Barracks::TryGet();
    return barracks != nullptr ? barracks->CurrentPrice(SoldierLevel()) : 0.0f;
}

void BuySoldierButton::Refresh()
{
    // Read once, so the label and the affordability test below use the same price.
    const float price = OfferedPrice();
    if (goldText != nullptr)
    {
        goldText->SetText("<sprite=0> ", Util::ChangeBigNumberToString(price));
    }
    const ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    const auto level = static_cast<std::size_t>(SoldierLevel());
    // A level without a sprite keeps the picture already shown.
    if (gunIMG != nullptr && pools != nullptr && level < pools->soldierSprites.size())
    {
        gunIMG->sprite = pools->soldierSprites[level];
    }
    const float gold = Player::Get().playerCurrency;
    SetEnabledState(unlocked && gold >= price);
}

void BuySoldierButton::SetEnabledState(bool isEnabled)
{
    SetInteractable(isEnabled);
    for (eng::Image* image : {gunIMG, plusSymbol})
    {
        if (image != nullptr)
        {
            image->color = isEnabled ? eng::Color::White() : GREYED;
        }
    }
}

void BuySoldierButton::Instance_OnGameStart()
{
    SetUnlockState(true);
}

void BuySoldierButton::SetUnlockState(bool value)
{
    unlocked = value;
    // Locking only stores the flag: whoever locks the button also decides what it shows.
    if (value)
    {
        Refresh();
    }
}

void BuySoldierButton::Instance_onPlayerCurrencyChanged(float)
{
    Refresh();
}

void BuySoldierButton::Instance_onSoldierAddedToBarracks(int level)
{
    // AddSoldier takes the gold before it raises the price, so a refresh on the gold change still
    // sees the old price; this one picks up the new. A purchase at another level leaves this price
    // alone.
    if (level == SoldierLevel())
    {
        Refresh();
    }
}

void BuySoldierButton::Instance_onNewSoldierTypeUnlocked(Soldier*)
{
    Barracks* barracks = Barracks::TryGet();
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    if (barracks == nullptr || pools == nullptr)
    {
        return;
    }
    const int offer =
        Barracks::OfferedLevelFor(barracks->newSoldierIndex, static_cast<int>(pools->soldier3DPrefabs.size()));
    // In both cases the offer has not moved: up to the threshold it is still level 0, and a
    // negative value means the templates have run out.
    if (barracks->newSoldierIndex <= Barracks::OFFER_FIRST_LEVELS || offer < 0)
    {
        return;
    }
    if (auto* own = GetNode().GetComponent<eng::Image>(); own != nullptr && !litGunSprite.empty())
    {
        own->sprite = litGunSprite;
    }
    Refresh();
}

void BuySoldierButton::OnPointerClick(eng::PointerEventData& eventData)
{
    // AddSoldier does not check the gold, so this test is what stops a tap from buying a soldier
    // the player cannot afford.
    if (!IsInteractable())
    {
        return;
    }
    Button::OnPointerClick(eventData);
    Barracks::Get().AddSoldier(SoldierLevel(), 0, 0);
}

} // namespace game
