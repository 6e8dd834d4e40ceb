// The marketing staging scene from the command line: its flags, a run that writes nothing into its
// data folder, and the window's capture of numbered frames at the window's size.

#include "TestFolders.h"
#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/WindowRunner.h"
#include "platform/Storage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

app::ParseResult Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "rangemerge");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// Names of the entries directly inside a folder, subfolders included, so an empty result means
// nothing at all was created there. Sorted, because directory iteration has no guaranteed order
// and the tests compare whole lists.
std::vector<std::string> Files(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& path)
{
    // A PNG opens with an 8-byte signature whose bytes 1 to 3 spell "PNG", then the header chunk's
    // 4-byte length and 4-byte type. Width therefore starts at byte 16 and height at 20, and 24
    // bytes are the least that hold both. Anything else gives 0 by 0, which matches no expected
    // size.
    auto bytes = eng::ReadFile(path);
    if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0)
    {
        return {0, 0};
    }
    // PNG integers are big-endian. A height of 480 is stored as 0, 0, 1, 224 and builds up as 1 *
    // 256 + 224. Without the unsigned cast, 224 could be read as -32 where char is signed, giving
    // 224 instead.
    auto word = [&](std::size_t at)
    {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i)
        {
            v = v * 256 + static_cast<unsigned char>((*bytes)[at + i]);
        }
        return v;
    };
    return {word(16), word(20)};
}

TEST(MarketingRunTest, TakesTheMarketingAndCaptureFlags)
{
    auto r = Parse({"--marketing", "--screenshot-every", "0.5", "frames", "--seconds", "3"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->marketing);
    EXPECT_DOUBLE_EQ(r.options->screenshotEvery, 0.5);
    EXPECT_EQ(r.options->captureDir, "frames");
    EXPECT_DOUBLE_EQ(*r.options->seconds, 3.0);
}

TEST(MarketingRunTest, RefusesABadCaptureWithAClearMessage)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* message;
    };
    // The early rows are faults in the capture flag's own two values. "nan" needs its row because
    // it compares false against any limit, so a plain range test can let it through. The last
    // three rows are well formed word by word and fail on the combination of flags.
    const Case cases[] = {
        {{"--marketing", "--screenshot-every"}, "needs a number of seconds and a folder"},
        {{"--marketing", "--screenshot-every", "1"}, "needs a number of seconds and a folder"},
        {{"--marketing", "--screenshot-every", "0", "d"}, "seconds above 0"},
        {{"--marketing", "--screenshot-every", "-1", "d"}, "seconds above 0"},
        {{"--marketing", "--screenshot-every", "fast", "d"}, "not 'fast'"},
        {{"--marketing", "--screenshot-every", "nan", "d"}, "not 'nan'"},
        {{"--marketing", "--screenshot-every", "5000", "d"}, "at most 3600"},
        {{"--marketing", "--screenshot-every", "1", ""}, "takes a folder"},
        {{"--screenshot-every", "1", "d"}, "add --marketing"},
        {{"--marketing", "--headless", "--screenshot-every", "1", "d"}, "needs the window"},
        {{"--marketing", "--bot", "greedy"}, "drop --bot"},
    };
    for (const Case& c : cases)
    {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.message;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    EXPECT_NE(app::Usage().find("--screenshot-every S DIR"), std::string::npos);
    EXPECT_NE(app::Usage().find("--marketing"), std::string::npos);
}

TEST(MarketingRunTest, AHeadlessMarketingRunWritesNothingIntoItsDataFolder)
{
    std::string dir = testing_support::FreshTestFolder("marketing-headless");
    app::CommandLine cl;
    cl.headless = true;
    cl.marketing = true;
    cl.seconds = 4.0;
    cl.dataDir = dir;
    cl.seed = 2;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(app::RunHeadless(cl, out, out), app::EXIT_OK);
    std::fclose(out);
    EXPECT_TRUE(Files(dir).empty());
}

