/*
 * Follows a review request from AskForReview through the store's two answers, one to the request
 * and one to the launch, until the pop-up queue is released. The scene's own desktop service
 * completes at once, while SlowStore holds each answer back until the test lets it out, so the
 * states in between can be checked. The entriesHandled counter of ServiceLinks::standIn tells
 * whether the queue was released, and it must end at one on success and failure alike.
 */
#include "services/ReviewManager.h"

#include "ServicesFixture.h"
#include "platform/kits/Kits.h"

namespace
{

using game::ReviewManager;
using game::ServiceLinks;

// A store that answers one frame later, failing where told to.
class SlowStore final : public eng::ReviewService
{
public:
    eng::ReviewErrorCode requestError = eng::ReviewErrorCode::NoError;
    eng::ReviewErrorCode launchError = eng::ReviewErrorCode::NoError;
    // The one answer held back, for the request or the launch; a further call overwrites it.
    std::function<void()> pending;

    void RequestReviewFlow(std::function<void(eng::ReviewErrorCode, std::optional<eng::ReviewTicket>)> done) override
    {
        // The error is read when the answer is given, not when the request is made, and a ticket
        // comes only with NoError.
        pending = [this, done]
        {
            done(requestError, requestError == eng::ReviewErrorCode::NoError
                                   ? std::optional<eng::ReviewTicket>(eng::ReviewTicket{"t"})
                                   : std::nullopt);
        };
    }
    void LaunchReviewFlow(const eng::ReviewTicket&, std::function<void(eng::ReviewErrorCode)> done) override
    {
        pending = [this, done] { done(launchError); };
    }
    void Answer()
    {
        // Taken out before it runs, because an answer to the request can lead to LaunchReviewFlow,
        // which fills pending again. Clearing it after the call would lose that second answer.
        auto answer = std::move(pending);
        pending = nullptr;
        if (answer)
        {
            answer();
        }
    }
};

class ReviewManagerTest : public testsupport::ServicesFixture
{
};

TEST_F(ReviewManagerTest, DesktopReviewCompletesAtOnceAndReleasesThePopUpQueue)
{
    Build();
    Frames(1);
    ReviewManager::Get().AskForReview();
    EXPECT_EQ(ServiceLinks::standIn.entriesHandled, 1);
    EXPECT_FALSE(ReviewManager::Get().reviewInfo);
    EXPECT_TRUE(log.Contains("no app store"));
}

// The launch error matters only when the request succeeds, since a failed request ends the flow
// before any launch.
struct StoreCase
{
    const char* name;
    eng::ReviewErrorCode requestError;
    eng::ReviewErrorCode launchError;
    const char* logged; // empty: nothing
};

class ReviewStoreTest : public ReviewManagerTest, public ::testing::WithParamInterface<StoreCase>
{
};

// The queue behind the review entry moves on whatever the store answers.
TEST_P(ReviewStoreTest, StoreAnswerIsAwaitedAndTheQueueIsReleasedEvenOnFailure)
{
    const StoreCase& c = GetParam();
    Build();
    Frames(1);
    SlowStore store;
    store.requestError = c.requestError;
    store.launchError = c.launchError;
    ReviewManager::Get().reviewManager = &store;
    ReviewManager::Get().AskForReview();
    Frames(2);
    EXPECT_EQ(ServiceLinks::standIn.entriesHandled, 0);
    store.Answer();
    Frames(2);
    // With a ticket in hand the queue must still wait for the launch, so a second answer is due. A
    // failed request has already released it.
    if (c.requestError == eng::ReviewErrorCode::NoError)
    {
        EXPECT_TRUE(ReviewManager::Get().reviewInfo);
        EXPECT_EQ(ServiceLinks::standIn.entriesHandled, 0);
        store.Answer();
        Frames(2);
    }
    EXPECT_FALSE(ReviewManager::Get().reviewInfo);
    EXPECT_EQ(ServiceLinks::standIn.entriesHandled, 1);
    if (*c.logged != '\0')
    {
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReviewStoreTest,
    ::testing::Values(StoreCase{"Success", eng::ReviewErrorCode::NoError, eng::ReviewErrorCode::NoError, ""},
                      StoreCase{"RequestFails", eng::ReviewErrorCode::StoreNotFound, eng::ReviewErrorCode::NoError,
                                "request StoreNotFound"},
                      StoreCase{"LaunchFails", eng::ReviewErrorCode::NoError, eng::ReviewErrorCode::ErrorLaunchingFlow,
                                "launch ErrorLaunchingFlow"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ReviewManagerTest, SocialKitIsToldOfTheActivationAtStart)
{
    Build();
    Frames(1);
    EXPECT_TRUE(log.Contains("Social kit: app activated"));
}

} // namespace
