#pragma once
// An explosive charge: it blows up when shot and rises out of the ground again a second later.

#include "targets/Target.h"

#include <vector>

namespace game
{

class ExplosiveTarget : public Target
{
public:
    static constexpr float RESPAWN_INTERVAL = 1.0f;
    static constexpr float RISE_DEPTH = 1.0f;
    static constexpr float RISE_TIME = 0.5f;

    std::vector<eng::Node*> visuals; // the charge itself, hidden while it is blown up
    eng::Node* explosiveVFX = nullptr;

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;
    void TriggerAnimation(const std::string&) override {}

protected:
    void Awake() override;
    void Die() override;
    void Respawn() override;
    eng::Routine RespawnTask() override;

private:
    void SpawnAnimation();
    void ShowVisuals(bool shown);
};

} // namespace game
