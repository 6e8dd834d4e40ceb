/*
 * Drives the analytics manager inside a built scene and reads back what it sent. The two desktop
 * services write each event as one JSON line to a file of their own in the fixture's private data
 * folder, so the tests log through the manager, parse both files with Lines and compare names and
 * data. Events count only once the dependency check has completed, two frames after Build, which
 * is why the tests on names and forms run Frames(2) before they log.
 */
#include "services/AnalyticsManager.h"

#include "ServicesFixture.h"
#include "platform/kits/DesktopAnalytics.h"

#include <set>
#include <sstream>

namespace
{

using game::AnalyticsManager;
using game::LOGEVENTTYPE;

class AnalyticsManagerTest : public testsupport::ServicesFixture
{
protected:
    std::vector<eng::Json> Lines(const char* file)
    {
        std::vector<eng::Json> lines;
        // A file that was not written reads as empty text and gives an empty list, so a test fails
        // on its size check and not here.
        std::istringstream in(eng::ReadFile(dataDir + "/" + file).value_or(""));
        for (std::string line; std::getline(in, line);)
        {
            auto j = eng::Json::parse(line);
            // The time is dropped so that the rest of the line can be compared with fixed text.
            j.erase("time");
            lines.push_back(j);
        }
        return lines;
    }
};

TEST_F(AnalyticsManagerTest, EventsBeforeTheDependencyCheckCompletesAreDropped)
{
    Build();
    Frames(1); // the manager starts and asks for the check
    // This event falls between the two frames, while inited is still false. The single line
    // counted at the end shows that it was dropped and not queued for sending once the check
    // completed.
    AnalyticsManager::Get().LogEvent(LOGEVENTTYPE::GALLERY_DISCOUNT);
    EXPECT_FALSE(AnalyticsManager::Get().inited);
    Frames(1); // the check completes on the service's thread
    EXPECT_TRUE(AnalyticsManager::Get().inited);
    AnalyticsManager::Get().LogEvent(LOGEVENTTYPE::GALLERY_FREE_SOLDIER);

    auto app = Lines(eng::DesktopAppAnalytics::FILE_NAME);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0]["name"], "GALLERY_FREE_SOLDIER");
    EXPECT_EQ(Lines(eng::DesktopCustomEvents::FILE_NAME).size(), 1u);
}

// One LogEvent call with the exact line each service should write for it. Lines are compared as
// text, so the order of the keys counts as well as their values.
struct EventCase
{
    const char* name;
    LOGEVENTTYPE type;
    const char* key;
    const char* value;
    // When set, the value becomes part of the event's name, and key and value are sent empty.
    bool soldierLevel;
    const char* appLine;
    const char* customLine;
};

class AnalyticsEventTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<EventCase>
{
};

TEST_P(AnalyticsEventTest, EachServiceGetsTheNameAndDataOfItsForm)
{
    const EventCase& c = GetParam();
    Build();
    Frames(2);
    AnalyticsManager::Get().LogEvent(c.type, c.key, c.value, c.soldierLevel);
    auto app = Lines(eng::DesktopAppAnalytics::FILE_NAME);
    auto custom = Lines(eng::DesktopCustomEvents::FILE_NAME);
    ASSERT_EQ(app.size(), 1u);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(app[0].dump(), c.appLine);
    EXPECT_EQ(custom[0].dump(), c.customLine);
}

// In the first case the value 7 ends up in the name, as NEW_SOLDIER_UNLOCKED7 for the one service
// and NEW_SOLDIER_UNLOCKED LEVEL 7 for the other, while the key text reaches neither. The other
// two cases keep the name as it is and pass key and value on.
INSTANTIATE_TEST_SUITE_P(
    Forms, AnalyticsEventTest,
    ::testing::Values(EventCase{"SoldierLevel", LOGEVENTTYPE::NEW_SOLDIER_UNLOCKED, "New Soldier Level: ", "7", true,
                                R"({"name":"NEW_SOLDIER_UNLOCKED7","parameterName":"","parameterValue":""})",
                                R"({"name":"NEW_SOLDIER_UNLOCKED LEVEL 7","data":{"key":"","value":""}})"},
                      EventCase{"KeyAndValue", LOGEVENTTYPE::TOURNAMENT, "play", "level 4", false,
                                R"({"name":"TOURNAMENT","parameterName":"play","parameterValue":"level 4"})",
                                R"({"name":"TOURNAMENT","data":{"key":"play","value":"level 4"}})"},
                      EventCase{"NoKey", LOGEVENTTYPE::AWAY_MONEY_DOUBLE, "", "", false,
                                R"({"name":"AWAY_MONEY_DOUBLE","parameterName":"","parameterValue":""})",
                                R"({"name":"AWAY_MONEY_DOUBLE","data":{"key":"","value":""}})"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The analytics dashboards tell events apart by name alone: two types sharing one, or a type the
// name switch forgot, would merge or hide a whole report.
TEST_F(AnalyticsManagerTest, EveryEventTypeReachesBothServicesUnderANameOfItsOwn)
{
    Build();
    Frames(2);
    constexpr int FIRST = static_cast<int>(LOGEVENTTYPE::TOURNAMENT);
    constexpr int LAST = static_cast<int>(LOGEVENTTYPE::AWAY_MONEY_DOUBLE);
    for (int type = FIRST; type <= LAST; ++type)
    {
        AnalyticsManager::Get().LogEvent(static_cast<LOGEVENTTYPE>(type));
    }
    auto app = Lines(eng::DesktopAppAnalytics::FILE_NAME);
    auto custom = Lines(eng::DesktopCustomEvents::FILE_NAME);
    // One line per type and no more. The loop below also relies on this, because it takes line i
    // for type FIRST + i.
    ASSERT_EQ(app.size(), static_cast<std::size_t>(LAST - FIRST + 1));
    ASSERT_EQ(custom.size(), app.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < app.size(); ++i)
    {
        const std::string name = app[i]["name"];
        EXPECT_NE(name, "UNKNOWN") << "type " << FIRST + static_cast<int>(i);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(custom[i]["name"], name);
        EXPECT_TRUE(names.insert(name).second) << name << " is sent for two types";
    }
    // Guards the range itself: a named type added after LAST would make this fail, a sign that the
    // loop above no longer covers them all.
    EXPECT_EQ(game::LogEventTypeName(static_cast<LOGEVENTTYPE>(LAST + 1)), std::string("UNKNOWN"));
}

} // namespace
