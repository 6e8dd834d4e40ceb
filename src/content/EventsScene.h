#pragma once
// The range's events: the event scheduler, the special targets with their start points and paths
// per environment, their reward pop-up and tap effects.

namespace eng
{
class Node;
}

namespace game
{
struct GameContext;
}

namespace content
{

// Built after the range, the panels and the top panel, before the targets.
void BuildEventsScene(eng::Node& root, const game::GameContext& context);

} // namespace content
