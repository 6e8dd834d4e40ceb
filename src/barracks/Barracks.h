#pragma once
// The merge grid and the purchase of soldiers. Owns the cells in tile-index order, the soldiers
// standing in the grid per level, the grid's growth with the player level (up to 15 cells) and its
// sizing for the cell count, the gift and free boxes, the restore from the save, and the
// barracks-wide prices, multipliers and new-type counter. Raises the grid events the rest of the
// game listens to.

#include "barracks/Prefab.h"
#include "core/DataTables.h"
#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng
{
class GridLayoutGroup;
class Node;
class RectTransform;
} // namespace eng

namespace game
{

class BuySoldierButton;
class FreeBox;
class GiftBox;
class Placeable;
class Soldier;
class Tiles;
struct PlayerSaveData;

class Barracks : public Manager<Barracks>
{
public:
    // Cell-size switch of SlotAdjustment: screens narrower than this (width ÷ height).
    static constexpr float NARROW_SCREEN_RATIO = 0.49f;
    // A gift box holds the offered level + 1 with this chance once a second level was reached.
    static constexpr float GIFT_BOX_UPGRADE_CHANCE = 0.3f;
    // Share of the price a discounted purchase charges.
    static constexpr float DISCOUNT_FACTOR = 0.8f;

    // ---- grid side ----
    std::vector<SoldierIncomeData> soldierIncomeDatas; // one row per level index
    eng::Node* swapper = nullptr;                      // parking parent of a soldier flying back in a swap
    std::string highLightTileImg; // cell backgrounds: merge candidate, normal, candidate under the finger
    std::string normalTileImg;
    std::string howerTileImg;
    std::vector<Tiles*> barracksTiles;  // the grid, in tile-index order
    eng::Node* giftBoxPrefab = nullptr; // not read
    Prefab tilePrefab;                  // cloned for each new cell
    bool tutorialMerge = false;
    bool tutorialDragTraining = false;
    bool tutorialGiftClick = false;
    eng::Node* tournamentMergeGO = nullptr;
    eng::Node* tournamentMergePanel = nullptr;
    eng::Node* tournamentRewardPanel = nullptr;
    std::vector<std::pair<int, std::vector<Soldier*>>> barracksMap; // per level index: its soldiers in the grid
    std::vector<Soldier*> soldierList;                              // every soldier in the grid, in order of arrival

    eng::Event<Soldier*> onSoldierSentToTraining;
    eng::Event<Soldier*> onSoldierBackFromTraining;
    eng::Event<Tiles*> onNewSlotAdded;
    eng::Event<Soldier*> onNewSoldierTypeUnlocked;
    eng::Event<int, float> onSoldierAddedToBarracks; // level index, that level's price now
    eng::Event<float> onTimeMultiplyerChange;
    eng::Event<float> onIncomeMultiplyerChange;
    eng::Event<Soldier*> onTileChanged;

    std::vector<eng::Color> soldierColor;       // badge colour per level index
    eng::GridLayoutGroup* flowLayout = nullptr; // lays the cells out in rows (equal cells)
    eng::RectTransform* myRect = nullptr;
    eng::RectTransform* tournamenMergeRect = nullptr;
    eng::RectTransform* tournamenRewardRect = nullptr;
    eng::Vec2 tourMergeOriPos;
    eng::Vec2 tourRewardOriPos;

    // What the tutorial tells the grid. Until the tutorial manager answers, the board is in its
    // normal state, the range is open and no tutorial runs.
    struct TutorialLink
    {
        std::function<bool()> isNormalBoardState;
        std::function<bool()> isTrainingGroundOn;
        std::function<bool()> isTutorialOn;
        std::function<bool()> thereIsTutorialRunning; // a guided step is on screen now
        std::function<void()> markSecondCall;         // the tutorial's purchase moved past its first cell
        std::function<bool()> deleteTuteShown;        // the delete guide has been shown (the tutorial's record)
        std::function<void()> doDeleteTute;           // shows the delete guide and marks it shown
    };
    TutorialLink tutorial;
    std::function<bool()> isGalleryOpen;                // the gallery panel, once it exists
    std::function<void(int rank)> startTournamentMerge; // the tournament merge panel, once it exists

    static bool IsNormalBoardState();
    static bool IsTrainingGroundOn();
    static bool IsTutorialOn();
    static bool ThereIsTutorialRunning();

    // ---- purchase side ----
    float incomeMultiplyer = 1.0f;                     // multiplies every payout; saved
    float timeMultiplyer = 1.0f;                       // speeds payouts, walks and animations; not saved
    std::vector<SoldierBaseData> soldierPurchaseDatas; // base price per level index
    int newSoldierIndex = 1;                           // soldier levels ever reached; saved
    std::vector<int> soldierPurchaseCountList;         // purchases per level index; saved
    std::vector<float> nextSoldierPurchasePrice;       // current price per level index

    float IncomeMultiplyer() const { return incomeMultiplyer; }
    float TimeMultiplyer() const { return timeMultiplyer; }

    // Start-up step, after the pools, the event scheduler and the shooting stand.
    void Initialize();

