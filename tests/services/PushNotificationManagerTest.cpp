/*
 * Checks what the notification manager leaves pending on the desktop service, with a clock the
 * tests move by hand. A start clears the badge and schedules three reminders and an earnings
 * notice whose delay follows the VIP tier in the save. The tests read the pending list as seconds
 * from a chosen moment, so a delay counted from the wrong start shows up as a wrong number.
 */
#include "services/PushNotificationManager.h"

#include "ServicesFixture.h"
#include "core/PlayerSaveData.h"
#include "platform/kits/DesktopNotificationService.h"

namespace
{

using game::PushNotificationManager;

class PushNotificationManagerTest : public testsupport::ServicesFixture
{
protected:
    eng::DesktopNotificationService& Service()
    {
        // Needs a built scene with the desktop kit, because the result of the cast is dereferenced
        // at once.
        return *dynamic_cast<eng::DesktopNotificationService*>(game->kits->notifications.get());
    }
    // (identifier, seconds from `from`, title) of everything pending.
    std::vector<std::tuple<int, double, std::string>> Pending(eng::DateTime from)
    {
        std::vector<std::tuple<int, double, std::string>> list;
        for (const auto& n : Service().Pending())
        {
            list.emplace_back(n.id, n.due - from, n.title);
        }
        return list;
    }
};

TEST_F(PushNotificationManagerTest, EachStartClearsTheBadgeAndReschedulesTheRemindersFromThatStart)
{
    Build();
    // Set after Build but before the first frame, in which the managers start, so the start has a
    // badge to clear.
    Service().SetBadgeNumber(4);
    Frames(3);
    const PushNotificationManager& manager = PushNotificationManager::Get();
    const double first = manager.firstNotiRefreshTime;
    const double second = manager.secondNotiRefreshTime;
    const double third = manager.thirdNotiRefreshTime;
    EXPECT_EQ(Service().BadgeNumber(), 0);
    EXPECT_EQ(manager.pushProviderName, "desktop");
    // A new player's earnings fill after the cap of a player without a VIP tier.
    const eng::DateTime firstStart = clock->Now();
    using Entry = std::tuple<int, double, std::string>;
    EXPECT_EQ(Pending(firstStart), (std::vector<Entry>{{1, first, "The Zandrel needs you."},
                                                       {2, second, "Unlock new guns"},
                                                       {3, third, "Need more firepower!"},
                                                       {5, 4 * 3600.0, "Earnings are full."}}));

    // The player comes back an hour later with VIP tier 2: the same identifiers, counted from the
    // new start, and the earnings notice at that tier's cap.
    game::PlayerSaveData record;
    // Tier 2 moves the earnings notice from 4 hours to 16.
    record.playerVIPLevel = 2;
    ASSERT_TRUE(eng::AtomicWriteFile(dataDir + "/PlayerSave", game::SerializePlayerSaveData(record)));
    clock->Advance(3600.0);
    Build();
    Frames(3);
    const eng::DateTime secondStart = clock->Now();
    // Delays still counted from the first start would come out 3600 s short here.
    EXPECT_EQ(Pending(secondStart), (std::vector<Entry>{{1, first, "The Zandrel needs you."},
                                                        {2, second, "Unlock new guns"},
                                                        {3, third, "Need more firepower!"},
                                                        {5, 16 * 3600.0, "Earnings are full."}}));
}

TEST_F(PushNotificationManagerTest, AwayNotificationIsDeliveredWhenItsTimeComes)
{
    Build();
    Frames(1);
    PushNotificationManager::Get().ScheduleAwayTime(2.0f);
    clock->Advance(2.0);
    Frames(1);
    std::vector<int> left;
    for (const auto& n : Service().Pending())
    {
        left.push_back(n.id);
    }
    // Identifier 5 is gone altogether: the away time took the place of the four-hour notice
    // scheduled at the start, which would otherwise still be pending after two seconds.
    EXPECT_EQ(left, (std::vector<int>{1, 2, 3}));
}

} // namespace
