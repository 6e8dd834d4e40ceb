#pragma once
// The advertising kit as the game sees it: advertisement objects of two kinds that load, report
// whether they are loaded, and show; events for each step; a connectivity query.
//
// Threads: every event of an advertisement is raised on the kit's own worker thread. Handlers must
// not touch game state; they post their work to the engine's dispatcher. Subscribe to an
// advertisement's events before calling Load on it.

#include "platform/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

enum class AdKind
{
    Rewarded,
    Interstitial,
};

enum class AdErrorCode
{
    NoConnection = 2,
    NoFill = 3,
    NotReady = 4,
    ShowFailed = 5,
    AlreadyShowing = 6,
};

struct AdError
{
    AdErrorCode code;
    std::string message;
};

struct AdReward
{
    std::string type;
    double amount = 0.0;
};

// What a load asks for; the house kit fills every request the same way.
struct AdRequest
{
    std::vector<std::string> keywords;
};

class Ad
{
public:
    virtual ~Ad() = default;
    virtual AdKind Kind() const = 0;
    virtual const std::string& UnitId() const = 0;
    // Starts loading; ends with onAdLoaded or onAdFailedToLoad, never inside this call.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded advertisement full-screen: onAdOpening, later onUserEarnedReward (rewarded
    // only) and onAdClosed; or onAdFailedToShow. An advertisement shows once.
    virtual void Show() = 0;
    // No event is raised after this.
    virtual void Destroy() = 0;

    Event<> onAdLoaded;
    Event<AdError> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<AdError> onAdFailedToShow;
    Event<AdReward> onUserEarnedReward;
    Event<> onAdClosed;
};

class AdsKit
{
public:
    virtual ~AdsKit() = default;
    // `onComplete` runs on the kit's worker thread once the kit is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<Ad> CreateAd(AdKind kind, const std::string& unitId) = 0;
    // Whether the device reports a network connection.
    virtual bool HasConnection() const = 0;
    // One frame of real time, from the main thread; the kit's events for it are raised before it
    // returns.
    virtual void Tick(float unscaledSeconds) = 0;
};

const char* AdErrorCodeName(AdErrorCode code);

} // namespace eng
