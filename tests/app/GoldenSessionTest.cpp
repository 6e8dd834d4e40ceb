// The golden session: ten minutes of scripted play (the new player's tutorial resumed after the
// opening's purchases, purchases, merges, soldiers sent up, spots tapped, pop-ups answered, and a
// restart five minutes in, one minute later on the clock) with a fixed seed and clock. Its final save must be the
// checked-in one, byte for byte, at every optimisation level: CI runs it in this build and through an -O0 build of the
// game (RANGEMERGE_GOLDEN_BINARY names that binary; the session then runs through its command line).
//
// A change that alters the game on purpose alters the save: refresh the checked-in save and hash
// with RANGEMERGE_GOLDEN_UPDATE=1 (see the message on a mismatch).

#include "PlayFixture.h"
#include "platform/Json.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

const std::string GOLDEN_DIR = std::string(RANGEMERGE_TESTS_DIR) + "/app/golden/";

struct Session
{
    const char* script;
    std::uint64_t seed;
    const char* now;
};
// A scripted opening (the tutorial's two purchases), then two sessions of greedy play
// recorded by tests/app/golden/record.sh; each starts a minute after the one before ended.
constexpr Session SESSIONS[] = {
    {"opening.jsonl", 10, "2026-03-02T08:59:00"},
    {"session1.jsonl", 11, "2026-03-02T09:00:00"},
    {"session2.jsonl", 12, "2026-03-02T09:06:00"},
};
constexpr double AFTER_SCRIPT_SECONDS = 1.0;

// FNV-1a, 64 bits: enough to tell two saves apart, and the same on every machine.
std::string Hash(const std::string& bytes)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes)
    {
        h = (h ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

std::string Trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    {
        s.pop_back();
    }
    return s;
}

// The first key whose value differs between two saves (or is missing from one of them).
std::string FirstDifferingKey(const std::string& expected, const std::string& actual)
{
    const auto a = nlohmann::ordered_json::parse(expected, nullptr, false);
    const auto b = nlohmann::ordered_json::parse(actual, nullptr, false);
    if (!a.is_object() || !b.is_object())
    {
        return "(a save is not a JSON object)";
    }
    for (const auto& [key, value] : b.items())
    {
        if (!a.contains(key) || a[key] != value)
        {
            return key + ": expected " + (a.contains(key) ? a[key].dump() : "(missing)") + ", got " + value.dump();
        }
    }
    for (const auto& [key, value] : a.items())
    {
        if (!b.contains(key))
        {
            return key + ": missing from the new save";
        }
    }
    return "(same keys and values, different bytes)";
}

std::string PlaySessions(const std::string& dataDir)
{
    const char* binary = std::getenv("RANGEMERGE_GOLDEN_BINARY");
    for (const Session& s : SESSIONS)
    {
        const std::string script = GOLDEN_DIR + s.script;
        if (binary != nullptr && *binary != '\0')
        {
            const std::string command = std::string("'") + binary + "' --headless --script '" + script +
                                        "' --seconds 1 --seed " + std::to_string(s.seed) + " --now " + s.now +
                                        " --data-dir '" + dataDir + "' > '" + dataDir + "/run.log' 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
            continue;
        }
        app::CommandLine cl;
        cl.headless = true;
        cl.script = script;
        cl.seconds = AFTER_SCRIPT_SECONDS;
        cl.seed = s.seed;
        cl.now = eng::DateTime::ParseIso(s.now);
        cl.dataDir = dataDir;
        std::FILE* sink = std::tmpfile();
        EXPECT_EQ(app::RunHeadless(cl, sink, sink), app::EXIT_OK) << s.script;
        std::fclose(sink);
    }
    return eng::ReadFile(dataDir + "/PlayerSave").value_or("");
}

TEST(GoldenSessionTest, TenScriptedMinutesEndInTheCheckedInSave)
{
    const std::string save = PlaySessions(testing_support::FreshTestFolder("golden-session"));
    ASSERT_FALSE(save.empty()) << "the session wrote no save";
    const std::string hash = Hash(save);
    if (const char* update = std::getenv("RANGEMERGE_GOLDEN_UPDATE"); update != nullptr && *update == '1')
    {
        ASSERT_TRUE(eng::AtomicWriteFile(GOLDEN_DIR + "PlayerSave.golden", save));
        ASSERT_TRUE(eng::AtomicWriteFile(GOLDEN_DIR + "PlayerSave.hash", hash + "\n"));
        std::printf("golden save refreshed: %s\n", hash.c_str());
        return;
    }
    const std::string expectedHash = Trim(eng::ReadFile(GOLDEN_DIR + "PlayerSave.hash").value_or(""));
    const std::string expected = eng::ReadFile(GOLDEN_DIR + "PlayerSave.golden").value_or("");
    EXPECT_EQ(hash, expectedHash)
        << "the golden session's save changed\n"
        << "  new hash:           " << hash << "\n"
        << "  first differing key " << FirstDifferingKey(expected, save) << "\n"
        << "If the game changed on purpose, refresh the checked-in save and hash:\n"
        << "  RANGEMERGE_GOLDEN_UPDATE=1 ./build/rangemerge_tests --gtest_filter='GoldenSessionTest.*'\n"
        << "and commit tests/app/golden/PlayerSave.golden and PlayerSave.hash with the change.";
    // The checked-in pair must agree too, or a refresh was half committed.
    EXPECT_EQ(Hash(expected), expectedHash) << "PlayerSave.golden and PlayerSave.hash disagree";
}

} // namespace
