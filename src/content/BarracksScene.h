#pragma once
// The grid's part of the game screen: the grid panel with its first cells, the cell, soldier and box
// templates, the buy button, the trash can, the swap parking place and the drag ghost.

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

// Needs the object pool manager in the scene: its grid soldier and box templates are set here.
// The soldier models' animators are read from the context's data.
void BuildBarracksScene(eng::Node& root, const game::GameContext& context);

} // namespace content
