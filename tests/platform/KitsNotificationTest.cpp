/*
 * Schedules notifications against a hand-moved clock and checks what is saved, what is delivered
 * and what is logged. A service reads its schedule from a folder when built and hands over due
 * entries when Update is called. Delivery goes through a callback that records the argument list,
 * so no program is started. A restart is played by building another service on the same folder.
 */
#include "platform/Storage.h"
#include "platform/kits/DesktopNotificationService.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Argv = std::vector<std::string>;

struct KitsNotificationTest : ::testing::Test
{
    std::string dir;
    std::shared_ptr<eng::ManualClock> clock =
        std::make_shared<eng::ManualClock>(eng::DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    std::vector<Argv> delivered;
    std::vector<std::string> log;

    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "notificationsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Services made here share the folder, clock, log and delivery list, so a later one sees what
    // an earlier one saved.
    std::unique_ptr<eng::DesktopNotificationService> Make(bool withDesktopService = true)
    {
        eng::DesktopNotificationService::Deliverer deliver;
        // Without a desktop service the callback stays an empty std::function, and the service has
        // to cope with that.
        if (withDesktopService)
        {
            deliver = [this](const Argv& argv)
            {
                delivered.push_back(argv);
                // Tells the service that the delivery worked.
                return true;
            };
        }
        return std::make_unique<eng::DesktopNotificationService>(
            dir, clock, [this](const std::string& line) { log.push_back(line); }, deliver);
    }
};

TEST_F(KitsNotificationTest, SchedulingAnIdentifierAgainReplacesItAndTheScheduleSurvivesARestart)
{
    {
        // The inner scope destroys this service before the next one is built, so what the second
        // knows comes from the folder.
        auto service = Make();
        service->ScheduleAfter(5, "Earnings are full.", "Collect your money!", 4 * 3600.0);
        service->ScheduleAfter(1, "The Zandrel needs you.", "Let's earn some cash!", 600.0);
        clock->Advance(60.0);
        // Scheduled at 12:01:00 for 16 hours later, so it is due at 04:01:00 the next day. The
        // entry it replaces was due at 16:00:00.
        service->ScheduleAfter(5, "Earnings are full.", "Collect your money!", 16 * 3600.0);
        service->SetBadgeNumber(3);
    }
    auto restarted = Make();
    auto pending = restarted->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 1);
    EXPECT_EQ(pending[1].id, 5);
    EXPECT_EQ(pending[1].title, "Earnings are full.");
    EXPECT_EQ(pending[1].due, eng::DateTime::FromCivil(2026, 3, 1, 12, 1, 0).AddSeconds(16 * 3600.0));
    EXPECT_EQ(restarted->BadgeNumber(), 3);
}

TEST_F(KitsNotificationTest, DueNotificationGoesToTheDesktopOnceAndLeavesTheSchedule)
{
    auto service = Make();
    service->ScheduleAfter(2, "Unlock new guns", "Come check em out.", 30.0);
    // One second before the due time nothing goes out. At exactly 30 s the notification counts as
    // due, so the limit is inclusive.
    clock->Advance(29.0);
    service->Update();
    EXPECT_TRUE(delivered.empty());
    clock->Advance(1.0);
    service->Update();
    // A second update at the same moment must not deliver again.
    service->Update();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0],
              (Argv{"notify-send", "--app-name=rangemerge", "--", "Unlock new guns", "Come check em out."}));
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_TRUE(Make()->Pending().empty()); // the delivery was saved too
}

TEST_F(KitsNotificationTest, WithoutADesktopServiceADueNotificationIsOneLogLine)
{
    auto service = Make(false);
    // With no delay it is due at once, so the clock need not move before Update.
    service->ScheduleAfter(3, "Need more firepower!", "Let's lock n' load!", 0.0);
    service->Update();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Need more firepower! Let's lock n' load!"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("no desktop notification service"), std::string::npos) << log[0];
}

TEST_F(KitsNotificationTest, DamagedScheduleIsSetAsideReportedAndReplaced)
{
    std::string path = dir + "/notifications.json";
    // This is valid JSON, but the id is text where a number is needed. Damage therefore covers a
    // wrong shape as well as broken syntax.
    ASSERT_TRUE(eng::AtomicWriteFile(path, "{\"scheduled\": [{\"id\": \"one\"}]}"));
    auto service = Make();
    EXPECT_TRUE(service->Pending().empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("damaged"), std::string::npos);
    // The old content is kept byte for byte beside the schedule, so a player's data is not lost.
    EXPECT_EQ(eng::ReadFile(path + ".damaged").value_or(""), "{\"scheduled\": [{\"id\": \"one\"}]}");
    // Scheduling still works after the damage, and a fresh service finds the one entry in the
    // rewritten file.
    service->ScheduleAfter(1, "t", "m", 10.0);
    EXPECT_EQ(Make()->Pending().size(), 1u);
}

// A schedule nested deep enough to overflow a recursive parser is damaged like any other.
TEST_F(KitsNotificationTest, DeeplyNestedScheduleIsSetAsideNotACrash)
{
    std::string path = dir + "/notifications.json";
    // The brackets balance and the text is well formed, so its depth of 100000 arrays is what
    // makes it unusable.
    const std::string deep = "{\"scheduled\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"x\": 1}";
    ASSERT_TRUE(eng::AtomicWriteFile(path, deep));
    auto service = Make();
    EXPECT_TRUE(service->Pending().empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("damaged"), std::string::npos);
    EXPECT_EQ(eng::ReadFile(path + ".damaged").value_or(""), deep);
}

// The texts are the game's own, but nothing in them may turn into options or a second command.
TEST(KitsNotificationArgvTest, TextsStaySingleArgumentsAfterTheEndOfOptions)
{
    // Both texts must come through unchanged as entries 3 and 4. The first would read as an option
    // if it stood before the "--" entry, and the second holds characters that a shell would act
    // on.
    Argv argv = eng::DesktopNotificationService::NotifySendArgv("--icon=/etc/passwd", "$(rm -rf ~); echo `id` | sh");
    ASSERT_EQ(argv.size(), 5u);
    EXPECT_EQ(argv[0], "notify-send");
    EXPECT_EQ(argv[2], "--");
    EXPECT_EQ(argv[3], "--icon=/etc/passwd");
    EXPECT_EQ(argv[4], "$(rm -rf ~); echo `id` | sh");
}

TEST(KitsNotificationArgvTest, ProgramIsLookedUpOnlyInAbsolutePathFolders)
{
    // Needs a machine with sh in one of the folders of its PATH.
    EXPECT_TRUE(eng::DesktopNotificationService::OnPath("sh"));
    EXPECT_FALSE(eng::DesktopNotificationService::OnPath("/bin/sh")); // a path is not a program name
    EXPECT_FALSE(eng::DesktopNotificationService::OnPath("no-such-program-rangemerge"));
}

} // namespace
