#pragma once
// A target rocking on top of a tank carrier. Shot, it shakes for two seconds and stands again.

#include "targets/Target.h"

namespace game
{

class TankMove;

class TankTarget : public Target
{
public:
    static constexpr float ROCK_ANGLE = 10.0f; // about the left axis
    static constexpr float ROCK_TIME = 0.5f;
    static constexpr float SHAKE_TIME = 2.0f;

    eng::Quat myOriTransform; // its local rotation when created

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;
    void TriggerAnimation(const std::string&) override {}

protected:
    void Awake() override;
    void Die() override;
    void Respawn() override;

private:
    void StartRocking();
    // Upright at its own size, rocking again.
    void Settle();
    TankMove* Carrier() const;

    eng::Vec3 myOriScale = eng::Vec3::One();
};

} // namespace game
