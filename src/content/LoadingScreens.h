#pragma once
// The splash scene and the full-screen loading screen: the game's name over a soldier at the
// range's target, with a bar that fills while the game gets ready.

#include <functional>
#include <string>

namespace eng
{
class Engine;
class Node;
} // namespace eng

namespace game
{
struct GameContext;
}

namespace content
{

// The splash scene; `loadScene` loads the scene it names when the splash is over. Its sound plays
// on the game's sound output, unless the save has the sound effects muted.
void BuildSplashScene(eng::Engine& engine, const game::GameContext& context,
                      std::function<void(const std::string&)> loadScene);

// The start-up (and long-absence) loading screen on a canvas of its own over every panel and
// pop-up, catching every tap while it is up; shown, as the game scene opens under it. Returns the
// node the game shows and hides.
eng::Node& BuildStartLoadingScreen(eng::Node& root);

} // namespace content
