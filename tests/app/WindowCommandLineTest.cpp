/*
 * Checks how window options are read from the command line, passing argument lists through one
 * helper to the real parser. A good list must yield options holding the given values; a bad one
 * must yield no options and a non-empty error.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

app::ParseResult Parse(std::vector<const char*> args)
{
    // The program name takes the place of argv[0], ahead of the flags under test.
    args.insert(args.begin(), "rangemerge");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(WindowCommandLineTest, TakesTheWindowFlags)
{
    auto r = Parse({"--screenshot", "shot.png", "--mute", "--font", "f.ttf", "--window", "720x1280", "--seconds", "5"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->screenshot, "shot.png");
    EXPECT_TRUE(r.options->mute);
    EXPECT_EQ(r.options->fontPath, "f.ttf");
    EXPECT_EQ(r.options->windowWidth, 720);
    EXPECT_EQ(r.options->windowHeight, 1280);
    EXPECT_FALSE(r.options->headless); // the window is the default
}

TEST(WindowCommandLineTest, RefusesBadWindowFlags)
{
    // Sizes such as 10x10 and 99999x600 are well formed but out of range, and 8O0x600 hides a
    // letter O among the digits. In the last case the flags conflict: a screenshot is refused
    // together with headless.
    const std::vector<std::vector<const char*>> cases = {
        {"--window", "800"},     {"--window", "x600"},
        {"--window", "800x"},    {"--window", "800x-60"},
        {"--window", "10x10"},   {"--window", "99999x600"},
        {"--window", "8O0x600"}, {"--screenshot", ""},
        {"--font", ""},          {"--headless", "--screenshot", "a.png"},
    };
    for (const auto& args : cases)
    {
        auto r = Parse(args);
        EXPECT_FALSE(r.options) << args.front() << " " << args.back();
        EXPECT_FALSE(r.error.empty());
    }
}

} // namespace
