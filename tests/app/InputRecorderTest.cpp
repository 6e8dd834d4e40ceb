// Recording real play: presses become taps (named when they land on a named button) and drags, in
// the script format, and the recording replays headless to the same save.

#include "app/InputRecorder.h"

#include "PlayFixture.h"
#include "app/ScreenReader.h"
#include "core/Game.h"

#include <gtest/gtest.h>
#include <memory>

using testsupport::Play;
using testsupport::PlayCommandLine;

namespace
{

// The game as a headless run builds it, played by hand: input is queued the way the window queues
// it, a press and its release some frames apart.
class InputRecorderTest : public ::testing::Test
{
protected:
    void Start(const app::CommandLine& cl)
    {
        std::string error;
        game::GameOptions options = app::OptionsFrom(cl, stderr);
        auto tables = game::Game::LoadTables(options, &error);
        ASSERT_TRUE(tables) << error;
        eng::EngineConfig config;
        config.clock = std::make_shared<eng::ManualClock>(*cl.now, true);
        game = std::make_unique<game::Game>(std::move(options), std::move(*tables), config);
        recorder = std::make_unique<app::InputRecorder>(game->engine, recording);
        game->Start();
    }
    eng::Vec2 Screen(eng::Vec2 canvas) { return app::CanvasToScreen(game->engine, canvas); }
    void Click(eng::Vec2 canvas, int held = 5)
    {
        game->engine.pointer.QueueDown(-1, Screen(canvas));
        game->engine.RunFrames(static_cast<std::uint64_t>(held));
        game->engine.pointer.QueueUp(-1, Screen(canvas));
        game->engine.RunFrames(1);
    }
    void Drag(eng::Vec2 from, eng::Vec2 to, int moves = 12)
    {
        game->engine.pointer.QueueDown(-1, Screen(from));
        for (int i = 1; i <= moves; ++i)
        {
            game->engine.RunFrames(1);
            game->engine.pointer.QueueMove(
                -1, Screen(eng::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves))));
        }
        game->engine.pointer.QueueUp(-1, Screen(to));
        game->engine.RunFrames(1);
    }

    std::string recording = testing_support::FreshTestFolder("recorder-out") + "/play.jsonl";
    std::unique_ptr<game::Game> game;
    std::unique_ptr<app::InputRecorder> recorder;
};

TEST_F(InputRecorderTest, ARecordedPlayReplaysHeadlessToTheSameSave)
{
    app::CommandLine cl = PlayCommandLine("recorder-play");
    Start(cl);
    game->engine.RunFrames(90); // past the start-up loading screen
    app::Element buy;
    ASSERT_EQ(app::FindElement(game->engine, "BuySoldierButton", &buy), app::Lookup::Found);
    Click(buy.centre);
    game->engine.RunFrames(20);
    Click(buy.centre + eng::Vec2{100.0f, 40.0f}); // off centre, still the button
    game->engine.RunFrames(30);
    Drag({330.0f, 1100.0f}, {750.0f, 1100.0f}); // the two soldiers merge
    game->engine.RunFrames(30);
    Click({540.0f, 700.0f}, 2); // on nothing named: a point
    game->engine.RunFrames(120);
    const double end = game->engine.time.unscaledTime;
    game->Quit();
    std::string error;
    ASSERT_TRUE(recorder->Write(&error)) << error;
    const std::string played = eng::ReadFile(cl.dataDir + "/PlayerSave").value_or("");
    const std::vector<app::ScriptLine> lines = recorder->Lines();
    recorder.reset(); // it listens to the engine
    game.reset();     // one game at a time: its managers hold the scene's singleton slots

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].from.name, "BuySoldierButton");
    EXPECT_EQ(lines[1].from.name, "BuySoldierButton");
    EXPECT_EQ(lines[2].action, app::ScriptLine::Action::Drag);
    EXPECT_NEAR(lines[2].over, 12.0 / 60.0, 1e-6);
    EXPECT_TRUE(lines[3].from.name.empty());
    EXPECT_FLOAT_EQ(lines[3].from.point.y, 700.0f);

    app::CommandLine replay = PlayCommandLine("recorder-replay");
    replay.script = recording;
    replay.seconds = end - app::ScriptEnd(lines);
    auto run = Play(replay);
    ASSERT_EQ(run.exitCode, app::EXIT_OK) << run.messages;
    EXPECT_EQ(run.save, played) << run.messages;
}

} // namespace
