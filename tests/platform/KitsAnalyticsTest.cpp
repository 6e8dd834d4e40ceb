/*
 * Sends events through the two desktop analytics services into a temporary folder and reads the
 * files back, one JSON object per line. A hand-moved clock is shared by test and service, so time
 * stamps can be compared as exact text. The dependency check answers later, from Tick and on
 * another thread. Write failures come back through a log callback.
 */
#include "platform/Storage.h"
#include "platform/kits/DesktopAnalytics.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// A missing file gives the same result as an empty one: no lines. A line that is not valid JSON
// makes parse throw, which fails the test.
std::vector<eng::Json> ReadLines(const std::string& path)
{
    std::vector<eng::Json> lines;
    std::istringstream in(eng::ReadFile(path).value_or(""));
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(eng::Json::parse(line));
    }
    return lines;
}

struct KitsAnalyticsTest : ::testing::Test
{
    std::string dir;
    std::shared_ptr<eng::ManualClock> clock =
        std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 7, 4, 9, 5, 3));

    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = ::testing::TempDir() + "analyticsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
};

TEST_F(KitsAnalyticsTest, BothSinksWriteOneStampedObjectPerLine)
{
    eng::DesktopAppAnalytics app(dir, clock);
    eng::DesktopCustomEvents custom(dir, clock);
    app.LogEvent("TOURNAMENT", "play", "level 3");
    // 61 seconds change both minutes and seconds: 09:05:03 becomes 09:06:04.
    clock->Advance(61.0);
    app.LogEvent("ADBOOST_FIRERATE_TAPPED", "", "");
    custom.CustomEvent("TOURNAMENT", eng::Json{{"key", "play"}, {"value", "level 3"}});

    auto appLines = ReadLines(dir + "/analytics-app.jsonl");
    ASSERT_EQ(appLines.size(), 2u);
    // Comparing the dumped text fixes the order of the keys as well as their values.
    EXPECT_EQ(
        appLines[0].dump(),
        R"({"time":"2026-07-04T09:05:03","name":"TOURNAMENT","parameterName":"play","parameterValue":"level 3"})");
    EXPECT_EQ(appLines[1]["time"], "2026-07-04T09:06:04");
    auto customLines = ReadLines(dir + "/analytics-events.jsonl");
    ASSERT_EQ(customLines.size(), 1u);
    EXPECT_EQ(customLines[0].dump(),
              R"({"time":"2026-07-04T09:06:04","name":"TOURNAMENT","data":{"key":"play","value":"level 3"}})");
}

TEST_F(KitsAnalyticsTest, DependencyCheckCompletesOnTheWorkerAtTheNextTickAndDisabledCollectionDrops)
{
    eng::DesktopAppAnalytics app(dir, clock);
    std::thread::id doneOn;
    int calls = 0;
    app.CheckAndFixDependencies(
        [&](eng::DependencyStatus status)
        {
            EXPECT_EQ(status, eng::DependencyStatus::Available);
            doneOn = std::this_thread::get_id();
            ++calls;
        });
    // The callback must not run inside the call that asked for the check; it waits for a tick.
    EXPECT_EQ(calls, 0);
    app.Tick(1.0f / 60.0f);
    // The second tick shows that the answer is given once and not repeated.
    app.Tick(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(doneOn, std::this_thread::get_id());

    app.SetAnalyticsCollectionEnabled(false);
    app.LogEvent("GALLERY_DISCOUNT", "", "");
    // This service logged nothing earlier in the test, so the dropped event leaves no line behind.
    EXPECT_TRUE(ReadLines(app.Path()).empty());
}

TEST_F(KitsAnalyticsTest, UnwritableFileIsReportedOnceAndNoDataDirectoryWritesNothing)
{
    std::vector<std::string> log;
    // The parent folder does not exist, so the file cannot be opened for either event, yet one
    // report is expected for both.
    eng::DesktopCustomEvents custom(dir + "/missing-folder", clock, [&](const std::string& l) { log.push_back(l); });
    custom.CustomEvent("A", eng::Json::object());
    custom.CustomEvent("B", eng::Json::object());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("missing-folder/analytics-events.jsonl"), std::string::npos) << log[0];

    eng::DesktopCustomEvents nowhere("", clock, [&](const std::string& l) { log.push_back(l); });
    nowhere.CustomEvent("C", eng::Json::object());
    // The one entry is still the first service's report; the second adds none.
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
