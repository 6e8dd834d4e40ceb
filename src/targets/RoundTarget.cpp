/*
 * Draws one of two destroy triggers with even odds on each call, so the plates vary in how they
 * fall.
 */
#include "targets/RoundTarget.h"

#include "core/Const.h"
#include "platform/Engine.h"

namespace game
{

const char* RoundTarget::DestroyTrigger()
{
    return GetEngine().random.Value() < 0.5f ? Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER
                                             : Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER2;
}

} // namespace game
