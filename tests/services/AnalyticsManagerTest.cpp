#include "ServicesFixture.h"

#include "platform/kits/DesktopAnalytics.h"
#include "services/AnalyticsManager.h"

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
        std::istringstream in(eng::ReadFile(dataDir + "/" + file).value_or(""));
        for (std::string line; std::getline(in, line);)
        {
            auto j = eng::Json::parse(line);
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
    AnalyticsManager::instance->LogEvent(LOGEVENTTYPE::GALLERY_DISCOUNT);
    EXPECT_FALSE(AnalyticsManager::instance->inited);
    Frames(1); // the check completes on the service's thread
    EXPECT_TRUE(AnalyticsManager::instance->inited);
    AnalyticsManager::instance->LogEvent(LOGEVENTTYPE::GALLERY_FREE_SOLDIER);

    auto app = Lines(eng::DesktopAppAnalytics::FILE_NAME);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0]["name"], "GALLERY_FREE_SOLDIER");
    EXPECT_EQ(Lines(eng::DesktopCustomEvents::FILE_NAME).size(), 1u);
}

struct EventCase
{
    const char* name;
    LOGEVENTTYPE type;
    const char* key;
    const char* value;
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
    AnalyticsManager::instance->LogEvent(c.type, c.key, c.value, c.soldierLevel);
    auto app = Lines(eng::DesktopAppAnalytics::FILE_NAME);
    auto custom = Lines(eng::DesktopCustomEvents::FILE_NAME);
    ASSERT_EQ(app.size(), 1u);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(app[0].dump(), c.appLine);
    EXPECT_EQ(custom[0].dump(), c.customLine);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AnalyticsEventTest,
    ::testing::Values(
        EventCase{"SoldierLevel", LOGEVENTTYPE::NEW_SOLDIER_UNLOCKED, "New Soldier Level: ", "7", true,
                  R"({"name":"NEW_SOLDIER_UNLOCKED7","parameterName":"","parameterValue":""})",
                  R"({"name":"NEW_SOLDIER_UNLOCKED LEVEL 7","data":{"key":"","value":""}})"},
        EventCase{"KeyAndValue", LOGEVENTTYPE::TOURNAMENT, "play", "level 4", false,
                  R"({"name":"TOURNAMENT","parameterName":"play","parameterValue":"level 4"})",
                  R"({"name":"TOURNAMENT","data":{"key":"play","value":"level 4"}})"},
        EventCase{"NoKey", LOGEVENTTYPE::AWAY_MONEY_DOUBLE, "", "", false,
                  R"({"name":"AWAY_MONEY_DOUBLE","parameterName":"","parameterValue":""})",
                  R"({"name":"AWAY_MONEY_DOUBLE","data":{"key":"","value":""}})"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(AnalyticsNamesTest, EveryEventTypeIsSentUnderItsOwnName)
{
    const std::vector<std::pair<LOGEVENTTYPE, std::string>> names = {
        {LOGEVENTTYPE::TOURNAMENT, "TOURNAMENT"},
        {LOGEVENTTYPE::NEW_SOLDIER_UNLOCKED, "NEW_SOLDIER_UNLOCKED"},
        {LOGEVENTTYPE::ADBOOST_FIRERATE_SUCESS, "ADBOOST_FIRERATE_SUCESS"},
        {LOGEVENTTYPE::ADBOOST_FIRERATE_TAPPED, "ADBOOST_FIRERATE_TAPPED"},
        {LOGEVENTTYPE::SPECIALTARGET_REWARD_DOUBLE, "SPECIALTARGET_REWARD_DOUBLE"},
        {LOGEVENTTYPE::LEVELUP_REWARD_DOUBLE, "LEVELUP_REWARD_DOUBLE"},
        {LOGEVENTTYPE::TOURNAMENT_REWARD_DOUBLE, "TOURNAMENT_REWARD_DOUBLE"},
        {LOGEVENTTYPE::GALLERY_DISCOUNT, "GALLERY_DISCOUNT"},
        {LOGEVENTTYPE::GALLERY_FREE_SOLDIER, "GALLERY_FREE_SOLDIER"},
        {LOGEVENTTYPE::AWAY_MONEY_DOUBLE, "AWAY_MONEY_DOUBLE"},
    };
    for (const auto& [type, name] : names)
    {
        EXPECT_EQ(game::LogEventTypeName(type), name);
    }
}

} // namespace
