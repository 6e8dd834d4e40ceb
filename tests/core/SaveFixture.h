#pragma once
// A game scene over a private data folder and a clock the test sets. Each test gets a fresh
// folder; `Restart` throws the scene away and builds a new one over the same folder, as a player
// closing and reopening the app would.

#include "TestFolders.h"
#include "core/DataManager.h"
#include "core/Game.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "platform/Storage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace testsupport
{

inline game::DesignerTables EmbeddedTables()
{
    std::string error;
    auto tables = game::Game::LoadTables(game::GameOptions{}, &error);
    EXPECT_TRUE(tables) << error;
    return tables ? *tables : game::DesignerTables{};
}

class SaveFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
        {
            c = (c == '/') ? '-' : c;
        }
        dataDir = testing_support::FreshTestFolder("save-" + name);
    }

    void TearDown() override
    {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Builds the scene; with `run` the first frame runs, so the game starts and loads the save.
    void Build(bool run = false)
    {
        game.reset();
        tables.gameManager.tutorialMode = tutorialMode;
        game::GameOptions options;
        options.dataDir = dataDir;
        options.debug = debug;
        options.developmentKeys = developmentKeys;
        eng::EngineConfig config;
        config.clock = clock;
        config.screenSize = screenSize;
        game = std::make_unique<game::Game>(options, tables, config);
        game->Start();
        if (run)
        {
            game->engine.RunFrames(1);
        }
    }
    void Restart(bool run = false) { Build(run); }
    // Runs frame by frame until the start-up loading screen has gone: it takes every tap while up.
    void PastLoadingScreen()
    {
        for (int i = 0; i < 60 * 5; ++i)
        {
            const game::GameManager* gm = game::GameManager::TryGet();
            if (gm == nullptr || gm->loadingStartScreenPanel == nullptr ||
                !gm->loadingStartScreenPanel->ActiveInHierarchy())
            {
                return;
            }
            game->engine.RunFrames(1);
        }
    }

    game::DataManager& Data() { return game::DataManager::Get(); }
    game::GameManager& Manager() { return game::GameManager::Get(); }
    std::string SavePath() const { return dataDir + "/PlayerSave"; }
    // Saves the game as it stands and reads the file back (a new record where it does not parse).
    game::PlayerSaveData SavedNow()
    {
        Data().SavePlayerData();
        std::string error;
        auto saved = game::ParsePlayerSaveData(eng::ReadFile(SavePath()).value_or(""), &error);
        EXPECT_TRUE(saved) << error;
        return saved ? *saved : game::PlayerSaveData{};
    }

    std::string dataDir;
    bool debug = false;
    bool developmentKeys = false;
    // The new player's tutorial holds a fresh game's board; the tests of the rest of the game play
    // on the open board of a game without it, and the tutorial's own tests switch it on.
    bool tutorialMode = false;
    eng::Vec2 screenSize{1080.0f, 1920.0f};         // pixels; a test may build the scene for another screen
    game::DesignerTables tables = EmbeddedTables(); // a test may swap in a table of its own

    std::shared_ptr<eng::ManualClock> clock =
        std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 3, 14, 9, 30, 0));
    std::unique_ptr<game::Game> game;
};

} // namespace testsupport
