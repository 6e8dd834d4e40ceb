#pragma once
// The carrier a tank target rides on: it drives a lap of the tank way points every 30 seconds. When
// it leaves the range (a tournament, the other environment) it sinks into the ground and turns off;
// when it comes back it drives to where it started and takes up its lap again.

#include "platform/Math.h"
#include "platform/Node.h"

namespace game
{

class TankMove : public eng::Component
{
public:
    static constexpr float LAP_TIME = 30.0f;
    static constexpr float SINK_DELAY = 0.5f;
    static constexpr float SINK_TIME = 0.5f;
    static constexpr float SINK_HEIGHT = -0.5f;
    static constexpr float RETURN_SPEED = 4.5f; // units per second
    static constexpr float LOOK_AHEAD = 0.01f;

    eng::Vec3 origiPos; // where it started, in its parent's space

    // Its tank target passes these on: down with the range targets, and up with them.
    void Instance_shootingTournamentEvent();
    void Instance_endShootingTournamentEvent();

protected:
    void Awake() override;

private:
    void FollowPath();
};

} // namespace game
