/*
 * Loads the designer tables, assembles the engine with its outside services, and swaps scenes.
 * LoadTables comes first, since the constructor takes finished tables; it fails as a whole at the
 * first table that is missing, unreadable or refused. The constructor then connects kits and audio
 * to the engine and fills the context, which is handed to the scene builders. Start picks the
 * first scene, and later changes go through LoadScene, by way of the context's callback or the
 * splash scene's.
 */
#include "core/Game.h"

#include "content/EmbeddedData.h"
#include "content/LoadingScreens.h"
#include "content/MainScene.h"
#include "content/ToolsScene.h"
#include "core/Const.h"
#include "core/CurrencyManager.h"
#include "core/GameLog.h"

namespace game
{

namespace
{
// Lets a table without rules of its own go through LoadTable like the others.
bool NoCheck(const std::vector<std::string>&, std::string*)
{
    return true;
}

// The table's text parsed and checked against the rules the game needs; none with `error` naming
// the table (and from the parser or the check, the row and the rule).
template <typename T, typename Parse, typename Check>
std::optional<T> LoadTable(const eng::Resources& resources, const std::string& name, Parse parse, Check check,
                           std::string* error)
{
    // Collects the inner reason, which is then wrapped with the table's name. The error pointer is
    // written without a null test, so callers must pass a real string.
    std::string why;
    auto text = resources.Load(name, &why);
    if (!text)
    {
        *error = "missing table " + resources.Describe(name) + " (" + why + ")";
        return std::nullopt;
    }
    auto table = parse(*text, &why);
    if (!table)
    {
        *error = "cannot read table " + resources.Describe(name) + ": " + why;
        return std::nullopt;
    }
    if (!check(*table, &why))
    {
        *error = "table " + resources.Describe(name) + " is refused: " + why;
        return std::nullopt;
    }
    return table;
}
} // namespace

std::optional<DesignerTables> Game::LoadTables(const eng::Resources& resources, std::string* error)
{
    std::string ignored;
    // Gives LoadTable a string to write to even when the caller passed null.
    std::string& why = error != nullptr ? *error : ignored;
    auto players = LoadTable<PlayerDataPack>(resources, Const::PLAYER_DATA_JSON_PATH, ParsePlayerDataPack,
                                             CheckPlayerDataPack, &why);
    if (!players)
    {
        return std::nullopt;
    }
    auto soldiers = LoadTable<SoldierDataPack>(resources, Const::SOLDIER_BASE_DATA_JSON_PATH, ParseSoldierDataPack,
                                               CheckSoldierDataPack, &why);
    if (!soldiers)
    {
        return std::nullopt;
    }
    auto gameData = LoadTable<GameData>(resources, "GameData", ParseGameData, CheckGameData, &why);
    if (!gameData)
    {
        return std::nullopt;
    }
    auto currency =
        LoadTable<std::vector<std::string>>(resources, "Designer/Currency", ParseCurrencyValues, NoCheck, &why);
    if (!currency)
    {
        return std::nullopt;
    }
    auto gameManager = LoadTable<GameManagerValues>(resources, "Designer/GameManager", ParseGameManagerValues,
                                                    CheckGameManagerValues, &why);
    if (!gameManager)
    {
        return std::nullopt;
    }
    auto tournament = LoadTable<TournamentValues>(resources, "Designer/Tournament", ParseTournamentValues,
                                                  CheckTournamentValues, &why);
    if (!tournament)
    {
        return std::nullopt;
    }
    auto shop = LoadTable<ShopValues>(resources, "Designer/Shop", ParseShopValues, CheckShopValues, &why);
    if (!shop)
    {
        return std::nullopt;
    }
    // The order must follow the fields of DesignerTables, since the values are matched by
    // position.
    return DesignerTables{std::move(*players), std::move(*soldiers),   std::move(*gameData), std::move(*currency),
                          *gameManager,        std::move(*tournament), std::move(*shop)};
}

std::optional<DesignerTables> Game::LoadTables(const GameOptions& options, std::string* error)
{
    return LoadTables(eng::Resources(content::EmbeddedResources(), options.resourceDir), error);
}

Game::Game(GameOptions options, DesignerTables tables, eng::EngineConfig config)
    : engine(
          [&]
          {
              // The engine is declared before context, so the seed is read here before options is
              // moved into context. The lambda changes the constructor's own config and returns a
              // copy, which leaves config.clock set for the kits below.
              config.seed = options.seed;
              // The kits read the same clock, so it is made here rather than inside the engine.
              if (!config.clock)
              {
                  config.clock = std::make_shared<eng::SystemClock>();
              }
              return config;
          }()),
      context{std::move(options), std::move(tables)}
{
    eng::KitsConfig kitsConfig;
    // Read from context.options, because the options parameter has been moved from by now.
    kitsConfig.dataDir = context.options.dataDir;
    kitsConfig.ads.offline = context.options.offline;
    kitsConfig.desktopNotifications = context.options.desktopNotifications;
    kitsConfig.log = [](const std::string& line)
    {
        const std::string error = "Error: ";
        // "Error: disk full" is logged as an error reading "disk full". A line shorter than the
        // prefix just compares unequal.
        if (line.compare(0, error.size(), error) == 0)
        {
            LogError(line.substr(error.size()));
        }
        else
        {
            Log(line);
        }
    };
    kits = std::make_unique<eng::Kits>(std::move(kitsConfig), config.clock);
    kits->Attach(engine);
    context.kits = kits.get();
    audio = std::make_unique<eng::AudioOutput>();
    audio->Attach(engine);
    context.audio = audio.get();
    // The callback keeps this, so it is valid only as long as this Game lives.
    context.loadScene = [this](const std::string& name) { LoadScene(name); };
}

Game::~Game() = default;

void Game::Start()
{
    // Marketing wins over skipSplash when both are set.
    if (context.options.marketing)
    {
        LoadScene("Marketing");
        return;
    }
    LoadScene(context.options.skipSplash ? "Game" : "Splash");
}

void Game::LoadScene(const std::string& name)
{
    eng::Node& root = engine.Root();
    // The count is read again on each pass, so DestroyImmediate has to take the child out of the
    // root before it returns. The old scene is gone before the new one is built.
    while (root.ChildCount() > 0)
    {
        engine.DestroyImmediate(root.Child(root.ChildCount() - 1));
    }
    // Set before building, so SceneName already gives the new name while the builder runs.
    sceneName = name;
    if (name == "Splash")
    {
        content::BuildSplashScene(engine, context, [this](const std::string& next) { LoadScene(next); });
    }
    else if (name == "Marketing")
    {
        content::BuildMarketingScene(engine, context);
    }
    else
    {
        // Reached for "Game" and for any other name not matched above.
        content::BuildMainScene(engine, context);
    }
}

} // namespace game
