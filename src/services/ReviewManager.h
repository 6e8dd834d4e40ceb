#pragma once
// Asks the app store's review service for its rating prompt at a few moments of progress. Runs
// as a timed routine from the notification panel's queue, and always releases that queue entry
// at its end, so the pop-ups behind it still show when the store fails.

#include "core/Manager.h"
#include "platform/Routine.h"
#include "platform/kits/ReviewService.h"

#include <optional>

namespace game
{

class ReviewManager : public Manager<ReviewManager>
{
public:
    eng::ReviewService* reviewManager = nullptr; // the review service client, set when the manager starts
    std::optional<eng::ReviewTicket> reviewInfo; // the ticket of the current request

    void AskForReview();

protected:
    void Start() override;

private:
    eng::Routine RequestReview();
};

} // namespace game
