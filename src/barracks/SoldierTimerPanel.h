#pragma once
// A panel that grows its own fill-bar timers with the player level, for scenes where the timers
// are not added by the shooting stand: at each level-up it adds a hidden timer at the next preset
// position, up to nine, then stops listening.

#include "barracks/Prefab.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <vector>

namespace game
{

class Soldier;

class SoldierTimerPanel : public eng::Component
{
public:
    static constexpr int MAX_TIMERS = 9;

    Prefab soldierTimerPrefab;
    std::vector<eng::Vec2> soldierPresetTimerPos;
    std::vector<eng::Node*> soldierTimerTransforms;
    int soldierCounter = 0;

    void Instance_playerLevelUpEvent();
    // The panel keeps no count of soldiers on the range: the stand does.
    void Instance_onSoldierSentToTraining(Soldier*) {}
    void Instance_onSoldierBackFromTraining(Soldier*) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Subscription levelUpHandler;
};

} // namespace game
