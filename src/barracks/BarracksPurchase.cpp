// The purchase side of the barracks: prices and their growth, the offered level, the purchase
// itself and the barracks-wide multipliers.

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/Tiles.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "economy/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game
{

// ---- purchase side ----

float Barracks::PriceFor(float basePrice, int level, int count)
{
    // The count is the number already bought, so 0 gives a power of 1 and the rounded base price.
    // As an illustration, a base of 10, a multiplier of 1.5 and two purchases give 22.5, which
    // rounds to 22.
    const float m =
        level == 0 ? Const::BUY_SOLDIER_ZERO_PRICE_INCREASE_MULTIPLIER : Const::BUY_SOLDIER_PRICE_INCREASE_MULTIPLIER;
    // The power is taken in double from the single-precision factor and stored as a float; the
    // product is a float; nearbyint rounds exact halves to the even neighbour.
    const auto power = static_cast<float>(std::pow(static_cast<double>(m), static_cast<double>(count)));
    const float product = basePrice * power;
    return std::nearbyint(product);
}

float Barracks::BasePrice(int level) const
{
    // A level without purchase data costs 0, so ResetPurchases can ask for each level up to the
    // maximum even when the table is shorter.
    if (level < 0 || static_cast<std::size_t>(level) >= soldierPurchaseDatas.size())
    {
        return 0.0f;
    }
    return soldierPurchaseDatas[static_cast<std::size_t>(level)].basePrice;
}

float Barracks::CurrentPrice(int level) const
{
    // Until a level has an entry in the running list its base price stands in, which is also what
    // AddSoldier charges for a first purchase.
    if (level < 0 || static_cast<std::size_t>(level) >= nextSoldierPurchasePrice.size())
    {
        return BasePrice(level);
    }
    return nextSoldierPurchasePrice[static_cast<std::size_t>(level)];
}

int Barracks::OfferedLevelFor(int n, int templateCount)
{
    // Here n counts from 1 while the result is a zero-based level. With a threshold of 14 and 30
    // templates, 14 gives 0, 15 gives 1, 43 gives 29 and 44 gives -1.
    if (n <= OFFER_FIRST_LEVELS)
    {
        return 0;
    }
    return n - OFFER_FIRST_LEVELS < templateCount ? n - OFFER_FIRST_LEVELS : -1;
}

int Barracks::OfferedLevel() const
{
    const int templates = static_cast<int>(ObjectPoolManager::Get().soldier3DPrefabs.size());
    int level = 0;
    // Walking up from 1 keeps the last valid offer: once the templates run out each further step
    // returns -1 and leaves the level where it was.
    for (int n = 1; n <= newSoldierIndex; ++n)
    {
        const int offer = OfferedLevelFor(n, templates);
        level = offer >= 0 ? offer : level;
    }
    return level;
}

void Barracks::ResetPurchases()
{
    // Purchase data should be in place before this runs, because a level without it is listed at 0
    // until its first purchase reads the base price again.
    soldierPurchaseCountList.assign(Const::MAX_SOLDIER_LEVEL, 0);
    nextSoldierPurchasePrice.clear();
    for (int level = 0; level < Const::MAX_SOLDIER_LEVEL; ++level)
    {
        nextSoldierPurchasePrice.push_back(BasePrice(level));
    }
}

Tiles* Barracks::PurchaseTile()
{
    if (IsNormalBoardState())
    {
        return GetEmptyTile();
    }
    // The tutorial's purchases: the first into the first cell, the later ones into the last.
    Tiles* tile = nullptr;
    // Asking for a tile already uses up the first tutorial call, so this must be called just once
    // per purchase.
    if (!purchaseSecondCall)
    {
        purchaseSecondCall = true;
        if (tutorial.markSecondCall)
        {
            tutorial.markSecondCall();
        }
        tile = TileAt(0);
    }
    else
    {
        tile = barracksTiles.empty() ? nullptr : barracksTiles.back();
    }
    // Never put a soldier over another item.
    return tile != nullptr && !tile->isTaken ? tile : GetEmptyTile();
}

void Barracks::AddSoldier(int level, int discount, int freeUpgrade)
{
    // Tile and level are both checked before the charge, so a full board or an unknown level
    // leaves gold, counts and prices untouched.
    Tiles* tile = PurchaseTile();
    if (tile == nullptr)
    {
        GameManager::Get().ShowNoSlot();
        return;
    }
    if (level < 0 || level >= SoldierTemplateCount())
    {
        Log("Soldier prefab level missing check barracks");
        return;
    }
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.addSoldierSFX);
    const auto index = static_cast<std::size_t>(level);
    if (soldierPurchaseCountList.size() < static_cast<std::size_t>(Const::MAX_SOLDIER_LEVEL))
    {
        soldierPurchaseCountList.resize(static_cast<std::size_t>(Const::MAX_SOLDIER_LEVEL), 0);
    }
    while (nextSoldierPurchasePrice.size() <= index)
    {
        // The current size is the level of the entry being appended, so gaps below the bought
        // level are filled with their own base prices.
        nextSoldierPurchasePrice.push_back(BasePrice(static_cast<int>(nextSoldierPurchasePrice.size())));
    }
    if (soldierPurchaseCountList[index] < 1)
    {
        nextSoldierPurchasePrice[index] = BasePrice(level);
    }
    const float price = nextSoldierPurchasePrice[index];
    if (Player* player = Player::TryGet())
    {
        // The gold is not compared with the price here, so callers check it first. The discount is
        // a switch: any non-zero value applies the same factor.
        player->SetPlayerCurrency(player->PlayerCurrency() - (discount != 0 ? price * DISCOUNT_FACTOR : price));
    }
    soldierPurchaseCountList[index] += 1;
    // The new price is worked out from the base and the total count, not from the previous price,
    // so rounding errors do not build up over many purchases.
    nextSoldierPurchasePrice[index] = PriceFor(BasePrice(level), level, soldierPurchaseCountList[index]);
    // Listeners run before the soldier is spawned; they can rely on the new price and count, but
    // not on finding the soldier on its tile.
    onSoldierAddedToBarracks.Raise(level, nextSoldierPurchasePrice[index]);
    Soldier* soldier = SpawnSoldierInTile(level, tile, true);
    if (soldier == nullptr)
    {
        return;
    }
    if (freeUpgrade != 0)
    {
        soldier->LevelUpSoldier();
    }
    else
    {
        AddSoldierToMap(soldier);
    }
}

