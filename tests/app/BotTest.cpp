// The bots play through the screen only; what each strategy gets done shows in the report.

#include "PlayFixture.h"
#include "app/CommandLine.h"
#include "core/PlayerSaveData.h"
#include "platform/Json.h"

#include <gtest/gtest.h>

using testsupport::Play;
using testsupport::PlayCommandLine;

namespace
{

struct BotRun
{
    testsupport::PlayRun run;
    nlohmann::json report;
    game::PlayerSaveData save;
};

BotRun RunBot(const std::string& strategy, double seconds)
{
    app::CommandLine cl = PlayCommandLine("bot-" + strategy);
    cl.bot = strategy;
    cl.seconds = seconds;
    cl.report = cl.dataDir + "/report.json";
    BotRun b;
    b.run = Play(cl);
    EXPECT_EQ(b.run.exitCode, app::EXIT_OK) << b.run.messages;
    b.report = nlohmann::json::parse(eng::ReadFile(cl.report).value_or("{}"), nullptr, false);
    std::string error;
    auto save = game::ParsePlayerSaveData(b.run.save, &error);
    EXPECT_TRUE(save) << error;
    if (save)
    {
        b.save = *save;
    }
    return b;
}

TEST(BotTest, TheGreedyBotBuysMergesAndFillsTheRange)
{
    BotRun b = RunBot("greedy", 600.0);
    EXPECT_GE(b.report["bestSoldierLevel"].get<int>(), 4);
    EXPECT_GE(b.report["playerLevel"].get<int>(), 3);
    EXPECT_GT(b.report["goldPerSecond"].get<double>(), 1.0);
    // Milestones come in order, each level once, at their first time.
    const auto& soldiers = b.report["milestones"]["soldierLevel"];
    ASSERT_GE(soldiers.size(), 4u);
    for (std::size_t i = 1; i < soldiers.size(); ++i)
    {
        EXPECT_EQ(soldiers[i]["level"].get<int>(), soldiers[i - 1]["level"].get<int>() + 1);
        EXPECT_GE(soldiers[i]["t"].get<double>(), soldiers[i - 1]["t"].get<double>());
    }
    EXPECT_FALSE(b.save.soldierTrainingIndex.empty()); // soldiers stand on the range
}

// Past level 5 each collected level-up shows an interstitial; the bots close it once they can
// and play on, and the greedy bot also watches its doublings and boosts to the end.
TEST(BotTest, AdvertisementsNeverStallABot)
{
    BotRun casual = RunBot("casual", 900.0);
    EXPECT_GE(casual.save.playerCurrentStats.playerlevel, 7);
    EXPECT_GE(casual.save.intersitialAdsWatchCount, 2) << "interstitials were shown and closed";
    BotRun greedy = RunBot("greedy", 600.0);
    EXPECT_GE(greedy.save.playerCurrentStats.playerlevel, 7);
    EXPECT_GT(greedy.save.adBoostTimeScaleTimer, 0.0f) << "the fire-rate boost runs";
}

TEST(BotTest, TheIdleBotFillsTheRangeOnceAndWaits)
{
    BotRun b = RunBot("idle", 300.0);
    EXPECT_EQ(b.save.soldierTrainingIndex.size(), b.save.soldierTileIndexList.size());
    EXPECT_FALSE(b.save.soldierTrainingIndex.empty());
    EXPECT_EQ(b.report["bestSoldierLevel"].get<int>(), 1); // it never merges
    EXPECT_GT(b.report["gold"].get<double>(), 0.0);
    // Every purchase shows as a fall of the gold, at its time.
    int bought = 0;
    for (int count : b.save.soldierPurchaseCountList)
    {
        bought += count;
    }
    const auto& purchases = b.report["purchases"];
    EXPECT_GT(bought, 0);
    EXPECT_EQ(purchases["count"].get<int>(), bought);
    ASSERT_EQ(purchases["firstTimes"].size(), static_cast<std::size_t>(bought));
    for (std::size_t i = 1; i < purchases["firstTimes"].size(); ++i)
    {
        EXPECT_GT(purchases["firstTimes"][i].get<double>(), purchases["firstTimes"][i - 1].get<double>());
    }
}

TEST(BotTest, TheCommandLineTakesTheOutsideFlags)
{
    auto parse = [](std::vector<const char*> args)
    {
        args.insert(args.begin(), "rangemerge");
        return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
    };
    auto ok = parse({"--headless", "--bot", "casual", "--report", "r.json", "--record", "p.jsonl"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->bot, "casual");
    EXPECT_EQ(ok.options->report, "r.json");
    struct Case
    {
        std::vector<const char*> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--bot", "lazy"}, "greedy, casual or idle"},
        {{"--bot", "idle", "--script", "s.jsonl"}, "cannot be combined"},
        {{"--headless", "--record", "p.jsonl"}, "--record records play"},
        {{"--script", ""}, "--script takes a file"},
    };
    for (const Case& c : cases)
    {
        auto r = parse(c.args);
        EXPECT_FALSE(r.options) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

} // namespace
