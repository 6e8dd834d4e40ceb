#pragma once
// The range targets: the target manager with the eight targets of each range environment (one
// unlocked every fourth soldier type), their spawn points, the swap groups, the objects that
// follow the player level, and the codex rows through which the player unlocks the next target.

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

// Call after the range is built: the targets live under the game manager's environment nodes when
// they exist, so they scroll and hide with their environment. The targets' animations are designer
// data ("Animators/Target"); without it the targets stand still and say so.
void BuildTargetsScene(eng::Node& root, const game::GameContext& context);

} // namespace content
