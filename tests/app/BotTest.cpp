// The bots play through the screen only; what each strategy gets done shows in the report.

#include "app/Bot.h"

#include "../PastTutorialSave.h"
#include "PlayFixture.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "core/PlayerSaveData.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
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

// From a fresh profile, or with `pastTutorial` from a new player's save with the tutorial behind it.
BotRun RunBot(const std::string& strategy, double seconds, std::uint64_t seed = 11, const char* clock = nullptr,
              std::string* recorded = nullptr, bool pastTutorial = false)
{
    app::CommandLine cl = PlayCommandLine("bot-" + strategy);
    cl.bot = strategy;
    cl.seconds = seconds;
    cl.seed = seed;
    if (clock != nullptr)
    {
        cl.now = eng::DateTime::ParseIso(clock);
    }
    if (pastTutorial)
    {
        testing_support::WritePastTutorialSave(cl.dataDir, *cl.now);
    }
    cl.report = cl.dataDir + "/report.json";
    if (recorded != nullptr)
    {
        cl.record = cl.dataDir + "/play.jsonl";
    }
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
    if (recorded != nullptr)
    {
        *recorded = eng::ReadFile(cl.record).value_or("");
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

// From a fresh profile the bot follows the tutorial's finger, by what it points at: the buy
// button, the soldiers of each drag it demonstrates, the gift box, the stand-in codex button and
// the codex row to unlock; then the tournament and gallery guides' stand-ins, the ladder's play
// button and the gallery's exit, to the end of the whole tutorial.
TEST(BotTest, TheGreedyBotFollowsTheFingerThroughTheWholeTutorial)
{
    std::string played;
    BotRun b = RunBot("greedy", 120.0, 11, nullptr, &played);
    const auto& steps = b.save.tutorialData.steps;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
    {
        EXPECT_TRUE(steps[i]) << "main step " << i;
    }
    EXPECT_GE(b.save.playerCurrentStats.playerlevel, 5);
    EXPECT_EQ(b.save.topCodexUnlockedList, (std::vector<int>{0, 4})) << "the first target unlocked, through the codex";
    const std::size_t codexGuide = played.find("DummyCodexButton");
    ASSERT_NE(codexGuide, std::string::npos);
    EXPECT_NE(played.find("UnlockButton", codexGuide), std::string::npos);
    EXPECT_NE(played.find("TargetUnlockedOkButton", codexGuide), std::string::npos);

    EXPECT_TRUE(b.save.tutorialData.tournamentTute);
    EXPECT_TRUE(b.save.tutorialData.galleryTute);
    EXPECT_FALSE(b.save.tutorialData.isTutorialOn) << "the gallery guide ends the tutorial";
    const std::size_t tournamentGuide = played.find("DummyTournamentButton", codexGuide);
    ASSERT_NE(tournamentGuide, std::string::npos);
    EXPECT_NE(played.find("\"PlayButton\"", tournamentGuide), std::string::npos);
    const std::size_t galleryGuide = played.find("DummyGalleryButton", codexGuide);
    ASSERT_NE(galleryGuide, std::string::npos);
    EXPECT_NE(played.find("GalleryCloseButton", galleryGuide), std::string::npos);
}

TEST(BotTest, TheGreedyBotPlaysTheTournamentAndTapsSpecialTargets)
{
    // Level 5 comes in the second minute, past the tutorial; a special target crosses the range
    // within the quarter hour and is brought down.
    std::string played;
    BotRun b = RunBot("greedy", 900.0, 10, nullptr, &played);
    const auto& rounds = b.report["tournament"]["rounds"];
    ASSERT_GE(rounds.size(), 1u) << b.report.dump(1);
    EXPECT_EQ(rounds[0]["rank"].get<int>(), 0);
    EXPECT_TRUE(rounds[0]["cleared"].get<bool>());
    EXPECT_GT(rounds[0]["gold"].get<double>(), 0.0);
    const auto& days = b.report["tournament"]["days"];
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]["day"], "2026-03-01"); // 09:00 is still yesterday's ladder
    EXPECT_EQ(days[0]["ranksCleared"].get<int>(), b.save.maxRankCleared);
    EXPECT_GE(b.save.maxRankCleared, 1); // the cleared rank is in the save
    EXPECT_GE(b.report["bot"]["tournamentsPlayed"].get<int>(), 1);
    // Five taps bring a special target down, and its reward pop-up shows the gold the taps paid.
    EXPECT_GE(b.report["bot"]["specialTargetTaps"].get<int>(), 5);
    EXPECT_NE(played.find("SpecialTargetCloseButton"), std::string::npos);
}

TEST(BotTest, TheBotWaitsForTheStartUpLoadingScreenToGo)
{
    std::string recorded;
    RunBot("greedy", 3.0, 11, nullptr, &recorded);
    std::string error;
    auto lines = app::ParseScript(recorded, &error);
    ASSERT_TRUE(lines) << error;
    ASSERT_FALSE(lines->empty()) << "the bot plays once the screen has gone";
    EXPECT_GT(lines->front().t, 1.25) << app::FormatScriptLine(lines->front());
}

TEST(BotTest, TheGreedyBotGivesUpOnTapsThatChangeNothing)
{
    // This run once tapped a soldier in the first cell thousands of times at player level 5.
    std::string played;
    BotRun b = RunBot("greedy", 1200.0, 3, "2026-03-02T11:00:00", &played);
    EXPECT_GE(b.report["playerLevel"].get<int>(), 7);
    std::size_t taps = 0;
    for (std::size_t at = played.find("[142.5, 1107.5]"); at != std::string::npos;
         at = played.find("[142.5, 1107.5]", at + 1))
    {
        ++taps;
    }
    EXPECT_LT(taps, 100u);
    EXPECT_GE(b.report["tournament"]["rounds"].size(), 1u);
}

