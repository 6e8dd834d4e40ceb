/*
 * Completes both review steps synchronously: the callback runs inside the request or launch call,
 * before it returns. The request hands out a ticket with a non-empty token, which is what the
 * launch checks for.
 */
#include "platform/kits/ReviewService.h"

namespace eng
{

const char* ReviewErrorCodeName(ReviewErrorCode code)
{
    switch (code)
    {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::StoreNotFound:
        return "StoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    case ReviewErrorCode::InvalidTicket:
        return "InvalidTicket";
    }
    // Reached only by a value outside the enumeration; leaving out a default case lets compilers
    // warn about an unhandled code.
    return "Unknown";
}

void DesktopReviewService::RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewTicket>)> onDone)
{
    if (onDone)
    {
        onDone(ReviewErrorCode::NoError, ReviewTicket{"desktop"});
    }
}

void DesktopReviewService::LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> onDone)
{
    // A default-constructed ticket ends here, with InvalidTicket and no log line.
    if (ticket.token.empty())
    {
        if (onDone)
        {
            onDone(ReviewErrorCode::InvalidTicket);
        }
        return;
    }
    WriteKitLog(log, "Store review: no app store on this desktop, nothing to rate");
    if (onDone)
    {
        onDone(ReviewErrorCode::NoError);
    }
}

} // namespace eng
