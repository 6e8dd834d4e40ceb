#pragma once
// The daily tournament: its ladder panel, the round panel with the shoot button, the reward panel,
// the target group of every rank and the ladder's designer values.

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

// Built after the barracks, the panels, the top panel, the events and the targets.
void BuildTournamentScene(eng::Node& root, const game::GameContext& context);

} // namespace content
