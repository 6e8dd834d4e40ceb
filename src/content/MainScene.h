#pragma once

// The designer's scene: the objects of the game scene, their layout and their designer values.

namespace eng
{
class Engine;
}

namespace game
{
struct GameContext;
}

namespace content
{

// Creates every object of the game scene under the engine's root.
void BuildMainScene(eng::Engine& engine, game::GameContext& context);

} // namespace content
