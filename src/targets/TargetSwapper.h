#pragma once
// A group of alternative targets of which exactly one stands at a time. The member that falls
// hands over to a random member (possibly itself) half a second later.

#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <vector>

namespace game
{

class Target;

class TargetSwapper : public eng::Component
{
public:
    static constexpr float MEMBER_RESPAWN_INTERVAL = 0.5f;
    static constexpr float POST_TOURNAMENT_DELAY = 1.5f;

    std::vector<Target*> swappables; // each a swappable target
    eng::RoutineHandle routine;      // the pending return of the group
    Target* targetActive = nullptr;
    int enviromentNumber = 0; // the environment the group stands in
    bool swapped = false;

    void Swap();
    void Instance_onEnviromentChangeEvent(int enviroment);
    void Instance_shootingTournamentEvent();
    void Instance_endShootingTournamentEvent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Environments 0 and 1 are both the first range environment.
    static int RangeOf(int enviroment) { return enviroment == 2 ? 2 : (enviroment < 2 ? 1 : -1); }
    Target* RandomMember();
    void PutAway();
    void StandOne();
    eng::Routine PostTournamentRoutine(Target* member);

    eng::Subscription enviromentHandler;
};

} // namespace game
