// Input scripts: what a line may say, the line number of the first bad one, and scripts played
// through the pointer as a player would, headless and in the window alike.

#include "app/InputScript.h"

#include "../PastTutorialSave.h"
#include "PlayFixture.h"
#include "app/WindowRunner.h"
#include "core/PlayerSaveData.h"

#include <cstdlib>
#include <gtest/gtest.h>

using testsupport::Play;
using testsupport::PlayCommandLine;
using testsupport::WriteScript;

namespace
{

// Two purchases and a merge of the two soldiers into a level-2 one (the first two cells), once the
// start-up loading screen has gone.
const char* BUY_AND_MERGE = "{\"t\": 1.5, \"tap\": \"BuySoldierButton\"}\n"
                            "{\"t\": 2.0, \"tap\": \"BarracksCanvas/BuySoldierButton\"}\n"
                            "\n"
                            "{\"t\": 2.5, \"drag\": [[220, 1080], [540, 1080]], \"over\": 0.3}\n"
                            "{\"t\": 4.0, \"key\": \"F1\"}\n";

TEST(InputScriptTest, ReadsEveryKindOfLine)
{
    std::string error;
    auto lines = app::ParseScript(BUY_AND_MERGE, &error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 4u);
    EXPECT_EQ((*lines)[1].from.name, "BarracksCanvas/BuySoldierButton");
    EXPECT_EQ((*lines)[2].lineNumber, 4); // blank lines still count
    EXPECT_EQ((*lines)[2].action, app::ScriptLine::Action::Drag);
    EXPECT_FLOAT_EQ((*lines)[2].to.point.x, 540.0f);
    EXPECT_DOUBLE_EQ((*lines)[2].over, 0.3);
    EXPECT_EQ((*lines)[3].key, eng::Key::F1);
    EXPECT_DOUBLE_EQ(app::ScriptEnd(*lines), 4.0);
    // Written out and read back, every line says the same.
    std::string text;
    for (const auto& line : *lines)
    {
        text += app::FormatScriptLine(line) + "\n";
    }
    auto again = app::ParseScript(text, &error);
    ASSERT_TRUE(again) << error;
    for (std::size_t i = 0; i < lines->size(); ++i)
    {
        EXPECT_EQ(app::FormatScriptLine((*again)[i]), app::FormatScriptLine((*lines)[i]));
    }
}

TEST(InputScriptTest, RefusesABadLineWithItsNumber)
{
    struct Case
    {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"{\"t\": 1, \"tap\": [540, 1700]", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"tap\": [540, 1700]}", "\"t\" must be"},
        {"{\"t\": -1, \"tap\": [540, 1700]}", "\"t\" must be"},
        {"{\"t\": 2, \"tap\": [540, 1700], \"key\": \"A\"}", "exactly one"},
        {"{\"t\": 2}", "exactly one"},
        {"{\"t\": 2, \"tap\": [1081, 10]}", "off the 1080 x 1920 canvas"},
        {"{\"t\": 2, \"tap\": [10]}", "a target is"},
        {"{\"t\": 2, \"tap\": \"\"}", "cannot be empty"},
        {"{\"t\": 2, \"drag\": [[1, 1]]}", "two targets"},
        {"{\"t\": 2, \"drag\": [[1, 1], [2, 2]], \"over\": -1}", "\"over\" must be"},
        {"{\"t\": 2, \"tap\": [1, 1], \"over\": 1}", "belongs to a drag"},
        {"{\"t\": 2, \"key\": \"Hyper\"}", "unknown key"},
        {"{\"t\": 2, \"tap\": [1, 1], \"hold\": 1}", "unknown field \"hold\""},
        {"{\"t\": 0.5, \"tap\": [1, 1]}", "goes back in time"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(app::ParseScript(std::string("{\"t\": 1, \"tap\": [5, 5]}\n") + c.line + "\n", &error)) << c.line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " → " << error;
    }
}

TEST(InputScriptTest, AScriptBuysAndMergesThroughThePointer)
{
    app::CommandLine cl = PlayCommandLine("script-buy-merge");
    // A new player past the tutorial: the purchases fill the first cells.
    testing_support::WritePastTutorialSave(cl.dataDir, *cl.now);
    cl.script = WriteScript("script-buy-merge-in", BUY_AND_MERGE);
    auto run = Play(cl);
    ASSERT_EQ(run.exitCode, app::EXIT_OK) << run.messages;
    // The run lasts until the last line (and the frame that lets its key go), nothing more.
    EXPECT_NE(run.messages.find(", 4.0"), std::string::npos) << run.messages;
    std::string error;
    auto save = game::ParsePlayerSaveData(run.save, &error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->soldierLevelList, std::vector<int>{1}); // one soldier of level index 1
    EXPECT_EQ(save->soldierPurchaseCountList.at(0), 2);
}

TEST(InputScriptTest, AnUnknownHiddenOrCoveredElementStopsTheRunNamingIt)
{
    struct Case
    {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"{\"t\": 1.5, \"tap\": \"BuySoldierButton\"}\n{\"t\": 2, \"tap\": \"NoSuchButton\"}\n",
         "line 2: no element is named 'NoSuchButton'"},
        // Under the start-up loading screen the button shows but a tap would not reach it; so is
        // a drag that starts on it.
        {"{\"t\": 0.5, \"tap\": \"BuySoldierButton\"}\n",
         "line 1: the element 'BuySoldierButton' is covered by 'LoadingStartScreenPanel'"},
        {"{\"t\": 0, \"drag\": [\"BuySoldierButton\", [540, 1080]]}\n",
         "line 1: the element 'BuySoldierButton' is covered by 'LoadingStartScreenPanel'"},
        {"{\"t\": 1, \"drag\": [[330, 1100], \"DeletePanel/YesButton\"]}\n",
         "line 1: the element 'DeletePanel/YesButton' is not on the screen"},
    };
    for (const Case& c : cases)
    {
        app::CommandLine cl = PlayCommandLine("script-missing");
        cl.script = WriteScript("script-missing-in", c.script);
        cl.seconds = 100.0; // never reached
        auto run = Play(cl);
        EXPECT_EQ(run.exitCode, app::EXIT_BAD_ARGUMENTS);
        EXPECT_NE(run.messages.find(c.says), std::string::npos) << run.messages;
        EXPECT_EQ(run.messages.find("100.00 s"), std::string::npos) << run.messages;
    }
}

