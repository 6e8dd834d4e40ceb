/*
 * Turns lists of command-line words into options and checks what comes out, without starting a
 * run. The tests pass their words through one helper to app::ParseCommandLine, whose result holds
 * either filled-in options or an error text. Tests of good input read the options back field by
 * field, and the refusal table looks for a fragment of the expected message in the error.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Takes the words as a user types them after the program name. That name goes in front because a C
// argument list keeps it in slot 0.
app::ParseResult Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "rangemerge");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, TakesEveryFlag)
{
    auto r = Parse({"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x", "--data", "d", "--debug", "--dev-keys",
                    "--seed", "42", "--offline", "--now", "2026-12-22T08:30:00"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& cl = *r.options;
    EXPECT_TRUE(cl.headless && cl.debug && cl.devKeys && cl.offline);
    EXPECT_DOUBLE_EQ(*cl.seconds, 2.5);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.resourceDir, "d");
    EXPECT_EQ(*cl.seed, 42u);
    EXPECT_EQ(cl.now->ToInvariantString(), "12/22/2026 08:30:00");
}

TEST(CommandLineTest, TheSplashIsAskedForOrDeclinedOrLeftToTheRun)
{
    // The option has three states, so an unset one must stay distinct from false: comparing an
    // empty optional with false fails, which is how the last check tells "declined" from "not
    // mentioned".
    EXPECT_FALSE(Parse({"--headless"}).options->splash.has_value());
    EXPECT_EQ(Parse({"--headless", "--splash"}).options->splash, true);
    EXPECT_EQ(Parse({"--no-splash"}).options->splash, false);
}

TEST(CommandLineTest, SaveTransfersTakeTheDataFolderAndTables)
{
    auto r = Parse({"--data-dir", "/tmp/x", "--data", "d", "--export-save", "out.json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->exportSave, "out.json");
    EXPECT_TRUE(r.options->importSave.empty());
    r = Parse({"--import-save", "in.json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->importSave, "in.json");
}

struct BadCase
{
    std::vector<const char*> args;
    const char* message;
};

TEST(CommandLineTest, RefusesWhatItCannotUnderstand)
{
    // Some values have the right shape and still must fail: 30 February is no calendar date, and
    // the seed, about 1e23, exceeds the 64-bit limit of about 1.8e19.
    const BadCase cases[] = {
        {{"--what"}, "unknown option '--what'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds takes a number"},
        {{"--seconds", "1x"}, "--seconds takes a number"},
        {{"--seconds", "1e18"}, "--seconds takes at most 1e9 seconds"}, // more frames than a run can count
        {{"--frames", "-3"}, "--frames takes a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed takes a whole number"},
        {{"--now", "2026-02-30T00:00:00"}, "--now takes YYYY-MM-DDTHH:MM:SS"},
        {{"--data-dir", ""}, "--data-dir takes a folder"},
        {{"--seconds", "1", "--frames", "2"}, "cannot be combined"},
        {{"--export-save", "a", "--import-save", "b"}, "cannot be combined"},
        {{"--import-save", "b", "--headless", "--seconds", "1"}, "--import-save runs no game"},
        {{"--export-save", ""}, "--export-save takes a file"},
    };
    for (const auto& c : cases)
    {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.message;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

} // namespace
