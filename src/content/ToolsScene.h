#pragma once
// The designer's set-up of the marketing and test tools: the debug panel of the game scene and the
// marketing staging scene with its soldiers, spots, test target, props and round targets.

namespace eng
{
class Engine;
class Node;
} // namespace eng

namespace game
{
class GameManager;
struct GameContext;
} // namespace game

namespace content
{

// The slide-in test controls on a canvas of their own; the game manager shows their tab in debug
// mode only (the game scene builds them only then).
void BuildTestControls(eng::Node& root, game::GameManager& gm);
// The marketing staging scene under the engine's root: camera, range floor, pools, sound and the
// marketing manager with everything its three shots use. It has no interface and no save.
void BuildMarketingScene(eng::Engine& engine, const game::GameContext& context);

} // namespace content
