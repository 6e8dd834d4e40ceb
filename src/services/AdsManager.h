#pragma once
// Rewarded and interstitial advertisements. Keeps one advertisement of each kind loaded, shows
// the waiting screen while one is still loading, the failure pop-up when loading or showing fails,
// and counts closed interstitials to offer the VIP panel.
//
// The kit raises its events on its own thread; every handler here only posts its work to the
// engine's dispatcher, which runs it on the main thread. Events of an advertisement that has since
// been replaced are ignored, all but its reward: a watched advertisement always pays.

#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/kits/AdsKit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class AdsManager : public Manager<AdsManager>
{
public:
    std::shared_ptr<eng::Ad> interstitial;
    std::shared_ptr<eng::Ad> rewardedAd;
    std::function<void()> sucessRewardCallback;
    bool failToShowIntersitial = false;
    bool failtoShowRewarded = false;
    bool requestReward = false;
    bool requestIntersitial = false;

    // Settings: the advertisement units of the two kinds.
    std::string rewardedUnitId = "rangemerge-rewarded";
    std::string interstitialUnitId = "rangemerge-interstitial";

    // Shows a rewarded advertisement; `callback` (if any) replaces the stored reward callback.
    void RequestRewardedAds(std::function<void()> callback);
    // Shows an interstitial unless the player has a VIP tier.
    void RequestInterstitial();
    void LoadIntersitialAds();
    void LoadRewardedAds();
    // Whether the device reports a network connection (the reward buttons check it first).
    bool HasInternetConnection() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The advertisements' listeners: a replaced interstitial goes quiet, a replaced rewarded one
    // may still pay its reward. Declared after the advertisements, so they let go first: an
    // advertisement the kit still holds never calls into a manager that is gone.
    std::vector<eng::Subscription> rewardedListeners;
    std::vector<eng::Subscription> interstitialListeners;

    eng::AdsKit* Kit() const;
    // Runs `work` on the main thread at the next drain, unless this manager is gone by then.
    void PostToMain(std::function<void()> work);
    std::shared_ptr<eng::Ad> CreateAndLoad(eng::AdKind kind, const std::string& unitId);
    void SubscribeRewarded(eng::Ad& ad);
    void SubscribeInterstitial(eng::Ad& ad);

    void OnRewardedLoaded();
    void OnRewardedEarned();
    void OnRewardedClosed();
    void OnRewardedFailed();
    void OnIntersitialLoaded();
    void OnIntersitialClosed();
    void OnIntersitialFailed();

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace game
