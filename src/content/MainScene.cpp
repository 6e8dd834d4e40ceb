#include "content/MainScene.h"

#include "content/ObjectPoolContent.h"
#include "core/CurrencyManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SplashSceneManager.h"
#include "platform/Engine.h"

namespace content
{

namespace
{
void BuildGameManager(eng::Node& root, game::GameContext& context)
{
    eng::Node& node = root.CreateChild("GameManager");
    auto& gm = node.AddComponent<game::GameManager>(context);
    gm.debugMode = context.options.debug;
}
} // namespace

void BuildMainScene(eng::Engine& engine, game::GameContext& context)
{
    eng::Node& root = engine.Root();
    // Managers first, so every panel created below finds them in their slots.
    root.CreateChild("DataManager").AddComponent<game::DataManager>().gameData = &context.tables.gameData;
    BuildGameManager(root, context);
    root.CreateChild("CurrencyManager").AddComponent<game::CurrencyManager>().stringCurrencyValues =
        context.tables.stringCurrencyValues;
    BuildObjectPoolManager(root);
}

void BuildSplashScene(eng::Engine& engine, std::function<void(const std::string&)> loadScene)
{
    auto& splash = engine.Root().CreateChild("SplashSceneManager").AddComponent<game::SplashSceneManager>(
        std::move(loadScene));
    splash.nextScene = "Game";
    splash.delay = 3.0f;
}

} // namespace content
