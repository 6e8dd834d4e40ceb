#include "TestFolders.h"
#include "app/RunInput.h"
#include "app/Runner.h"
#include "core/PlayerSaveData.h"
#include "platform/Storage.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace
{

// A headless run quits through the normal quit path, so its save is written; a second run reads it.
TEST(HeadlessRunTest, ASecondRunReadsTheSaveTheFirstWrote)
{
    std::string dir = testing_support::FreshTestFolder("headless-round-trip");
    app::CommandLine cl;
    cl.headless = true;
    cl.seconds = 2.0;
    cl.dataDir = dir;
    cl.seed = 3;
    std::FILE* sink = std::tmpfile();
    ASSERT_EQ(app::RunHeadless(cl, sink, sink), app::EXIT_OK);
    auto text = eng::ReadFile(dir + "/PlayerSave");
    ASSERT_TRUE(text);
    std::string error;
    auto first = game::ParsePlayerSaveData(*text, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(first->firstEverLaunch); // cleared on quit, before the save

    // Change the save as a long game would have, then check the next run keeps it.
    first->playerCurrency = 12345.0f;
    first->playerCurrentExp = first->playerCurrentStats.exp - 1; // one short of the next level
    ASSERT_TRUE(eng::AtomicWriteFile(dir + "/PlayerSave", game::SerializePlayerSaveData(*first)));
    ASSERT_EQ(app::RunHeadless(cl, sink, sink), app::EXIT_OK);
    auto second = game::ParsePlayerSaveData(*eng::ReadFile(dir + "/PlayerSave"), &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->playerCurrency, 12345.0f);
    EXPECT_EQ(second->playerCurrentExp, first->playerCurrentExp);
    EXPECT_EQ(second->playerCurrentStats, first->playerCurrentStats);
    std::fclose(sink);
}

TEST(HeadlessRunTest, ABrokenInstallationNamesTheTableAndExitsWithThree)
{
    app::CommandLine cl;
    cl.headless = true;
    cl.frames = 1;
    cl.dataDir = testing_support::FreshTestFolder("headless-broken");
    cl.resourceDir = testing_support::FreshTestFolder("headless-no-tables");
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(app::RunHeadless(cl, err, err), app::EXIT_BROKEN_INSTALLATION);
    std::rewind(err);
    char buf[512] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, err);
    std::string message(buf, n);
    EXPECT_NE(message.find("GameSettings/PlayerData"), std::string::npos) << message;
    std::fclose(err);
}

// A run whose final save fails says so and exits with its own code, never "saved" and 0.
TEST(HeadlessRunTest, ARunWhoseFinalSaveFailsSaysNotSavedAndExitsWithFive)
{
    std::string dir = testing_support::FreshTestFolder("headless-not-saved");
    ASSERT_TRUE(eng::EnsureDirectory(dir + "/PlayerSave.tmp")); // the write cannot create its file
    app::CommandLine cl;
    cl.headless = true;
    cl.frames = 3;
    cl.dataDir = dir;
    cl.seed = 3;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(app::RunHeadless(cl, out, out), app::EXIT_CANNOT_WRITE);
    std::rewind(out);
    char buf[4096] = {};
    std::string summary(buf, std::fread(buf, 1, sizeof buf - 1, out));
    EXPECT_NE(summary.find("save:  not saved (cannot create " + dir + "/PlayerSave.tmp"), std::string::npos) << summary;
    std::fclose(out);
}

} // namespace

namespace
{

// A headless run's length in seconds is a whole number of frames, which a long run summing up the
// single-precision step could miss by one; a script keeps its end in time.
TEST(HeadlessRunTest, ARunOfSSecondsIsTheWholeFramesThatFitInS)
{
    struct Case
    {
        double seconds;
        std::uint64_t frames;
    };
    const float step = 1.0f / 60.0f;
    for (const Case& c :
         {Case{86400.0, 5184000}, Case{1e7, 600000000}, Case{2.0, 120}, Case{0.01, 1}, Case{0.005, 0}, Case{0.0, 0}})
    {
        app::RunInput input;
        input.endTime = c.seconds;
        input.CountWholeFrames(step);
        ASSERT_TRUE(input.endFrame.has_value()) << c.seconds;
        EXPECT_EQ(*input.endFrame, c.frames) << c.seconds;
        EXPECT_FALSE(input.endTime.has_value());
    }
    app::RunInput script;
    script.endTime = 3.0;
    script.waitForSource = true;
    script.CountWholeFrames(step);
    EXPECT_FALSE(script.endFrame.has_value());
    EXPECT_EQ(script.endTime, 3.0);
}

} // namespace
