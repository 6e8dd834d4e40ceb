/*
 * Runs the store's rating prompt in two steps, first asking for a ticket and then launching the
 * prompt with it. AskForReview starts the coroutine; each step's callback fills a shared
 * StepResult, and the coroutine waits until its `done` is set. Whether a step fails or succeeds,
 * the coroutine ends by marking the notification entry as handled.
 */
#include "services/ReviewManager.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/kits/Kits.h"
#include "services/ServiceLinks.h"

#include <atomic>
#include <memory>

namespace game
{

namespace
{
// What a step's callback reports; shared with the callback, which may outlive a stopped routine.
struct StepResult
{
    // Set last by the callbacks, so whoever reads true also sees the finished `error` and
    // `ticket`.
    std::atomic<bool> done{false};
    eng::ReviewErrorCode error = eng::ReviewErrorCode::NoError;
    std::optional<eng::ReviewTicket> ticket;
};
} // namespace

void ReviewManager::Start()
{
    if (eng::Kits* kits = GameManager::Get().context.kits; OwnsInstance() && kits != nullptr)
    {
        reviewManager = kits->review.get();
    }
}

void ReviewManager::AskForReview()
{
    StartRoutine(RequestReview());
}

eng::Routine ReviewManager::RequestReview()
{
    // Also the case when Start found no kits or has not run yet.
    if (reviewManager == nullptr)
    {
        ServiceLinks::MarkNotificationEntryHandled();
        co_return;
    }
    auto request = std::make_shared<StepResult>();
    reviewManager->RequestReviewFlow(
        [request](eng::ReviewErrorCode error, std::optional<eng::ReviewTicket> ticket)
        {
            request->error = error;
            request->ticket = std::move(ticket);
            request->done = true;
        });
    // A callback that already ran inside the call above needs no wait, so the routine goes
    // straight on.
    if (!request->done)
    {
        // A named awaiter: g++ 12 destroys a temporary one twice, and the lambda owns a reference.
        eng::Wait answered = eng::WaitUntilStored([request] { return request->done.load(); });
        co_await answered;
    }
    // A missing ticket counts as a failure even with NoError, because the launch below
    // dereferences it.
    if (request->error != eng::ReviewErrorCode::NoError || !request->ticket)
    {
        Log(std::string("request ") + eng::ReviewErrorCodeName(request->error));
        ServiceLinks::MarkNotificationEntryHandled();
        co_return;
    }

    reviewInfo = request->ticket;
    auto launch = std::make_shared<StepResult>();
    reviewManager->LaunchReviewFlow(*reviewInfo,
                                    [launch](eng::ReviewErrorCode error)
                                    {
                                        launch->error = error;
                                        launch->done = true;
                                    });
    if (!launch->done)
    {
        eng::Wait finished = eng::WaitUntilStored([launch] { return launch->done.load(); });
        co_await finished;
    }
    reviewInfo.reset();
    if (launch->error != eng::ReviewErrorCode::NoError)
    {
        Log(std::string("launch ") + eng::ReviewErrorCodeName(launch->error));
    }
    ServiceLinks::MarkNotificationEntryHandled();
}

} // namespace game