// A bare screen of buttons the bot plays on, frame by frame, with the clicks each button gets.
struct BotScreen
{
    eng::Engine engine;
    app::Bot bot{app::Bot::Strategy::Greedy};

    eng::Node& Canvas(const char* name, int order)
    {
        eng::Node& node = engine.Root().CreateChild(name);
        node.AddComponent<eng::CanvasScaler>();
        node.AddComponent<eng::Canvas>().sortingOrder = order;
        return node;
    }
    eng::Node& Picture(eng::Node& parent, const char* name, eng::Vec2 centre, eng::Vec2 size)
    {
        eng::Node& node = parent.CreateChild(name);
        auto& rect = node.AddComponent<eng::RectTransform>();
        rect.sizeDelta = size;
        rect.SetPosition(centre);
        node.AddComponent<eng::Image>();
        return node;
    }
    // A button whose clicks are counted and change nothing on the screen.
    eng::Subscription Button(eng::Node& parent, const char* name, int& clicks)
    {
        eng::Node& node = Picture(parent, name, {540.0f, 960.0f}, {200.0f, 200.0f});
        return node.AddComponent<eng::Button>().onClick.Subscribe([&clicks] { ++clicks; });
    }
    void Play(double seconds)
    {
        const double end = engine.time.unscaledTime + seconds;
        while (engine.time.unscaledTime < end)
        {
            bot.BeforeFrame(engine);
            engine.Frame(1.0f / 60.0f);
        }
    }
};

TEST(BotTest, APopUpCloserThatNeverClosesIsLeftAloneAfterAFewTaps)
{
    BotScreen screen;
    int clicks = 0;
    eng::Subscription counted = screen.Button(screen.Canvas("PopUp", 10), "StuckCloseButton", clicks);
    screen.Play(20.0);
    EXPECT_EQ(clicks, app::Bot::FRUITLESS_TAPS); // every tap arrived, and none changed a thing
    EXPECT_EQ(screen.bot.fruitlessPoints, 1);
    // Once the rest is over the bot tries again, as a player would, and gives up again.
    screen.Play(app::Bot::FRUITLESS_REST_SECONDS);
    EXPECT_EQ(clicks, 2 * app::Bot::FRUITLESS_TAPS);
    EXPECT_EQ(screen.bot.fruitlessPoints, 2);
}

TEST(BotTest, AButtonUnderAPanelIsNotTapped)
{
    BotScreen screen;
    int under = 0;
    int over = 0;
    eng::Subscription underCounted = screen.Button(screen.Canvas("Game", 0), "UnderCloseButton", under);
    eng::Node& dim = screen.Canvas("Dim", 20);
    screen.Picture(dim, "Dim", {540.0f, 960.0f}, {1080.0f, 1920.0f});
    screen.Play(5.0);
    EXPECT_EQ(screen.bot.taps, 0);
    // The same button above the dim takes the bot's taps.
    eng::Subscription overCounted = screen.Button(screen.Canvas("Top", 30), "OverCloseButton", over);
    screen.Play(1.0);
    EXPECT_GT(over, 0);
    EXPECT_EQ(under, 0);
}

// Back after hours away, the greedy bot takes the away panel's VIP offer and every tier after it;
// the first tier brings the second range (once the tournament round it may have started is over).
TEST(BotTest, TheGreedyBotTakesEveryVipTierOffered)
{
    app::CommandLine cl = PlayCommandLine("bot-vip");
    cl.bot = "greedy";
    cl.seconds = 120.0;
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
    // Before the first gift box (three minutes at the earliest), which it opens and leaves in its
    // cell; from a new player's save past the tutorial, whose finger asks for merges.
    BotRun b = RunBot("idle", 170.0, 11, nullptr, nullptr, true);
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

namespace
{
TEST(BotTest, TheBotPressesTheDeleteGuidesOkAndPlaysOn)
{
    // A level-1 grid full of soldiers of four levels: nothing merges, so the delete guide shows as
    // soon as the grid is restored, holding the game until its OK is pressed.
    app::CommandLine cl = PlayCommandLine("bot-delete-guide");
    game::PlayerSaveData d;
    d.playerCurrency = 500.0f;
    d.playerCurrentStats = {1, 100};
    d.incomeMultiplyer = 1.0f;
    d.newSoldierIndex = 5;
    d.soldierPurchaseCountList.assign(30, 0);
    d.soldierTileIndexList = {0, 1, 2, 3};
    d.soldierLevelList = {1, 2, 3, 4};
    d.lastActiveTime = "03/02/2026 08:59:00";
    d.tutorialData.steps.fill(true); // the main tutorial done, the side guides to come
    d.tutorialData.steps[13] = false;
    ASSERT_TRUE(eng::AtomicWriteFile(cl.dataDir + "/PlayerSave", game::SerializePlayerSaveData(d)));
    cl.bot = "greedy";
    cl.seconds = 20.0;
    testsupport::PlayRun run = Play(cl);
    ASSERT_EQ(run.exitCode, app::EXIT_OK) << run.messages;
    std::string error;
    auto save = game::ParsePlayerSaveData(run.save, &error);
    ASSERT_TRUE(save) << error;
    EXPECT_TRUE(save->tutorialData.deleteTuteShown);
    EXPECT_FALSE(save->soldierTrainingIndex.empty()); // past the guide, soldiers went to the range
}
} // namespace
