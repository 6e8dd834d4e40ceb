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
    Barracks* barracks = Barracks::instance;
    if (barracks == nullptr)
    {
        return;
    }
    addedHandler = barracks->onSoldierAddedToBarracks.Subscribe(
        [this](int level, float price) { Instance_onSoldierAddedToBarracks(level, price); });
    if (Player::instance != nullptr)
    {
        goldHandler = Player::instance->onPlayerCurrencyChanged.Subscribe(
            [this](float gold) { Instance_onPlayerCurrencyChanged(gold); });
    }
    newTypeHandler =
        barracks->onNewSoldierTypeUnlocked.Subscribe([this](Soldier* s) { Instance_onNewSoldierTypeUnlocked(s); });
    if (GameManager::instance != nullptr)
    {
        gameStartHandler = GameManager::instance->onGameStart.Subscribe([this] { Instance_OnGameStart(); });
    }
    barracks->offeredLevel = [this] { return soldierLevel; };
}

void BuySoldierButton::OnDestroy()
{
    if (Barracks* barracks = Barracks::instance)
    {
        barracks->offeredLevel = nullptr;
    }
    addedHandler.Reset();
    newTypeHandler.Reset();
    goldHandler.Reset();
    gameStartHandler.Reset();
}

float BuySoldierButton::OfferedPrice() const
{
    return Barracks::instance != nullptr ? Barracks::instance->CurrentPrice(soldierLevel) : 0.0f;
}

void BuySoldierButton::ShowPrice(float price)
{
    if (goldText != nullptr)
    {
        goldText->text = "<sprite=0> " + Util::ChangeBigNumberToString(price);
    }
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
    Barracks* barracks = Barracks::instance;
    if (barracks == nullptr)
    {
        return;
    }
    // The offer for the levels reached so far.
    soldierLevel = barracks->ComputedOfferedLevel();
    ShowPrice(OfferedPrice());
    ObjectPoolManager* pools = ObjectPoolManager::instance;
    if (gunIMG != nullptr && pools != nullptr && static_cast<std::size_t>(soldierLevel) < pools->soldierSprites.size())
    {
        gunIMG->sprite = pools->soldierSprites[static_cast<std::size_t>(soldierLevel)];
    }
    SetUnlockState(true);
}

void BuySoldierButton::SetUnlockState(bool value)
{
    unlocked = value;
    if (value)
    {
        const float gold = Player::instance != nullptr ? Player::instance->playerCurrency : 0.0f;
        SetEnabledState(gold >= OfferedPrice());
    }
}

void BuySoldierButton::Instance_onPlayerCurrencyChanged(float gold) { SetEnabledState(unlocked && gold >= OfferedPrice()); }

void BuySoldierButton::Instance_onSoldierAddedToBarracks(int level, float price)
{
    if (level != soldierLevel)
    {
        return;
    }
    const float gold = Player::instance != nullptr ? Player::instance->playerCurrency : 0.0f;
    SetEnabledState(unlocked && gold >= price);
    ShowPrice(price);
}

void BuySoldierButton::Instance_onNewSoldierTypeUnlocked(Soldier*)
{
    Barracks* barracks = Barracks::instance;
    ObjectPoolManager* pools = ObjectPoolManager::instance;
    if (barracks == nullptr || pools == nullptr)
    {
        return;
    }
    const int offer = Barracks::OfferedLevelFor(barracks->newSoldierIndex, static_cast<int>(pools->soldier3DPrefabs.size()));
    if (barracks->newSoldierIndex < 15 || offer < 0)
    {
        return;
    }
    soldierLevel = offer;
    ShowPrice(OfferedPrice());
    if (gunIMG != nullptr && static_cast<std::size_t>(offer) < pools->soldierSprites.size())
    {
        gunIMG->sprite = pools->soldierSprites[static_cast<std::size_t>(offer)];
    }
    if (auto* own = GetNode().GetComponent<eng::Image>(); own != nullptr && !litGunSprite.empty())
    {
        own->sprite = litGunSprite;
    }
    const float gold = Player::instance != nullptr ? Player::instance->playerCurrency : 0.0f;
    SetEnabledState(unlocked && gold >= OfferedPrice());
}

void BuySoldierButton::OnPointerClick(eng::PointerEventData& eventData)
{
    if (!IsInteractable())
    {
        return;
    }
    Button::OnPointerClick(eventData);
    if (Barracks::instance != nullptr)
    {
        Barracks::instance->AddSoldier(soldierLevel, 0, 0);
    }
}

} // namespace game
