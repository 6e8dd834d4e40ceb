/*
 * Runs the merge grid from start-up through restore to the record that is saved. Initialize loads
 * the tables, collects the cells and subscribes; the game-start event then restores cells first,
 * soldiers next and boxes last, because soldiers and boxes are placed into cells that must already
 * exist. Items come from the pools and are handed to a tile; soldiers are also entered in
 * barracksMap and soldierList, which highlighting and the tournament read. The tutorial, gallery
 * and tournament panel are reached through optional callbacks, with a default while one is unset.
 */
#include "barracks/Barracks.h"

#include "audio/AudioManager.h"
#include "barracks/FreeBox.h"
#include "barracks/GiftBox.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/ParticleManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/Tiles.h"
#include "core/Const.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "economy/AwayEarnings.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/LocalClock.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/AnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game
{

namespace
{
// Takes a pointer to an AudioManager member instead of a clip, so a caller names just the field
// and the manager is fetched here.
template <typename Clip> void PlaySFX(Clip AudioManager::*clip)
{
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.*clip);
}

// Calling an empty std::function throws, so an unset query gives the fallback instead.
bool Ask(const std::function<bool()>& query, bool fallback)
{
    return query ? query() : fallback;
}
} // namespace

// ---- tutorial answers ----

bool Barracks::IsNormalBoardState()
{
    // A missing barracks and an unset callback give the same answer: true here and for the
    // training ground, false for the two tutorial queries below. Callers therefore need no check
    // of their own.
    const Barracks* barracks = TryGet();
    return barracks == nullptr || Ask(barracks->tutorial.isNormalBoardState, true);
}
bool Barracks::IsTrainingGroundOn()
{
    const Barracks* barracks = TryGet();
    return barracks == nullptr || Ask(barracks->tutorial.isTrainingGroundOn, true);
}
bool Barracks::IsTutorialOn()
{
    const Barracks* barracks = TryGet();
    return barracks != nullptr && Ask(barracks->tutorial.isTutorialOn, false);
}
bool Barracks::ThereIsTutorialRunning()
{
    const Barracks* barracks = TryGet();
    return barracks != nullptr && Ask(barracks->tutorial.thereIsTutorialRunning, false);
}

// ---- start-up ----

void Barracks::Initialize()
{
    // References that are already set are kept; a lookup happens only for the missing ones.
    if (myRect == nullptr)
    {
        myRect = GetNode().GetComponent<eng::RectTransform>();
    }
    if (flowLayout == nullptr)
    {
        flowLayout = GetNode().GetComponent<eng::GridLayoutGroup>();
    }
    if (tournamentMergePanel != nullptr && tournamenMergeRect == nullptr)
    {
        tournamenMergeRect = tournamentMergePanel->GetComponent<eng::RectTransform>();
    }
    if (tournamentRewardPanel != nullptr && tournamenRewardRect == nullptr)
    {
        tournamenRewardRect = tournamentRewardPanel->GetComponent<eng::RectTransform>();
    }
    DataManager& data = DataManager::Get();
    if (auto table = data.LoadSoldierBaseData())
    {
        soldierPurchaseDatas = table->soldierBaseDataArray;
    }
    if (auto table = data.LoadSoldierIncomeData())
    {
        soldierIncomeDatas = table->soldierIncomeDataArray;
    }
    // One entry per level, added in order, so a level index is also the index into the vector.
    // Clearing first keeps a repeated call from adding a second set.
    barracksMap.clear();
    for (int level = 0; level < Const::MAX_SOLDIER_LEVEL; ++level)
    {
        barracksMap.emplace_back(level, std::vector<Soldier*>{});
    }
    // Cells already listed are kept. Otherwise the order of the child nodes fixes the tile
    // indices, and since the save stores those indices, reordering the children would move saved
    // soldiers to other cells.
    if (barracksTiles.empty())
    {
        for (const auto& child : GetNode().Children())
        {
            if (auto* tile = child->GetComponent<Tiles>())
            {
                barracksTiles.push_back(tile);
            }
        }
    }
    // The handlers work on the tables and cells, so these are filled before anything can call
    // them.
    Subscribe();
    ResetPurchases();
}

void Barracks::Subscribe()
{
    Player& player = Player::Get();
    levelUpHandler = player.onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
    // The development keys reach the multipliers and the gift-box event through the player.
    player.hooks.stepIncomeMultiplyer = [this](bool up)
    { up ? IncreaseIncomeMultiplyer() : DecreaseIncomeMultiplyer(); };
    player.hooks.stepTimeMultiplyer = [this](bool up) { up ? IncreaseTimeMultiplyer() : DecreaseTimeMultiplyer(); };
    // The event manager is optional: without it no box arrives through the event, while the boxes
    // of a save are still restored.
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        giftBoxHandler = events->giftBoxEvent.Subscribe([this] { Instance_giftBoxEvent(); });
    }
    GameManager& gm = GameManager::Get();
    loadEssentialHandler = gm.loadEssentialEvent.Subscribe([this] { Instance_loadEssentialEvent(); });
    gameStartHandler = gm.onGameStart.Subscribe([this] { Instance_LoadPlayerSaveEvent(); });
}

