#pragma once
// Range scenery that makes room for the tournament: it sinks out of the way while a round runs and
// while the other range environment is in use, and rises back to where it was made.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace game
{

class OnEventScript : public eng::Component
{
public:
    // Height it sinks to, delay before it sinks and the sinking time, seconds; rising speed, units/s.
    static constexpr float LOWERED_Y = -0.5f;
    static constexpr float LOWER_DELAY = 0.5f;
    static constexpr float LOWER_DURATION = 0.5f;
    static constexpr float RISE_SPEED = 6.0f;

    int enviromentNumber = 0; // designer-set: 0 for environment one, 2 for environment two
    eng::Vec3 origiPos;       // where it was made (local)

    bool InUse(int enviroment) const { return Mapped(enviroment) == Mapped(enviromentNumber); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static int Mapped(int enviroment) { return enviroment == 1 ? 0 : enviroment; }
    int EnviromentInUse() const;
    void Lower();
    void Rise();
    eng::Routine LowerAfterDelay();

    eng::Subscription enviromentHandler;
    eng::Subscription startHandler;
    eng::Subscription endHandler;
};

} // namespace game
