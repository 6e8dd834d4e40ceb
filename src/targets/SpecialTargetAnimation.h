#pragma once
// On a special target's animated model: the end of its death animation (the clip's
// "SpecialTargetDeath" event) runs the callback the figure left here.

#include "platform/Animator.h"
#include "platform/Node.h"

#include <functional>

namespace game
{

class SpecialTargetAnimation : public eng::Component, public eng::IAnimationEventHandler
{
public:
    static constexpr const char* DEATH_EVENT = "SpecialTargetDeath";

    std::function<void()> onWinnerSpecialTargetDeath; // none by default

    void Initialize(std::function<void()> callback) { onWinnerSpecialTargetDeath = std::move(callback); }
    // Called at the end of the death animation.
    void SpecialTargetDeath();
    void OnAnimationEvent(const eng::AnimationEvent& animationEvent) override;
};

} // namespace game
