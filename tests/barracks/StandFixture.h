#pragma once
// The game scene with soldiers on the range: an income table the test chooses for the first
// levels, soldiers bought with the buy button and dragged up onto the range through the pointer.

#include "BarracksFixture.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/SoldierTimer.h"
#include "core/GameManager.h"
#include "platform/Camera.h"

namespace testsupport
{

class StandFixture : public BarracksFixture
{
protected:
    // A point over the range view, well above the grid, over no spot (the sky above the lanes): a
    // release there goes to the first free spot.
    static constexpr eng::Vec2 RANGE_POINT = {540.0f, 1890.0f};

    // Level index 0 pays `income` every `interval` seconds.
    void SetIncome(float income, float interval)
    {
        tables.gameData.soldierIncomeData.soldierIncomeDataArray.at(0) = {income, interval};
    }
    game::SoldierStand& Stand() { return game::SoldierStand::Get(); }
    game::SoldierSpot& Spot(int i) { return *Stand().soldierSpots.at(static_cast<std::size_t>(i)); }
    // Buys a soldier of the first level into the first empty cell.
    void Buy() { Tap(ButtonPoint()); }
    // Drags the soldier of cell `cell` onto the range and lets it walk to its spot.
    void SendToRange(int cell, double settle = 1.0) { Drag(CellPoint(cell), RANGE_POINT, settle); }
    eng::Vec2 TimerPoint(int spot)
    {
        return eng::RectTransform::Of(Spot(spot).soldierTimerImage->GetNode())->ScreenCenter();
    }
    float Gold() { return Player().PlayerCurrency(); }
    const eng::Camera& RangeCamera() { return *game::GameManager::Get().mainCamera->GetComponent<eng::Camera>(); }
    // Where the range camera shows a point of the range given in a node's space.
    eng::Vec2 ScreenPointOf(const eng::Node& node, eng::Vec3 local)
    {
        const eng::Vec3 screen = RangeCamera().WorldToScreenPoint(node.TransformPoint(local));
        return {screen.x, screen.y};
    }
};

} // namespace testsupport
