#pragma once
// A sign on a pivot: shot, it spins round once and stands for the soldiers again.

#include "platform/Tween.h"
#include "targets/Target.h"

namespace game
{

class StandTarget : public Target
{
public:
    static constexpr float SPIN_TIME = 2.0f;
    static constexpr float SPIN_ANGLE = 360.0f; // about the vertical axis

    eng::Node* transformToRotate = nullptr; // the part that spins

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;
    void TriggerAnimation(const std::string&) override {}

protected:
    void Die() override;
    void Respawn() override;

private:
    eng::Tween Spin();

    eng::Tween spin;
};

} // namespace game
