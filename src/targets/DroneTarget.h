#pragma once
// A drone flying a loop over the range along the manager's way points. It drops in from above
// the first way point, flies its lap for ever, bursts when shot and drops in again when it returns.

#include "targets/Target.h"

namespace game
{

class DroneTarget : public Target
{
public:
    static constexpr float DESCENT_HEIGHT = 10.0f;
    static constexpr float DESCENT_TIME = 1.0f;
    static constexpr float ROUTE_DELAY = 0.1f;
    static constexpr float LAP_TIME = 10.0f;

    eng::Node* model = nullptr;           // the visible drone, hidden while it is down
    eng::Node* destroyParticle = nullptr; // the burst shown when it is shot

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;
    // Drones have no animator triggers: their look is the model and the burst.
    void TriggerAnimation(const std::string&) override {}
    void DoRoute();

protected:
    void Awake() override;
    void Die() override;
    eng::Routine RespawnTask() override;

private:
    // From high above the first way point down to it, then the route.
    void Descend();
    void ShowDown(bool down);
};

} // namespace game
