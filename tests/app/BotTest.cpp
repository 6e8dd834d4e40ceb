// The bots play through the screen only; what each strategy gets done shows in the report.

#include "PlayFixture.h"
#include "app/CommandLine.h"
#include "core/PlayerSaveData.h"
#include "platform/Json.h"
#include "platform/Storage.h"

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

// Back after hours away, the greedy bot takes the away panel's VIP offer and every tier after it;
// the first tier brings the second range.
TEST(BotTest, TheGreedyBotTakesEveryVipTierOffered)
{
    app::CommandLine cl = PlayCommandLine("bot-vip");
    cl.bot = "greedy";
    cl.seconds = 40.0;
    game::PlayerSaveData d;
    d.playerCurrency = 500.0f;
    d.playerCurrentStats = {8, 800};
    d.incomeMultiplyer = 1.0f;
    d.newSoldierIndex = 3;
    d.soldierPurchaseCountList.assign(30, 0);
    d.soldierLevelList = {2};
    d.soldierTileIndexList = {0};
    d.soldierTrainingIndex = {0};
    d.soldierTrainingSpot = {0};
    d.lastActiveTime = cl.now->AddSeconds(-6.0 * 3600.0).ToInvariantString();
    d.tutorialData.isTutorialOn = false;
    ASSERT_TRUE(eng::AtomicWriteFile(cl.dataDir + "/PlayerSave", game::SerializePlayerSaveData(d)));
    testsupport::PlayRun run = Play(cl);
    ASSERT_EQ(run.exitCode, app::EXIT_OK) << run.messages;
    std::string error;
    auto save = game::ParsePlayerSaveData(run.save, &error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->playerVIPLevel, 3);
    EXPECT_EQ(save->enviromentInUse, 2);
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
