/*
 * Plays house advertisements against simulated time. Load marks an advertisement as loading, ticks
 * carry it to loaded or failed, Show opens the one shared overlay, and further ticks run its
 * countdown until PressClose or auto-close ends it and raises the closing events. State lives in a
 * Core held by the kit and its advertisements alike, and calls change it as jobs through RunJob.
 * The busy flag and the overlay snapshot are kept apart so that the main thread can read them
 * without a job.
 */
#include "platform/kits/DesktopAdsKit.h"

#include "platform/kits/KitWorker.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace eng
{

namespace
{
class DesktopAd;
}

// Everything below is touched only by jobs on `worker`, one at a time.
struct DesktopAdsKit::Core
{
    Core(AdsKitConfig c, KitLog l)
        : worker("ads-kit", c.threaded ? KitWorker::Mode::Thread : KitWorker::Mode::Inline), config(std::move(c)),
          log(std::move(l))
    {
    }
    KitWorker worker;
    AdsKitConfig config;
    KitLog log;
    // Weak, because each advertisement holds the Core strongly; a strong pointer back would form a
    // cycle that frees neither.
    std::vector<std::weak_ptr<DesktopAd>> ads;
    std::vector<std::function<void()>> initCallbacks;
    HouseAdOverlay overlay;
    std::weak_ptr<DesktopAd> showing;
    // Whether a tick can change anything; an idle kit is not woken every frame.
    std::atomic<bool> busy{false};
    // The overlay as it stood after the last job, for views on the main thread.
    mutable std::mutex snapshotMutex;
    HouseAdOverlay::State snapshot;

    // Runs `job` on the worker, then notes whether the kit still has work for its ticks.
    template <typename Job> void RunJob(Job&& job)
    {
        // The job and its callers' locals are captured by reference, so this relies on Run
        // finishing before it returns. The mutex is taken only after job() ends, so a handler that
        // calls back into RunJob has released it by then.
        worker.Run(
            [this, &job]
            {
                job();
                busy = ComputeBusy();
                std::lock_guard lock(snapshotMutex);
                snapshot = overlay.Current();
            });
    }
    bool ComputeBusy() const;
    void Step(float seconds);
    bool Close();
};

namespace
{

// Load leads to Loading from every state but Showing and Destroyed, so a Shown advertisement can
// load again. A failed load returns to Idle, a forced show failure goes straight to Shown, and
// nothing leaves Destroyed.
enum class AdState
{
    Idle,
    Loading,
    Loaded,
    Showing,
    Shown,
    Destroyed,
};

class DesktopAd final : public Ad, public std::enable_shared_from_this<DesktopAd>
{
public:
    DesktopAd(std::shared_ptr<DesktopAdsKit::Core> kitCore, AdKind adKind, std::string adUnitId)
        : core(std::move(kitCore)), kind(adKind), unitId(std::move(adUnitId))
    {
    }

    AdKind Kind() const override { return kind; }
    const std::string& UnitId() const override { return unitId; }

    void Load(const AdRequest& /*request*/) override
    {
        core->RunJob([this] { BeginLoad(); });
    }

    bool IsLoaded() const override
    {
        bool loaded = false;
        core->RunJob([this, &loaded] { loaded = state == AdState::Loaded; });
        return loaded;
    }

    void Show() override
    {
        core->RunJob([this] { BeginShow(); });
    }

    void Destroy() override
    {
        core->RunJob([this] { End(); });
    }

    ~DesktopAd() override
    {
        // The last owner may be a job on the worker (a callback); then we are already there.
        core->RunJob([this] { End(); });
    }

    // Worker only: one frame of simulated time.
    void Step(float seconds)
    {
        // Reports a Load made while showing, on the next tick and not inside that call. The value
        // is cleared before the event, so a handler that calls Load again can set a new one.
        if (pendingLoadFailure)
        {
            AdError error = *pendingLoadFailure;
            pendingLoadFailure.reset();
            onAdFailedToLoad.Raise(error);
            return;
        }
        if (state != AdState::Loading)
        {
            return;
        }
        // Checked on each step, so losing the connection halfway fails the load on the next tick;
        // failLoads instead waits out the full load time.
        if (core->config.offline)
        {
            FailLoad({AdErrorCode::NoConnection, "no network connection"});
            return;
        }
        loadElapsed += seconds;
        // The small margin absorbs float rounding: steps that sum to 1.4999999 count as having
        // reached 1.5 and do not wait another tick.
        if (loadElapsed + 1e-6f < core->config.loadSeconds)
        {
            return;
        }
        if (core->config.failLoads)
        {
            FailLoad({AdErrorCode::NoFill, "no advertisement to fill the request"});
            return;
        }
        state = AdState::Loaded;
        onAdLoaded.Raise();
    }

    // Worker only: whether a tick can change this advertisement.
    bool WaitsForTime() const { return state == AdState::Loading || pendingLoadFailure.has_value(); }

    // Worker only: the overlay closed on this advertisement.
    void Closed(bool rewarded)
    {
        // Leaves Showing before the events, so a handler may call Load at once without getting
        // AlreadyShowing.
        state = AdState::Shown;
        if (rewarded)
        {
            onUserEarnedReward.Raise(core->config.reward);
        }
        onAdClosed.Raise();
    }

private:
    void BeginLoad()
    {
        if (state == AdState::Destroyed)
        {
            return;
        }
        if (state == AdState::Showing)
        {
            pendingLoadFailure = AdError{AdErrorCode::AlreadyShowing, "the advertisement is showing"};
            return;
        }
        state = AdState::Loading;
        loadElapsed = 0.0f;
    }

    void FailLoad(AdError error)
    {
        state = AdState::Idle;
        onAdFailedToLoad.Raise(error);
    }

    void BeginShow()
    {
        if (state == AdState::Destroyed)
        {
            return;
        }
        // Also covers a second Show on the advertisement now on screen: its state is Showing, so
        // it gets NotReady, not AlreadyShowing.
        if (state != AdState::Loaded)
        {
            onAdFailedToShow.Raise({AdErrorCode::NotReady, "the advertisement is not loaded"});
            return;
        }
        // The state stays Loaded here, so this advertisement can still be shown later; the forced
        // failure below uses it up.
        if (core->overlay.Visible())
        {
            onAdFailedToShow.Raise({AdErrorCode::AlreadyShowing, "another advertisement is showing"});
            return;
        }
        if (core->config.failShows)
        {
            state = AdState::Shown;
            onAdFailedToShow.Raise({AdErrorCode::ShowFailed, "the advertisement could not be shown"});
            return;
        }
        // State, owner and overlay are set before onAdOpening, so a handler sees a finished show.
        // weak_from_this needs the shared ownership that CreateAd sets up.
        state = AdState::Showing;
        core->showing = weak_from_this();
        float countdown = kind == AdKind::Rewarded ? core->config.rewardedSeconds : core->config.interstitialSeconds;
        core->overlay.Open(kind, countdown);
        onAdOpening.Raise();
    }

    void End()
    {
        // Only the advertisement on screen may clear the overlay, or destroying a waiting one
        // would take down another's. No reward or closing event follows.
        if (state == AdState::Showing)
        {
            core->overlay.Hide();
            core->showing.reset();
        }
        state = AdState::Destroyed;
        pendingLoadFailure.reset();
    }

    std::shared_ptr<DesktopAdsKit::Core> core;
    AdKind kind;
    std::string unitId;
    AdState state = AdState::Idle;
    float loadElapsed = 0.0f;
    std::optional<AdError> pendingLoadFailure;
};

} // namespace

bool DesktopAdsKit::Core::ComputeBusy() const
{
    // An overlay that may be closed but has no auto-close waits for PressClose, so ticks can rest.
    // SetAutoClose runs as a job, which recomputes this.
    if (!initCallbacks.empty() || (overlay.Visible() && (!overlay.Current().canClose || config.autoClose)))
    {
        return true;
    }
    for (const auto& weak : ads)
    {
        auto ad = weak.lock();
        if (ad && ad->WaitsForTime())
        {
            return true;
        }
    }
    return false;
}

void DesktopAdsKit::Core::Step(float seconds)
{
    std::vector<std::function<void()>> callbacks;
    // Swapped out first: a callback that calls Initialize adds to the emptied member, not to the
    // vector being walked.
    callbacks.swap(initCallbacks);
    for (auto& callback : callbacks)
    {
        callback();
    }
    // Ads created by these callbacks join from the next step on.
    std::vector<std::shared_ptr<DesktopAd>> live;
    // Strong pointers keep the advertisements alive while handlers run, and walking this copy lets
    // a handler call CreateAd, which grows `ads`.
    for (auto& weak : ads)
    {
        if (auto ad = weak.lock())
        {
            live.push_back(std::move(ad));
        }
    }
    std::erase_if(ads, [](const auto& weak) { return weak.expired(); });
    for (auto& ad : live)
    {
        ad->Step(seconds);
    }
    // Runs after the advertisements, so one shown from its onAdLoaded handler already counts down
    // in this step: a 0.1 second tick takes 5.0 to 4.9.
    overlay.Advance(seconds);
    if (config.autoClose && overlay.Current().canClose)
    {
        Close();
    }
}

bool DesktopAdsKit::Core::Close()
{
    // Read before TryClose changes the overlay. `showing` is cleared before Closed raises events,
    // so a handler that shows the next advertisement does not have its entry wiped.
    bool rewarded = overlay.Rewards();
    if (!overlay.TryClose())
    {
        return false;
    }
    auto ad = showing.lock();
    showing.reset();
    if (ad)
    {
        ad->Closed(rewarded);
    }
    return true;
}

DesktopAdsKit::DesktopAdsKit(AdsKitConfig config, KitLog log)
    : core(std::make_shared<Core>(std::move(config), std::move(log)))
{
}

DesktopAdsKit::~DesktopAdsKit() = default;

void DesktopAdsKit::Initialize(std::function<void()> onComplete)
{
    core->RunJob(
        [this, &onComplete]
        {
            WriteKitLog(core->log, "Ads kit: house advertisements ready");
            if (onComplete)
            {
                core->initCallbacks.push_back(std::move(onComplete));
            }
        });
}

std::shared_ptr<Ad> DesktopAdsKit::CreateAd(AdKind kind, const std::string& unitId)
{
    auto ad = std::make_shared<DesktopAd>(core, kind, unitId);
    core->RunJob([this, &ad] { core->ads.push_back(ad); });
    return ad;
}

bool DesktopAdsKit::HasConnection() const
{
    bool online = false;
    core->RunJob([this, &online] { online = !core->config.offline; });
    return online;
}

void DesktopAdsKit::Tick(float unscaledSeconds)
{
    if (!core->busy)
    {
        return; // nothing loads or counts down: no need to wake the worker
    }
    core->RunJob([this, unscaledSeconds] { core->Step(unscaledSeconds); });
}

void DesktopAdsKit::SetOffline(bool offline)
{
    core->RunJob([this, offline] { core->config.offline = offline; });
}

void DesktopAdsKit::SetFailLoads(bool fail)
{
    core->RunJob([this, fail] { core->config.failLoads = fail; });
}

void DesktopAdsKit::SetFailShows(bool fail)
{
    core->RunJob([this, fail] { core->config.failShows = fail; });
}

void DesktopAdsKit::SetAutoClose(bool autoClose)
{
    core->RunJob([this, autoClose] { core->config.autoClose = autoClose; });
}

HouseAdOverlay::State DesktopAdsKit::Overlay() const
{
    std::lock_guard lock(core->snapshotMutex);
    return core->snapshot;
}

bool DesktopAdsKit::PressClose()
{
    bool closed = false;
    core->RunJob([this, &closed] { closed = core->Close(); });
    return closed;
}

KitWorker& DesktopAdsKit::Worker()
{
    return core->worker;
}

const char* AdErrorCodeName(AdErrorCode code)
{
    switch (code)
    {
    case AdErrorCode::NoConnection:
        return "NoConnection";
    case AdErrorCode::NoFill:
        return "NoFill";
    case AdErrorCode::NotReady:
        return "NotReady";
    case AdErrorCode::ShowFailed:
        return "ShowFailed";
    case AdErrorCode::AlreadyShowing:
        return "AlreadyShowing";
    }
    // Reached only by a value outside the enumerators, such as a cast 1.
    return "Unknown";
}

} // namespace eng
