#include "content/EventsScene.h"

#include "core/GameContext.h"
#include "events/SpecialEventManager.h"
#include "platform/Node.h"

namespace content
{

void BuildEventsScene(eng::Node& root, const game::GameContext&)
{
    root.CreateChild("SpecialEventManager").AddComponent<game::SpecialEventManager>();
}

} // namespace content
