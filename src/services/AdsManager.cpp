#include "services/AdsManager.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/kits/Kits.h"
#include "services/ServiceLinks.h"

namespace game
{

namespace
{
// Closed interstitials after which the VIP offer opens.
bool OffersVip(int watchCount)
{
    return watchCount == 8 || watchCount == 20 || watchCount == 30;
}

void ShowWaitingScreen()
{
    if (auto* gm = GameManager::TryGet())
    {
        gm->ShowAdsLoadScreen();
    }
}

void HideWaitingScreen()
{
    if (auto* gm = GameManager::TryGet())
    {
        gm->HideAdsLoadScreen();
    }
}

void ShowFailurePopUp()
{
    if (auto* gm = GameManager::TryGet())
    {
        gm->ShowFailAds();
    }
}
} // namespace

eng::AdsKit* AdsManager::Kit() const
{
    const GameManager* gm = GameManager::TryGet();
    if (gm == nullptr || gm->context.kits == nullptr)
    {
        return nullptr;
    }
    return gm->context.kits->ads.get();
}

void AdsManager::Start()
{
    if (!OwnsInstance() || Kit() == nullptr)
    {
        return;
    }
    Kit()->Initialize([] {}); // the kit's readiness report is not needed
    LoadIntersitialAds();
    LoadRewardedAds();
}

void AdsManager::OnDestroy()
{
    *alive = false;
    for (auto* ad : {&interstitial, &rewardedAd})
    {
        if (*ad)
        {
            (*ad)->Destroy();
            ad->reset();
        }
    }
}

void AdsManager::PostToMain(std::function<void()> work)
{
    std::weak_ptr<bool> token = alive;
    GetEngine().dispatcher.Post(
        [token, work = std::move(work)]
        {
            auto live = token.lock();
            if (live && *live)
            {
                work();
            }
        });
}

bool AdsManager::HasInternetConnection() const
{
    return Kit() != nullptr && Kit()->HasConnection();
}

std::shared_ptr<eng::Ad> AdsManager::CreateAndLoad(eng::AdKind kind, const std::string& unitId)
{
    auto ad = Kit()->CreateAd(kind, unitId);
    if (kind == eng::AdKind::Rewarded)
    {
        SubscribeRewarded(*ad);
    }
    else
    {
        SubscribeInterstitial(*ad);
    }
    ad->Load(eng::AdRequest{});
    return ad;
}

void AdsManager::LoadRewardedAds()
{
    if (Kit() == nullptr)
    {
        return;
    }
    // The replaced advertisement must not show or fail on the player's behalf later.
    if (rewardedAd)
    {
        rewardedAd->Destroy();
    }
    rewardedAd = CreateAndLoad(eng::AdKind::Rewarded, rewardedUnitId);
}

void AdsManager::LoadIntersitialAds()
{
    if (Kit() == nullptr)
    {
        return;
    }
    if (interstitial)
    {
        interstitial->Destroy();
    }
    interstitial = CreateAndLoad(eng::AdKind::Interstitial, interstitialUnitId);
}

void AdsManager::SubscribeRewarded(eng::Ad& ad)
{
    // Worker thread from here on: only hand the work to the main thread, and only for the current ad.
    eng::Ad* source = &ad;
    auto forward = [this, source](void (AdsManager::*handler)())
    {
        PostToMain(
            [this, source, handler]
            {
                if (rewardedAd.get() == source)
                {
                    (this->*handler)();
                }
            });
    };
    // The listeners of an advertisement last as long as it does: a replaced one may still report
    // its reward. Those of advertisements that are gone are dropped here.
    std::erase_if(rewardedListeners, [](const eng::Subscription& s) { return !s.Active(); });
    rewardedListeners.push_back(ad.onAdLoaded.Subscribe([forward] { forward(&AdsManager::OnRewardedLoaded); }));
    // A reward is paid even when it arrives after the closing replaced this advertisement: kits
    // do not promise the order of the two, and the player has watched it either way.
    rewardedListeners.push_back(
        ad.onUserEarnedReward.Subscribe([this](eng::AdReward) { PostToMain([this] { OnRewardedEarned(); }); }));
    rewardedListeners.push_back(ad.onAdClosed.Subscribe([forward] { forward(&AdsManager::OnRewardedClosed); }));
    rewardedListeners.push_back(
        ad.onAdFailedToLoad.Subscribe([forward](eng::AdError) { forward(&AdsManager::OnRewardedFailed); }));
    rewardedListeners.push_back(
        ad.onAdFailedToShow.Subscribe([forward](eng::AdError) { forward(&AdsManager::OnRewardedFailed); }));
}

void AdsManager::SubscribeInterstitial(eng::Ad& ad)
{
    eng::Ad* source = &ad;
    auto forward = [this, source](void (AdsManager::*handler)())
    {
        PostToMain(
            [this, source, handler]
            {
                if (interstitial.get() == source)
                {
                    (this->*handler)();
                }
            });
    };
    interstitialListeners.clear();
    interstitialListeners.push_back(ad.onAdLoaded.Subscribe([forward] { forward(&AdsManager::OnIntersitialLoaded); }));
    interstitialListeners.push_back(ad.onAdClosed.Subscribe([forward] { forward(&AdsManager::OnIntersitialClosed); }));
    interstitialListeners.push_back(
        ad.onAdFailedToLoad.Subscribe([forward](eng::AdError) { forward(&AdsManager::OnIntersitialFailed); }));
    // A failed showing is handled like a failed load, or the waiting screen would stay up.
    interstitialListeners.push_back(
        ad.onAdFailedToShow.Subscribe([forward](eng::AdError) { forward(&AdsManager::OnIntersitialFailed); }));
}

void AdsManager::RequestRewardedAds(std::function<void()> callback)
{
    requestReward = true;
    if (callback)
    {
        sucessRewardCallback = std::move(callback);
    }
    if (rewardedAd && rewardedAd->IsLoaded())
    {
        rewardedAd->Show();
        return;
    }
    ShowWaitingScreen();
    failtoShowRewarded = true;
    LoadRewardedAds();
}

void AdsManager::OnRewardedLoaded()
{
    if (failtoShowRewarded)
    {
        rewardedAd->Show();
    }
}

void AdsManager::OnRewardedEarned()
{
    if (sucessRewardCallback)
    {
        sucessRewardCallback();
    }
}

void AdsManager::OnRewardedClosed()
{
    HideWaitingScreen();
    failtoShowRewarded = false;
    requestReward = false;
    LoadRewardedAds();
}

void AdsManager::OnRewardedFailed()
{
    if (!requestReward)
    {
        return; // nobody waits for it
    }
    requestReward = false;
    HideWaitingScreen();
    ShowFailurePopUp();
}

void AdsManager::RequestInterstitial()
{
    if (ServiceLinks::PlayerVipTier() > 0)
    {
        return;
    }
    requestIntersitial = true;
    if (interstitial && interstitial->IsLoaded())
    {
        interstitial->Show();
        return;
    }
    failToShowIntersitial = true;
    ShowWaitingScreen();
    LoadIntersitialAds();
}

void AdsManager::OnIntersitialLoaded()
{
    if (failToShowIntersitial)
    {
        interstitial->Show();
    }
}

void AdsManager::OnIntersitialClosed()
{
    failToShowIntersitial = false;
    requestIntersitial = false;
    HideWaitingScreen();
    int watched = ServiceLinks::AddIntersitialAdsWatch();
    interstitial->Destroy();
    if (OffersVip(watched) && ServiceLinks::PlayerVipTier() <= 2)
    {
        ServiceLinks::OpenVipPanel();
    }
    LoadIntersitialAds();
}

void AdsManager::OnIntersitialFailed()
{
    if (!requestIntersitial)
    {
        return;
    }
    requestIntersitial = false;
    HideWaitingScreen();
    ShowFailurePopUp();
}

} // namespace game