void Barracks::OnDestroy()
{
    // These handlers capture this barracks, so their subscriptions have to end before it is gone.
    levelUpHandler.Reset();
    giftBoxHandler.Reset();
    loadEssentialHandler.Reset();
    gameStartHandler.Reset();
    // The hooks point at this barracks; a player outliving it must not call them.
    if (Player* player = Player::TryGet())
    {
        player->hooks.stepIncomeMultiplyer = nullptr;
        player->hooks.stepTimeMultiplyer = nullptr;
    }
}

void Barracks::Instance_loadEssentialEvent()
{
    if (DataManager::Get().gameData != nullptr)
    {
        soldierColor = DataManager::Get().gameData->soldierColor;
    }
}

// ---- cells ----

Tiles* Barracks::GetEmptyTile() const
{
    // Takes the first free cell in tile-index order, so new items fill the grid from the front.
    // Null means the grid is full.
    for (Tiles* tile : barracksTiles)
    {
        if (!tile->isTaken)
        {
            return tile;
        }
    }
    return nullptr;
}

Tiles* Barracks::TileAt(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge number. Indices from the
    // save come through here, so a bad one gives null instead of a read past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= barracksTiles.size())
    {
        return nullptr;
    }
    return barracksTiles[static_cast<std::size_t>(index)];
}