    Tiles* GetEmptyTile() const;
    // Restore: a soldier of `level` in cell `tileIndex`.
    void AddSoldier(int level, int tileIndex);
    // Opens a box into a soldier in the box's cell.
    void AddSoldier(GiftBox* gift);
    void AddSoldier(FreeBox* freeBox);
    // The purchase; `discount` and `freeUpgrade` are flags (0 or 1).
    void AddSoldier(int level, int discount, int freeUpgrade);
    void AddSoldierToMap(Soldier* soldier);
    void RemoveSoldierFromMap(Soldier* soldier);
    void SpawnGiftBox(Tiles* tile);
    void SpawnFreeBox(int level, Tiles* tile);

    void SetRelatedTileHighlightOn(Soldier* soldier);
    void SetRelatedTileHighlightOff(Soldier* soldier);

    void RaiseSoldierToTrainingEvent(Soldier* soldier);
    void RaiseSoldierBackFromTrainingEvent(Soldier* soldier);
    void RaiseNewSoldierTypeEvent(Soldier* soldier);
    void RaiseOnTileChangedEvent(Soldier* soldier);

    void ItemInTileSizeReadjust(float x, float y);
    void SlotAdjustment();

    void IncreaseTimeMultiplyer();
    void DecreaseTimeMultiplyer();
    void IncreaseIncomeMultiplyer();
    void DecreaseIncomeMultiplyer();

    // The price of level index `level` after `count` purchases: single precision, halves to even.
    static float PriceFor(float basePrice, int level, int count);
    // Base price of a level index (0 when the table has no row for it).
    float BasePrice(int level) const;
    // Current price of a level index (its base price before the first purchase).
    float CurrentPrice(int level) const;
    // The buy button offers the first level until this many levels were reached; each new level
    // after that moves the offer up one.
    static constexpr int OFFER_FIRST_LEVELS = 14;
    // The level index the buy button offers for `newSoldierIndex` n, or -1 to keep the offer.
    static int OfferedLevelFor(int n, int templateCount);
    // Number of soldier templates: the highest level a merge reaches is one less.
    int SoldierTemplateCount() const;
    int TileIndexOf(const Tiles* tile) const;
    // A grid soldier of `level` from the pool under `parent`, prepared for its level; none without
    // a template.
    Soldier* SpawnSoldier(int level, eng::Node* parent);
    // The burst over a cell whose soldier was just made by a merge.
    void ShowMergeBurst(Tiles& cell);
    // The gold the soldiers standing on spots earn per second with every multiplier.
    float TrainingIncomePerSecond() const;

    // Handlers.
    void Instance_playerLevelUpEvent();
    void Instance_giftBoxEvent();
    void Instance_startShootingTournamentEvent();
    void Instance_endShootingTournamentEvent();
    void Instance_loadEssentialEvent();
    void Instance_LoadPlayerSaveEvent();

    // What the save records of the grid. Only meaningful once the grid was restored: before that
    // it holds nothing of the save.
    void FillSaveRecord(PlayerSaveData& record) const;
    bool HasRestored() const { return restored; }

    // The level the buy button offers: the one the levels reached so far make.
    int OfferedLevel() const;
    BuySoldierButton* purchaseButton = nullptr; // the buy button under the grid

protected:
    void OnDestroy() override;

private:
    void Subscribe();
    void OpenBox(GiftBox* box, Tiles* tile, int level);
    void StepTimeMultiplyer(float step);
    void StepIncomeMultiplyer(float step);
    void SendIdleSoldiersToRange();
    // The shooting stand's side: a spot per restored cell, a soldier back on its saved spot, the
    // spot index the save records, the first free spot, the away gold of a cold start.
    void AddStandSpot();
    void RestoreOnSpot(Soldier& soldier, int spotIndex);
    int SpotIndexOf(const Soldier& soldier) const;
    void SendToFreeSpot(Soldier& soldier);
    void GrantColdStartAwayGold(const PlayerSaveData& save);
    void ResetPurchases();
    void RestoreFromSave(const PlayerSaveData& save);
    void RestoreCells(int playerLevel);
    void RestoreSoldiers(const PlayerSaveData& save);
    void RestoreBoxes(const PlayerSaveData& save, double awaySeconds);
    Tiles* AddTile();
    Tiles* TileAt(int index) const;
    Soldier* SpawnSoldierInTile(int level, Tiles* tile, bool spawnAnimation);
    void PrepareSoldier(Soldier& soldier, int level) const;
    Tiles* PurchaseTile();
    bool IsBoardStuck() const;
    bool DeleteTuteShown() const;
    void ShowDeleteTutorial();
    bool deleteTutePending = false; // the delete guide waits for the gallery to close
    eng::Routine RelayoutRoutine();
    eng::Routine DeleteTutorialAfterGallery();
    void ResizeCells(float size);
    void ResizeItems(float size);

    eng::Subscription levelUpHandler;
    eng::Subscription giftBoxHandler;
    eng::Subscription loadEssentialHandler;
    eng::Subscription gameStartHandler;
    bool restored = false;
    bool purchaseSecondCall = false;
};

} // namespace game
