#pragma once

#include <functional>
#include <string>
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
// The splash scene; `loadScene` loads the scene it names when the splash is over.
void BuildSplashScene(eng::Engine& engine, std::function<void(const std::string&)> loadScene);

} // namespace content
