#pragma once
// The app store's in-app review service: a ticket is requested, then the review flow is launched
// with it. Both steps complete through callbacks.

#include "platform/kits/KitLog.h"

#include <functional>
#include <optional>
#include <string>

namespace eng
{

enum class ReviewErrorCode
{
    NoError,
    StoreNotFound,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    InvalidTicket,
};

const char* ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewTicket
{
    std::string token;
};

class ReviewService
{
public:
    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewTicket>)> onDone) = 0;
    virtual void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> onDone) = 0;
};

// A desktop has no store to rate the game in: both steps complete at once, without error, and the
// launch says so on the log.
class DesktopReviewService final : public ReviewService
{
public:
    explicit DesktopReviewService(KitLog kitLog = {}) : log(std::move(kitLog)) {}
    void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewTicket>)> onDone) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> onDone) override;

private:
    KitLog log;
};

} // namespace eng
