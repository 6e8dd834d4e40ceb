#pragma once
// The shop panels: the VIP panel with its environment chooser, the gallery of older soldier types
// and the codex, each on a canvas of its own over the game's panels.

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

// Built after the panels, the pop-ups, the events and the targets (the panels find them).
void BuildShopScene(eng::Node& root, const game::GameContext& context);

} // namespace content
