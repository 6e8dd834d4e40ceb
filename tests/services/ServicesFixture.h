#pragma once
// A game scene over a private data folder and a clock the test sets, with the stand-ins of the
// services' links reset, for the advertisement, analytics, notification and review managers.

#include "core/Game.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/Storage.h"
#include "services/ServiceLinks.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace testsupport
{

class ServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::ServiceLinks::standIn = {};
        // A folder of its own, so test runs of other checkouts cannot meet it.
        std::string pattern = ::testing::TempDir() + "rm-services-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
    }

    void TearDown() override
    {
        game.reset();
        game::ServiceLinks::standIn = {};
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Builds the scene (the managers start with the first frame, which is not run yet).
    void Build()
    {
        game.reset();
        std::string error;
        auto tables = game::Game::LoadTables(game::GameOptions{}, &error);
        ASSERT_TRUE(tables) << error;
        game::GameOptions options;
        options.dataDir = dataDir;
        options.offline = offline;
        eng::EngineConfig config;
        config.clock = clock;
        game = std::make_unique<game::Game>(options, std::move(*tables), config);
        game->Start();
    }

    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    game::GameManager& Gm() { return game::GameManager::Get(); }
    void Frames(std::uint64_t n) { game->engine.RunFrames(n); }
    void Seconds(double s) { game->engine.Advance(s); }

    std::string dataDir;
    bool offline = false;
    std::shared_ptr<eng::ManualClock> clock =
        std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 5, 10, 8, 0, 0));
    game::LogCapture log;
    std::unique_ptr<game::Game> game;
};

} // namespace testsupport
