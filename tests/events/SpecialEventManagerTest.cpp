// The normal-event timer: its random waits, the 30 % share of special targets, and its silence
// during the tutorial and during a tournament, which restarts it with a full wait at its end.

#include "events/SpecialEventManager.h"

#include "../barracks/BarracksFixture.h"
#include "events/OnEventScript.h"
#include "tutorial/TutorialManager.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

class SpecialEventManagerTest : public testsupport::BarracksFixture
{
protected:
    static constexpr float SHORTEST = 10.0f;
    static constexpr float LONGEST = 20.0f;

    void SetUp() override
    {
        BarracksFixture::SetUp();
        tables.gameManager.specialEventTimeInterval = {SHORTEST, LONGEST};
    }
    game::SpecialEventManager& Events() { return game::SpecialEventManager::Get(); }
    // Counts the two events from now on.
    void Count()
    {
        gifts = 0;
        targets = 0;
        giftHandler = Events().giftBoxEvent.Subscribe([this] { ++gifts; });
        targetHandler = Events().shootingEvent.Subscribe([this] { ++targets; });
    }
    int Total() const { return gifts + targets; }

    int gifts = 0;
    int targets = 0;
    eng::Subscription giftHandler;
    eng::Subscription targetHandler;
};

TEST_F(SpecialEventManagerTest, ADrawOfAtMostThreeTenthsSendsASpecialTargetAndAnyHigherOneAGiftBox)
{
    Start();
    Count();
    struct Case
    {
        float draw;
        bool specialTarget;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.3f, true}, Case{std::nextafter(0.3f, 1.0f), false},
                          Case{0.7f, false}, Case{1.0f, false}})
    {
        const int before = targets;
        const int giftsBefore = gifts;
        Events().RaiseNormalEvent(c.draw);
        EXPECT_EQ(targets - before, c.specialTarget ? 1 : 0) << c.draw;
        EXPECT_EQ(gifts - giftsBefore, c.specialTarget ? 0 : 1) << c.draw;
    }
}

TEST_F(SpecialEventManagerTest, EventsComeAtRandomWaitsWithinTheDesignersBoundsAboutThreeInTenSpecialTargets)
{
    Start();
    ASSERT_TRUE(Events().NormalEventCountDownRunning());
    Count();
    game->Advance(SHORTEST - 0.5);
    EXPECT_EQ(Total(), 0) << "no wait is shorter than the shortest";
    game->Advance(LONGEST - SHORTEST + 1.0);
    EXPECT_EQ(Total(), 1);

    constexpr double PLAYED = 3000.0;
    game->Advance(PLAYED);
    EXPECT_GE(Total(), static_cast<int>(PLAYED / LONGEST));
    EXPECT_LE(Total(), static_cast<int>(PLAYED / SHORTEST) + 2);
    const double share = static_cast<double>(targets) / Total();
    EXPECT_NEAR(share, 0.3, 0.1) << targets << " special targets of " << Total();
    // The gift boxes landed in the grid's free cells.
    EXPECT_EQ(Grid().GetEmptyTile(), nullptr);
}

TEST_F(SpecialEventManagerTest, DuringTheTutorialNothingHappensUntilItsLastStepStartsTheTimer)
{
    Build(false);
    game->engine.RunFrames(1); // the managers start; the game starts on the next frame
    game::TutorialManager::Get().isNormalBoardState = false;
    game->engine.RunFrames(2);
    Count();
    EXPECT_FALSE(Events().NormalEventCountDownRunning());
    game->Advance(10.0 * LONGEST);
    EXPECT_EQ(Total(), 0);

    Events().StartNormalEventCountDown();
    game->Advance(LONGEST + 0.5);
    EXPECT_EQ(Total(), 1);
}

TEST_F(SpecialEventManagerTest, DuringATournamentNothingHappensAndAfterItTheTimerStartsAfresh)
{
    Start();
    Count();
    // Only ranks of the ladder can be played.
    Events().tournamentRankCount = 2;
    EXPECT_FALSE(Events().StartTournament(2));
    EXPECT_FALSE(Events().StartTournament(-1));
    EXPECT_FALSE(Events().isTournamentOn);

    std::vector<bool> seenAtStart;
    std::vector<bool> seenAtEnd;
    auto start =
        Events().startShootingTournamentEvent.Subscribe([&] { seenAtStart.push_back(Events().isTournamentOn); });
    auto end = Events().endShootingTournamentEvent.Subscribe([&] { seenAtEnd.push_back(Events().isTournamentOn); });
    game->Advance(SHORTEST - 1.0); // most of a wait gone
    ASSERT_TRUE(Events().StartTournament(1));
    EXPECT_TRUE(Events().isTournamentOn);
    EXPECT_FALSE(Events().canFire);
    EXPECT_FALSE(Events().StartTournament(0)) << "one round at a time";
    game->Advance(20.0 * LONGEST);
    EXPECT_EQ(Total(), 0);

    Events().EndShootingTournamentEvent();
    Events().EndShootingTournamentEvent(); // a late second call ends nothing
    EXPECT_FALSE(Events().isTournamentOn);
    EXPECT_TRUE(Events().canFire);
    // Subscribers see the flag before it changes, both ways.
    EXPECT_EQ(seenAtStart, std::vector<bool>{false});
    EXPECT_EQ(seenAtEnd, std::vector<bool>{true});
    game->Advance(SHORTEST - 0.5);
    EXPECT_EQ(Total(), 0) << "a full wait after the round";
    game->Advance(LONGEST - SHORTEST + 1.0);
    EXPECT_EQ(Total(), 1);
}

} // namespace

namespace
{

// Scenery of the first range sinks for a round and for the second range, and comes back.
TEST_F(SpecialEventManagerTest, SceneryOfTheRangeInUseSinksForARoundAndRisesAfterIt)
{
    Start();
    eng::Node& prop = game->engine.Root().CreateChild("Prop");
    prop.localPosition = {1.0f, 2.0f, 3.0f};
    prop.AddComponent<game::OnEventScript>().enviromentNumber = 0;
    game->engine.RunFrames(1);
    Events().tournamentRankCount = 1;

    ASSERT_TRUE(Events().StartTournament(0));
    game->Advance(0.4);
    EXPECT_FLOAT_EQ(prop.localPosition.y, 2.0f) << "it waits half a second";
    game->Advance(0.7);
    EXPECT_FLOAT_EQ(prop.localPosition.y, game::OnEventScript::LOWERED_Y);
    Events().EndShootingTournamentEvent();
    game->Advance(1.0); // 2.5 units at 6 per second
    EXPECT_FLOAT_EQ(prop.localPosition.y, 2.0f);

    // Environment 1 is the first range too; environment 2 is not.
    Manager().RaiseChangeEnviromentEvent(1);
    game->Advance(1.2);
    EXPECT_FLOAT_EQ(prop.localPosition.y, 2.0f);
    Manager().RaiseChangeEnviromentEvent(2);
    game->Advance(1.2);
    EXPECT_FLOAT_EQ(prop.localPosition.y, game::OnEventScript::LOWERED_Y);
    Manager().RaiseChangeEnviromentEvent(0);
    game->Advance(1.0);
    EXPECT_FLOAT_EQ(prop.localPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(prop.localPosition.x, 1.0f);
}

} // namespace