int Barracks::TileIndexOf(const Tiles* tile) const
{
    for (std::size_t i = 0; i < barracksTiles.size(); ++i)
    {
        if (barracksTiles[i] == tile)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Tiles* Barracks::AddTile()
{
    if (!tilePrefab)
    {
        Log("Barracks: no cell template, the grid cannot grow");
        return nullptr;
    }
    eng::Node& node = tilePrefab(GetNode());
    auto* tile = node.GetComponent<Tiles>();
    if (tile == nullptr)
    {
        Log("Barracks: the cell template holds no cell");
        // The clone already exists at this point, so it is destroyed to leave no useless node
        // behind.
        node.Destroy();
        return nullptr;
    }
    // Appending leaves the indices of the existing cells unchanged, which saved positions depend
    // on.
    barracksTiles.push_back(tile);
    return tile;
}

void Barracks::Instance_playerLevelUpEvent()
{
    if (barracksTiles.size() >= static_cast<std::size_t>(Const::MAX_TILES))
    {
        // The grid is full grown for good.
        levelUpHandler.Reset();
        return;
    }
    if (Tiles* tile = AddTile())
    {
        // The sizes for the new cell count are set before listeners hear of the cell.
        SlotAdjustment();
        onNewSlotAdded.Raise(tile);
    }
}

// ---- sizing ----

void Barracks::SlotAdjustment()
{
    // The cell count picks the branch and the aspect ratio the size within it. Four cells on a
    // narrow screen get 350, five or six get 300; ten cells get 200 when narrow and 180 otherwise,
    // with a spacing of 60 by 27. Counts below 4 or above 15 match no branch and get just the
    // re-layout.
    StartRoutine(RelayoutRoutine());
    const int n = static_cast<int>(barracksTiles.size());
    const float ratio = GameManager::Get().currentAspectRatio;
    const bool narrow = ratio < NARROW_SCREEN_RATIO;
    // An axis of nullopt keeps the layout's current start axis, as the case of 7 or 8 cells does.
    auto arrange = [this](eng::Vec2 spacing, std::optional<eng::GridAxis> axis)
    {
        if (flowLayout != nullptr)
        {
            flowLayout->spacing = spacing;
            if (axis)
            {
                flowLayout->startAxis = *axis;
            }
        }
    };
    auto cellsAndItems = [this](float size)
    {
        ResizeCells(size);
        ResizeItems(size);
    };
    if (n == 4 || n == 5 || n == 6)
    {
        if (narrow)
        {
            cellsAndItems(n == 4 ? 350.0f : 300.0f);
        }
        else
        {
            // On wider screens the cells keep the size they have and just their items become 280.
            ResizeItems(280.0f);
        }
    }
    else if (n == 7 || n == 8)
    {
        arrange({30.0f, 30.0f}, std::nullopt);
        cellsAndItems(235.0f);
    }
    else if (n >= 9 && n <= 12)
    {
        arrange({60.0f, 27.0f}, eng::GridAxis::Horizontal);
        cellsAndItems(narrow ? 200.0f : 180.0f);
    }
    else if (n >= 13 && n <= 15)
    {
        arrange(narrow ? eng::Vec2{24.0f, 30.0f} : eng::Vec2{24.0f, 10.0f}, eng::GridAxis::Vertical);
        cellsAndItems(narrow ? 190.0f : 180.0f);
    }
}

eng::Routine Barracks::RelayoutRoutine()
{
    // Two forced re-layouts, one frame apart, so cells added this frame settle before drawing.
    if (flowLayout != nullptr)
    {
        flowLayout->SetEnabled(false);
        flowLayout->SetEnabled(true);
    }
    co_await eng::WaitSeconds(GetEngine().time.deltaTime);
    if (flowLayout != nullptr)
    {
        flowLayout->SetEnabled(false);
        flowLayout->SetEnabled(true);
    }
}

// Writes the size to the grid layout, to each cell's layout element and to its rect. The rect
// matters beyond the layout, because items spawned later take their size from it.
void Barracks::ResizeCells(float size)
{
    if (flowLayout != nullptr)
    {
        flowLayout->cellSize = {size, size};
    }
    for (Tiles* tile : barracksTiles)
    {
        auto* element =
            tile->layoutElement != nullptr ? tile->layoutElement : tile->GetNode().GetComponent<eng::LayoutElement>();
        if (element != nullptr)
        {
            element->preferredWidth = size;
            element->preferredHeight = size;
        }
        if (auto* rect = eng::RectTransform::Of(tile->GetNode()))
        {
            rect->sizeDelta = {size, size};
        }
    }
}

void Barracks::ResizeItems(float size)
{
    for (Tiles* tile : barracksTiles)
    {
        if (tile->isTaken && tile->itemInPlace != nullptr)
        {
            tile->itemInPlace->ResizeItem(size);
        }
    }
}

void Barracks::ItemInTileSizeReadjust(float x, float y)
{
    for (Tiles* tile : barracksTiles)
    {
        if (tile->isTaken && tile->itemInPlace != nullptr)
        {
            tile->itemInPlace->ResizeItem(x, y);
        }
    }
}

// ---- soldiers ----

int Barracks::SoldierTemplateCount() const
{
    // The pool manager's template list sets the level range: with 20 templates the valid level
    // indices are 0 to 19.
    return static_cast<int>(ObjectPoolManager::Get().soldierPrefabs.size());
}

// Makes a soldier from the pool ready for a level. A level without a row in the income table
// leaves the payout and period the soldier already has.
void Barracks::PrepareSoldier(Soldier& soldier, int level) const
{
    soldier.soldierLevel = level;
    // Every soldier carries its level's payout and period from the income table.
    if (level >= 0 && static_cast<std::size_t>(level) < soldierIncomeDatas.size())
    {
        soldier.goldEarnedInterval = soldierIncomeDatas[static_cast<std::size_t>(level)].income;
        soldier.goldTimeInterval = soldierIncomeDatas[static_cast<std::size_t>(level)].interval;
    }
    // A pooled soldier can still carry state from its last use. This has to run before the soldier
    // is given to a tile, since it clears ownTile.
    soldier.isTraining = false;
    soldier.trainingSpot = nullptr;
    soldier.isIdle = false;
    soldier.ownTile = nullptr;
    soldier.ShowImagesForUse();
}

// Checks the level before asking the pool. The soldier it returns is in neither barracksMap nor
// soldierList; entering it there is up to the caller.
Soldier* Barracks::SpawnSoldier(int level, eng::Node* parent)
{
    ObjectPoolManager& pools = ObjectPoolManager::Get();
    if (level < 0 || level >= SoldierTemplateCount())
    {
        return nullptr;
    }
    eng::Node* node = pools.SpawnSoldierUI(level, parent);
    auto* soldier = node != nullptr ? node->GetComponent<Soldier>() : nullptr;
    if (soldier == nullptr)
    {
        Log("Barracks: the soldier template holds no soldier");
        return nullptr;
    }
    PrepareSoldier(*soldier, level);
    return soldier;
}

// Uses the tile without a null check, so callers must pass an existing, free cell. The soldier
// takes the size of the cell's rect, and callers follow up with AddSoldierToMap once it stands in
// the tile.
Soldier* Barracks::SpawnSoldierInTile(int level, Tiles* tile, bool spawnAnimation)
{
    Soldier* soldier = SpawnSoldier(level, &tile->GetNode());
    if (soldier == nullptr)
    {
        return nullptr;
    }
    if (auto* rect = eng::RectTransform::Of(tile->GetNode()))
    {
        soldier->ResizeItem(rect->Size().x, rect->Size().y);
    }
    if (spawnAnimation)
    {
        soldier->DoSpawnAnimation();
    }
    tile->SetItemInPlace(soldier);
    return soldier;
}

void Barracks::AddSoldier(int level, int tileIndex)
{
    if (level < 0 || level >= SoldierTemplateCount())
    {
        Log("Soldier prefab level missing check barracks");
        return;
    }
    Tiles* tile = TileAt(tileIndex);
    if (tile == nullptr || tile->isTaken)
    {
        // A damaged save: never put two items in one cell or one outside the grid.
        char line[96];
        std::snprintf(line, sizeof line, "Barracks: saved soldier of level %d has no free cell %d", level, tileIndex);
        Log(line);
        return;
    }
    // Raised before the soldier is spawned, so listeners get its level and price but cannot find
    // it in the lists yet. During a restore the saved purchase counts have already set the prices.
    onSoldierAddedToBarracks.Raise(level, CurrentPrice(level));
    if (Soldier* soldier = SpawnSoldierInTile(level, tile, false))
    {
        AddSoldierToMap(soldier);
    }
}

// Call this after the soldier has been put in its tile: the free-cell and stuck tests below read
// the tiles, not the lists.
void Barracks::AddSoldierToMap(Soldier* soldier)
{
    // The cast turns a negative level into a huge value, so the single bounds check covers both
    // ends. A soldier outside the map's range still goes into soldierList.
    const auto level = static_cast<std::size_t>(soldier->soldierLevel);
    if (level < barracksMap.size())
    {
        barracksMap[level].second.push_back(soldier);
    }
    soldierList.push_back(soldier);
    // The guide is due when no cell is free and neither a merge nor a box can free one. The scan
    // over pairs of cells comes last, so it runs only when the cheaper tests have passed.
    if (!deleteTutePending && !DeleteTuteShown() && GetEmptyTile() == nullptr && IsBoardStuck())
    {
        ShowDeleteTutorial();
    }
}

// Finds the list through the soldier's current level, so call this before changing soldierLevel;
// otherwise the pointer stays behind in the old level's list. A soldier that is not listed changes
// nothing.
void Barracks::RemoveSoldierFromMap(Soldier* soldier)
{
    const auto level = static_cast<std::size_t>(soldier->soldierLevel);
    if (level < barracksMap.size())
    {
        auto& list = barracksMap[level].second;
        list.erase(std::remove(list.begin(), list.end(), soldier), list.end());
    }
    soldierList.erase(std::remove(soldierList.begin(), soldierList.end(), soldier), soldierList.end());
}

// Compares each soldier with every other cell. Levels 0, 1 and 2 alone on the board count as
// stuck, while two soldiers of level 3 anywhere do not. Empty cells drop out because a
// dynamic_cast of null gives null.
bool Barracks::IsBoardStuck() const
{
    for (Tiles* tile : barracksTiles)
    {
        if (dynamic_cast<GiftBox*>(tile->itemInPlace) != nullptr)
        {
            return false; // a box still opens into something
        }
        auto* soldier = dynamic_cast<Soldier*>(tile->itemInPlace);
        if (soldier == nullptr)
        {
            continue;
        }
        for (Tiles* other : barracksTiles)
        {
            auto* mate = dynamic_cast<Soldier*>(other->itemInPlace);
            if (other != tile && mate != nullptr && mate->soldierLevel == soldier->soldierLevel)
            {
                return false; // a merge is left
            }
        }
    }
    return true;
}

// Without a tutorial to show it, the guide counts as shown: nothing is due.
bool Barracks::DeleteTuteShown() const
{
    // False also means that doDeleteTute is set, which is why callers test this first and then
    // call it without a null check.
    return !tutorial.deleteTuteShown || !tutorial.doDeleteTute || tutorial.deleteTuteShown();
}

void Barracks::ShowDeleteTutorial()
{
    if (isGalleryOpen && isGalleryOpen())
    {
        // Once, however many soldiers arrive while the gallery is open.
        deleteTutePending = true;
        StartRoutine(DeleteTutorialAfterGallery());
        return;
    }
    tutorial.doDeleteTute();
}

eng::Routine Barracks::DeleteTutorialAfterGallery()
{
    // An unset gallery callback counts as closed, so the wait cannot hang on a missing panel.
    co_await eng::WaitUntil([this] { return !isGalleryOpen || !isGalleryOpen(); });
    deleteTutePending = false;
    // Asked again because the guide may have been shown during the wait.
    if (!DeleteTuteShown())
    {
        tutorial.doDeleteTute();
    }
}

// Marks the cells of the other soldiers of the same level, which are the possible merge partners.
// The soldier's own cell is left out, and a soldier without a tile or tile image is passed over.
void Barracks::SetRelatedTileHighlightOn(Soldier* soldier)
{
    const auto level = static_cast<std::size_t>(soldier->soldierLevel);
    if (level >= barracksMap.size())
    {
        return;
    }
    for (Soldier* other : barracksMap[level].second)
    {
        if (other != soldier && other->ownTile != nullptr && other->ownTile->tileImage != nullptr)
        {
            other->ownTile->tileImage->sprite = highLightTileImg;
        }
    }
}

void Barracks::SetRelatedTileHighlightOff(Soldier* soldier)
{
    const auto level = static_cast<std::size_t>(soldier->soldierLevel);
    if (level >= barracksMap.size())
    {
        return;
    }
    auto normal = [this](Soldier* s)
    {
        if (s->ownTile != nullptr && s->ownTile->tileImage != nullptr)
        {
            s->ownTile->tileImage->sprite = normalTileImg;
        }
    };
    for (Soldier* other : barracksMap[level].second)
    {
        normal(other);
    }
    // Reset separately because the soldier may not be in its level's list, for example after
    // RemoveSoldierFromMap.
    normal(soldier);
}

void Barracks::ShowMergeBurst(Tiles& cell)
{
    auto* rect = eng::RectTransform::Of(cell.GetNode());
    if (rect != nullptr)
    {
        const eng::Vec2 at = rect->Position();
        ParticleManager::Get().ShowMergeAnimation(at.x, at.y);
    }
}

// ---- events ----

void Barracks::RaiseSoldierToTrainingEvent(Soldier* soldier)
{
    // The flag is set before the event goes out, so listeners already see it.
    if (IsTutorialOn())
    {
        tutorialDragTraining = true;
    }
    onSoldierSentToTraining.Raise(soldier);
}

void Barracks::RaiseSoldierBackFromTrainingEvent(Soldier* soldier)
{
    onSoldierBackFromTraining.Raise(soldier);
}

void Barracks::RaiseOnTileChangedEvent(Soldier* soldier)
{
    onTileChanged.Raise(soldier);
}

void Barracks::RaiseNewSoldierTypeEvent(Soldier* soldier)
{
    // Counted before the event, so a listener that asks for the offered level gets the answer for
    // the new count.
    ++newSoldierIndex;
    onNewSoldierTypeUnlocked.Raise(soldier);
    // Level indices start at 0 but are reported from 1: index 4 is logged as 5.
    AnalyticsManager::Get().LogEvent(LOGEVENTTYPE::NEW_SOLDIER_UNLOCKED,
                                     "New Soldier Level: ", std::to_string(soldier->soldierLevel + 1), true);
}

// ---- boxes ----

void Barracks::Instance_giftBoxEvent()
{
    Tiles* tile = GetEmptyTile();
    if (tile == nullptr)
    {
        return; // a full grid drops the event
    }
    // The sound waits until a free cell is known, so a dropped event stays silent.
    AudioManager& audio = AudioManager::Get();
    audio.PlayRangeSFX(audio.spawnBoxSFX);
    SpawnGiftBox(tile);
}

// A null or taken cell is ignored, which lets the restore pass the result of TileAt straight in.
void Barracks::SpawnGiftBox(Tiles* tile)
{
    ObjectPoolManager& pools = ObjectPoolManager::Get();
    if (tile == nullptr || tile->isTaken)
    {
        return;
    }
    eng::Node* node = pools.SpawnGiftBox(&tile->GetNode());
    auto* box = node != nullptr ? node->GetComponent<GiftBox>() : nullptr;
    if (box == nullptr)
    {
        return;
    }
    tile->SetItemInPlace(box);
    if (auto* rect = eng::RectTransform::Of(tile->GetNode()))
    {
        box->ResizeItem(rect->Size().x);
    }
    box->DoSpawnAnimation();
}

// Works like SpawnGiftBox, but stores in the box the level it will open into and plays no spawn
// animation.
void Barracks::SpawnFreeBox(int level, Tiles* tile)
{
    ObjectPoolManager& pools = ObjectPoolManager::Get();
    if (tile == nullptr || tile->isTaken)
    {
        return;
    }
    eng::Node* node = pools.SpawnFreeBox(level, &tile->GetNode());
    auto* box = node != nullptr ? node->GetComponent<FreeBox>() : nullptr;
    if (box == nullptr)
    {
        return;
    }
    box->freeBoxLevel = level;
    tile->SetItemInPlace(box);
    if (auto* rect = eng::RectTransform::Of(tile->GetNode()))
    {
        box->ResizeItem(rect->Size().x);
    }
}

void Barracks::AddSoldier(GiftBox* gift)
{
    Tiles* tile = gift != nullptr ? gift->ownTile : nullptr;
    if (tile == nullptr)
    {
        return;
    }
    int level = OfferedLevel();
    // A tutorial box holds one level above the offer every time. Otherwise a draw of at most 0.3
    // raises it once newSoldierIndex is above 1: an offer of 2 with a draw of 0.25 gives 3. The
    // draw comes before the index test, so a random number is used up even when the index rules
    // the upgrade out.
    if (IsTutorialOn())
    {
        tutorialGiftClick = true;
        ++level;
    }
    else if (GetEngine().random.Value() <= GIFT_BOX_UPGRADE_CHANCE && newSoldierIndex > 1)
    {
        ++level;
    }
    // Caps the raised level at the last template. With no templates this gives -1, which OpenBox
    // rejects.
    level = std::min(level, SoldierTemplateCount() - 1);
    OpenBox(gift, tile, level);
}

void Barracks::AddSoldier(FreeBox* freeBox)
{
    Tiles* tile = freeBox != nullptr ? freeBox->ownTile : nullptr;
    if (tile == nullptr)
    {
        return;
    }
    // The stored level is used as it is, without a chance or a cap; OpenBox turns down one that
    // has no template.
    OpenBox(freeBox, tile, freeBox->freeBoxLevel);
}

void Barracks::OpenBox(GiftBox* box, Tiles* tile, int level)
{
    // Checked before the box is unlinked, so a level without a template leaves the box in its
    // cell.
    if (level < 0 || level >= SoldierTemplateCount())
    {
        Log("Soldier prefab level missing check barracks");
        return;
    }
    // Both links between box and cell are cut before the spawn, so the soldier goes into an empty
    // cell.
    box->ownTile = nullptr;
    tile->SetItemInPlace(nullptr);
    if (Soldier* soldier = SpawnSoldierInTile(level, tile, true))
    {
        AddSoldierToMap(soldier);
    }
}

// ---- tournament ----

void Barracks::Instance_startShootingTournamentEvent()
{
    if (myRect != nullptr)
    {
        eng::DOAnchorPosX(*myRect, myRect->GetRect().x, 0.25f);
        // Both vectors take the grid's size, not a position. The end handler uses their x, the
        // grid's width, as the anchor x it moves the two panels to.
        tourMergeOriPos = myRect->Size();
        tourRewardOriPos = myRect->Size();
    }
    if (tournamenMergeRect != nullptr)
    {
        eng::DOAnchorPos(*tournamenMergeRect, {0.0f, 0.0f}, 0.25f);
    }
    if (startTournamentMerge)
    {
        startTournamentMerge(Player::Get().maxRankCleared);
    }
    PlaySFX(&AudioManager::rangeDropSFX);
    SendIdleSoldiersToRange();
}

// Brings the grid back to anchor x 0 and moves the panels by the widths stored at the start, so
// the start handler has to run first. Soldiers sent to the range are not called back here.
void Barracks::Instance_endShootingTournamentEvent()
{
    if (myRect != nullptr)
    {
        eng::DOAnchorPosX(*myRect, 0.0f, 0.25f);
    }
    if (tournamenMergeRect != nullptr)
    {
        eng::DOAnchorPosX(*tournamenMergeRect, tourMergeOriPos.x, 0.25f);
    }
    if (tournamenRewardRect != nullptr)
    {
        eng::DOAnchorPosX(*tournamenRewardRect, tourRewardOriPos.x, 0.25f);
    }
}

} // namespace game

// ---- restore and save ----

namespace game
{

void Barracks::Instance_LoadPlayerSaveEvent()
{
    GameManager& gm = GameManager::Get();
    // Debug mode ignores the save and sets the number of levels reached to the template count, so
    // every level counts as unlocked.
    if (gm.debugMode)
    {
        incomeMultiplyer = 1.0f;
        newSoldierIndex = SoldierTemplateCount();
        ResetPurchases();
        restored = true;
        return;
    }
    const PlayerSaveData* save = nullptr;
    if (DataManager::Get().currentSaveData)
    {
        save = &*DataManager::Get().currentSaveData;
    }
    // Without a save the grid starts fresh: multiplier 1 and one level reached.
    if (save == nullptr)
    {
        incomeMultiplyer = 1.0f;
        newSoldierIndex = 1;
        ResetPurchases();
    }
    else
    {
        RestoreFromSave(*save);
    }
    // Set after the restore has finished, because a record filled earlier would lack what the save
    // holds.
    restored = true;
    // RestoreCells adds cells without sizing them, so one pass here fits the final count and also
    // resizes the items placed in the meantime.
    SlotAdjustment();
}

void Barracks::RestoreFromSave(const PlayerSaveData& save)
{
    // An unreadable date counts from the earliest one: longer than any cap.
    const eng::DateTime last = eng::DateTime::ParseInvariant(save.lastActiveTime).value_or(eng::DateTime::MinValue());
    const double away = GetEngine().Clock().Now() - last;
    const double awaySeconds = away > 0.0 ? away : 0.0;

    incomeMultiplyer = save.incomeMultiplyer;
    newSoldierIndex = save.newSoldierIndex;
    // The reset comes before the loop, which overwrites only the levels found in both lists. A
    // save with 10 counts against 12 levels leaves the last two as the reset made them. The price
    // list must be as long as the count list, as both are written with the same index.
    ResetPurchases();
    for (std::size_t i = 0; i < save.soldierPurchaseCountList.size() && i < soldierPurchaseCountList.size(); ++i)
    {
        // A negative count in a damaged save is taken as 0 before it sets a price.
        const int count = std::max(0, save.soldierPurchaseCountList[i]);
        soldierPurchaseCountList[i] = count;
        nextSoldierPurchasePrice[i] = PriceFor(BasePrice(static_cast<int>(i)), static_cast<int>(i), count);
    }
    RestoreCells(save.playerCurrentStats.playerlevel);
    RestoreSoldiers(save);
    RestoreBoxes(save, awaySeconds);
}

// Adds one cell for each level above the first, up to MAX_TILES: player level 5 turns a grid of 4
// cells into 8. A failed clone ends the loop, since trying again would never raise the count.
void Barracks::RestoreCells(int playerLevel)
{
    if (playerLevel <= 1)
    {
        return;
    }
    int added = 0;
    while (barracksTiles.size() < static_cast<std::size_t>(Const::MAX_TILES) && added < playerLevel - 1)
    {
        Tiles* tile = AddTile();
        if (tile == nullptr)
        {
            return;
        }
        ++added;
        // Each restored cell brings a stand spot, which must exist before RestoreSoldiers looks up
        // the saved spots by index.
        AddStandSpot();
        onNewSlotAdded.Raise(tile);
    }
}

void Barracks::RestoreSoldiers(const PlayerSaveData& save)
{
    // Entry k of one list belongs to entry k of the other, so the shorter list sets the count: 5
    // levels with 4 cell indices restore 4 soldiers.
    const std::size_t soldiers = std::min(save.soldierLevelList.size(), save.soldierTileIndexList.size());
    if (soldiers != save.soldierLevelList.size() || soldiers != save.soldierTileIndexList.size())
    {
        Log("Barracks: the saved soldier lists differ in length; the extra entries are skipped");
    }
    for (std::size_t k = 0; k < soldiers; ++k)
    {
        AddSoldier(save.soldierLevelList[k], save.soldierTileIndexList[k]);
    }
    const std::size_t training = std::min(save.soldierTrainingIndex.size(), save.soldierTrainingSpot.size());
    for (std::size_t k = 0; k < training; ++k)
    {
        // The training list holds cell indices, not positions in the soldier list, so the soldiers
        // have to stand in their cells by now. A cell that is empty or holds a box is skipped.
        Tiles* tile = TileAt(save.soldierTrainingIndex[k]);
        auto* soldier = tile != nullptr ? dynamic_cast<Soldier*>(tile->itemInPlace) : nullptr;
        if (soldier != nullptr)
        {
            RestoreOnSpot(*soldier, save.soldierTrainingSpot[k]);
        }
    }
    // Runs after every saved soldier has had its turn on a spot, because the gold depends on the
    // stand's total rate.
    if (training > 0)
    {
        GrantColdStartAwayGold(save);
    }
}

void Barracks::RestoreBoxes(const PlayerSaveData& save, double awaySeconds)
{
    // Saved gift boxes return only in the normal board state, while the free boxes below return in
    // either state.
    if (IsNormalBoardState())
    {
        for (int index : save.giftTileIndexList)
        {
            SpawnGiftBox(TileAt(index));
        }
    }
    for (const FreeBoxData& box : save.freeBoxTileIndexList)
    {
        SpawnFreeBox(box.boxLevel, TileAt(box.index));
    }
    if (!IsNormalBoardState())
    {
        return;
    }
    const double period = GameManager::Get().specialEventTimeInterval.y;
    // Guards the division below against a zero or negative period.
    if (period <= 0.0)
    {
        return;
    }
    // Gift boxes the event timer would have brought while the game was closed.
    const double due = std::floor(awaySeconds / period);
    // 700 seconds away with a period of 300 make 2 boxes. The counter is a double because an
    // unreadable date can give a count too large for an int; a full grid ends the loop early.
    for (double i = 0.0; i < due; i += 1.0)
    {
        Tiles* tile = GetEmptyTile();
        if (tile == nullptr)
        {
            break;
        }
        SpawnGiftBox(tile);
    }
}

// Rewrites the grid's part of the record and nothing else. The lists are emptied first, so a
// record used before does not keep old entries.
void Barracks::FillSaveRecord(PlayerSaveData& record) const
{
    record.incomeMultiplyer = incomeMultiplyer;
    record.newSoldierIndex = newSoldierIndex;
    record.soldierPurchaseCountList = soldierPurchaseCountList;
    record.soldierTileIndexList.clear();
    record.soldierLevelList.clear();
    record.giftTileIndexList.clear();
    record.freeBoxTileIndexList.clear();
    record.soldierTrainingIndex.clear();
    record.soldierTrainingSpot.clear();
    for (std::size_t i = 0; i < barracksTiles.size(); ++i)
    {
        const Tiles* tile = barracksTiles[i];
        const int index = static_cast<int>(i);
        if (auto* soldier = dynamic_cast<const Soldier*>(tile->itemInPlace))
        {
            record.soldierTileIndexList.push_back(index);
            record.soldierLevelList.push_back(soldier->soldierLevel);
            const int spot = SpotIndexOf(*soldier);
            // A training soldier keeps its cell, so it is listed as a grid soldier and again here
            // with its spot. One without a known spot is saved as a plain grid soldier.
            if (soldier->isTraining && spot >= 0)
            {
                record.soldierTrainingIndex.push_back(index);
                record.soldierTrainingSpot.push_back(spot);
            }
        }
        else if (auto* freeBox = dynamic_cast<const FreeBox*>(tile->itemInPlace))
        {
            // A FreeBox is also a GiftBox, so it is tested first; the other way round it would be
            // saved as a gift box and lose its level.
            record.freeBoxTileIndexList.push_back(FreeBoxData{index, freeBox->freeBoxLevel});
        }
        else if (dynamic_cast<const GiftBox*>(tile->itemInPlace) != nullptr)
        {
            record.giftTileIndexList.push_back(index);
        }
    }
}

void Barracks::SendIdleSoldiersToRange()
{
    // A copy: sending may change the list's order through the events it raises.
    const std::vector<Soldier*> soldiers = soldierList;
    for (Soldier* soldier : soldiers)
    {
        if (!soldier->isTraining)
        {
            SendToFreeSpot(*soldier);
        }
    }
}

// The shooting stand's side of the grid; without a stand in the scene nothing trains.
void Barracks::AddStandSpot()
{
    // Calls the stand's level-up handler directly, since restoring a cell raises no level-up
    // event.
    SoldierStand::Get().Instance_playerLevelUpEvent();
}

void Barracks::RestoreOnSpot(Soldier& soldier, int spotIndex)
{
    SoldierSpot* spot = SoldierStand::Get().SpotAt(spotIndex);
    // The taken test also covers a save that names one spot for two soldiers: the first gets it.
    if (spot == nullptr || spot->isTaken)
    {
        Log("Barracks: a saved training soldier has no free spot " + std::to_string(spotIndex) +
            "; it stays in the grid");
        return;
    }
    soldier.LoadToTrainingGround(spot);
}

int Barracks::SpotIndexOf(const Soldier& soldier) const
{
    return SoldierStand::Get().SpotIndexOf(soldier.trainingSpot);
}

void Barracks::SendToFreeSpot(Soldier& soldier)
{
    // With no free spot the soldier stays in the grid.
    soldier.SendToTrainingGround(SoldierStand::Get().SetSoldierToEmptyStand());
}

void Barracks::GrantColdStartAwayGold(const PlayerSaveData& save)
{
    Player& player = Player::Get();
    const SoldierStand& stand = SoldierStand::Get();
    // The saved training list may have entries while no soldier got a spot, so the stand's own
    // counter decides.
    if (stand.soldierTrainingCounter <= 0)
    {
        return;
    }
    const eng::DateTime now = GetEngine().Clock().Now();
    // The date is parsed again, with the same fallback as in RestoreFromSave, because OweAwayTime
    // needs the date itself and not just the seconds.
    const eng::DateTime saved = eng::DateTime::ParseInvariant(save.lastActiveTime).value_or(eng::DateTime::MinValue());
    const double seconds = std::max(now - saved, 0.0); // a clock moved backwards is no time away
    const AwayEarnings away = AwayEarnings::Compute(seconds, player.maxAwayHour, save.adBoostTimeScaleTimer,
                                                    stand.TrainingIncomeRate(1.0f), stand.TrainingIncomeRate(2.0f));
    DataManager::Get().OweAwayTime(saved, save.adBoostTimeScaleTimer); // until the gold is paid
    player.GiftAwayGold(static_cast<float>(seconds), away.gold, away.capped);
}

float Barracks::TrainingIncomePerSecond() const
{
    // Uses the boost in force now, unlike the away gold, which is worked out from the rates at
    // boosts 1 and 2.
    const float boost = Player::Get().adBoostedTimeScaleMultiplyer;
    return SoldierStand::Get().TrainingIncomeRate(boost);
}

} // namespace game
