#pragma once
// A member of a swap group (bottle, plate, animal board). When shot it hands over to a random
// member of its group, itself included; the group, not the member, handles tournaments and
// environment changes.

#include "targets/SwappableTargets.h"
#include "targets/Target.h"

namespace game
{

class TargetSwapper;

class BottleTarget : public Target, public SwappableTargets
{
public:
    static constexpr float SWAP_RESPAWN_INTERVAL = 0.5f;

    TargetSwapper* swapper = nullptr;
    void SwapIn() override;
    void Init() override;
    void DisableMe() override {}
    void EnableMe() override {}
    void OnTournamentEvent() override {}
    void OnEndTournamentEvent() override {}
    void PostTourRespawn() override;

protected:
    // Members register through their group; each keeps its own place to come back to.
    void Awake() override;
    void Die() override;
    eng::Routine RespawnTask() override;
    // The trigger played when it falls.
    virtual const char* DestroyTrigger();
};

} // namespace game