TEST(InputScriptTest, ABadScriptIsRefusedBeforeTheRunStarts)
{
    app::CommandLine cl = PlayCommandLine("script-bad");
    cl.script = WriteScript("script-bad-in", "{\"t\": 1, \"tap\": [5, 5]}\n{\"t\": 1, \"tip\": [5, 5]}\n");
    auto run = Play(cl);
    EXPECT_EQ(run.exitCode, app::EXIT_BAD_ARGUMENTS);
    EXPECT_NE(run.messages.find("script.jsonl: line 2: unknown field \"tip\""), std::string::npos) << run.messages;
    EXPECT_TRUE(run.save.empty()); // nothing ran, nothing saved
}

TEST(InputScriptTest, TheWindowPlaysAScriptToTheSameSaveAsAHeadlessRun)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    app::CommandLine cl = PlayCommandLine("script-headless");
    cl.script = WriteScript("script-both-in", BUY_AND_MERGE);
    cl.seconds = 3.0;
    auto headless = Play(cl);
    ASSERT_EQ(headless.exitCode, app::EXIT_OK) << headless.messages;

    app::CommandLine window = cl;
    window.headless = false;
    window.mute = true;
    window.dataDir = testing_support::FreshTestFolder("script-window");
    std::FILE* sink = std::tmpfile();
    ASSERT_EQ(app::RunWindowed(window, sink, sink), app::EXIT_OK);
    std::fclose(sink);
    EXPECT_EQ(eng::ReadFile(window.dataDir + "/PlayerSave").value_or("window"), headless.save);
}

} // namespace