TEST(MarketingRunTest, TheWindowWritesNumberedFramesOfTheShotAtTheWindowSize)
{
    // SDL reads these variables when it starts, so they must be set before RunWindowed. The dummy
    // driver needs no display, and the final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const std::string frames = testing_support::FreshTestFolder("marketing-frames");
    const std::string data = testing_support::FreshTestFolder("marketing-window-data");
    // Placed beside the data folder, not in it, because the folder must still be empty at the end.
    const std::string script = data + "-script.jsonl";
    ASSERT_TRUE(eng::AtomicWriteFile(script, "{\"t\": 0.2, \"key\": \"Q\"}\n"));
    app::CommandLine cl;
    cl.marketing = true;
    cl.mute = true;
    cl.seed = 4;
    cl.dataDir = data;
    cl.windowWidth = 270;
    cl.windowHeight = 480;
    cl.script = script;
    cl.seconds = 2.0;
    cl.screenshotEvery = 0.5;
    cl.captureDir = frames + "/shot-one"; // made by the run
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(app::RunWindowed(cl, out, out), app::EXIT_OK);
    std::fclose(out);
    const std::vector<std::string> written = Files(cl.captureDir);
    // With a script, the seconds count from its last key, so the run ends near 0.2 + 2.0 = 2.2 s.
    // Pictures at 0, 0.5, 1.0, 1.5 and 2.0 s make five, and the bounds allow one either way.
    ASSERT_GE(written.size(), 4u);
    ASSERT_LE(written.size(), 6u);
    EXPECT_EQ(written.front(), "frame-000001.png");
    for (const std::string& name : written)
    {
        EXPECT_EQ(PngSize(cl.captureDir + "/" + name), (std::pair<int, int>{270, 480})) << name;
    }
    EXPECT_TRUE(Files(data).empty());
    std::remove(script.c_str());
}

TEST(MarketingRunTest, F9PausesTheCaptureAndResumesIt)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const std::string frames = testing_support::FreshTestFolder("marketing-paused");
    // Kept outside the capture folder, whose exact contents are compared below.
    const std::string script = frames + "-script.jsonl";
    // Pictures at 0 and 0.5 s; none while paused from 0.7 s to 2.2 s; one at once on resuming, then
    // at 2.5 s (the run ends 0.4 s after the script's last key).
    ASSERT_TRUE(eng::AtomicWriteFile(script, "{\"t\": 0.7, \"key\": \"F9\"}\n{\"t\": 2.2, \"key\": \"F9\"}\n"));
    app::CommandLine cl;
    cl.marketing = true;
    cl.mute = true;
    cl.windowWidth = 135;
    cl.windowHeight = 240;
    cl.script = script;
    // The end falls at 2.2 + 0.4 = 2.6 s, past the picture at 2.5 s and well short of another at
    // 3.0 s.
    cl.seconds = 0.4;
    cl.screenshotEvery = 0.5;
    cl.captureDir = frames;
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(app::RunWindowed(cl, out, out), app::EXIT_OK);
    std::fclose(out);
    // Numbering carries on across the pause without a gap: frame 3 is the one taken on resuming.
    // An exact list catches both a picture taken while paused and one missed afterwards.
    EXPECT_EQ(Files(frames), (std::vector<std::string>{"frame-000001.png", "frame-000002.png", "frame-000003.png",
                                                       "frame-000004.png"}));
    std::remove(script.c_str());
}

TEST(MarketingRunTest, ACaptureFolderThatCannotBeMadeStopsTheRunBeforeItStarts)
{
    const std::string dir = testing_support::FreshTestFolder("marketing-blocked");
    // A regular file stands where the capture path needs a folder, so creating the path fails
    // whatever permissions the user running the tests has.
    ASSERT_TRUE(eng::AtomicWriteFile(dir + "/file", "x"));
    app::CommandLine cl;
    cl.marketing = true;
    cl.mute = true;
    cl.seconds = 1.0;
    cl.screenshotEvery = 0.5;
    cl.captureDir = dir + "/file/frames";
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(app::RunWindowed(cl, out, out), app::EXIT_CANNOT_WRITE);
    std::fclose(out);
}

} // namespace