void Barracks::IncreaseTimeMultiplyer()
{
    StepTimeMultiplyer(1.0f);
}
void Barracks::DecreaseTimeMultiplyer()
{
    StepTimeMultiplyer(-1.0f);
}
void Barracks::IncreaseIncomeMultiplyer()
{
    StepIncomeMultiplyer(1.0f);
}
void Barracks::DecreaseIncomeMultiplyer()
{
    StepIncomeMultiplyer(-1.0f);
}

void Barracks::StepTimeMultiplyer(float step)
{
    // The multipliers never go below 1: a step down from 1 leaves them there.
    timeMultiplyer = std::max(1.0f, timeMultiplyer + step);
    // The event is raised even when the floor held the value, so a step down from 1 still notifies
    // listeners with 1.
    onTimeMultiplyerChange.Raise(timeMultiplyer);
    char line[64];
    std::snprintf(line, sizeof line, "timeMultiplyer: %g", static_cast<double>(timeMultiplyer));
    Log(line);
}

void Barracks::StepIncomeMultiplyer(float step)
{
    incomeMultiplyer = std::max(1.0f, incomeMultiplyer + step);
    onIncomeMultiplyerChange.Raise(incomeMultiplyer);
    char line[64];
    std::snprintf(line, sizeof line, "income multiplyer: %g", static_cast<double>(incomeMultiplyer));
    Log(line);
}

} // namespace game
