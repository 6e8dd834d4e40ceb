// The pop-ups' ways out, played through the pointer: the next button's interstitial from its level
// and the VIP offer at level 6, the VIP looks of the level-up badge, the review asked for after
// the new-soldier pop-up of certain types (a failing store still lets the pop-ups behind it show),
// and the free upgrade offer with its advertisement bound to its own showing.

#include "PanelsFixture.h"
#include "core/GameManager.h"
#include "panels/FreeSoldierUpgradePanel.h"
#include "panels/LevelUpPanel.h"
#include "panels/NotificationPanelScript.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/Kits.h"
#include "platform/kits/ReviewService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/ReviewManager.h"
#include "services/ServiceLinks.h"

#include <gtest/gtest.h>

namespace
{

// A store whose review flow fails at once, counting the requests.
class FailingStore final : public eng::ReviewService
{
public:
    int requests = 0;
    void RequestReviewFlow(std::function<void(eng::ReviewErrorCode, std::optional<eng::ReviewTicket>)> done) override
    {
        ++requests;
        done(eng::ReviewErrorCode::StoreNotFound, std::nullopt);
    }
    void LaunchReviewFlow(const eng::ReviewTicket&, std::function<void(eng::ReviewErrorCode)> done) override
    {
        done(eng::ReviewErrorCode::ErrorLaunchingFlow);
    }
};

class PopUpFlowTest : public testsupport::PanelsFixture
{
protected:
    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    game::NotificationPanelScript& Notification() { return *Manager().notification; }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    std::string TextOf(const std::string& name) { return Named(name).GetComponent<eng::Text>()->text; }
    void CompleteLevel() { Player().GainExp(Player().PlayerCurrentStats().exp - Player().PlayerCurrentExp()); }
    void WatchToTheEnd()
    {
        for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
        {
            game->engine.RunFrames(1);
        }
        ASSERT_TRUE(Ads().PressClose());
        game->engine.RunFrames(3);
    }
    // Levels up once and collects the panel with its plain button.
    void LevelUpAndCollect()
    {
        CompleteLevel();
        game->engine.RunFrames(2);
        ASSERT_TRUE(Shown("LevelUpPanel"));
        game->Advance(4.0);
        Press("LevelUpCollectButton");
        ASSERT_FALSE(Shown("LevelUpPanel"));
    }
    // A game at `level` whose two grid soldiers of level index `pair` merge into a new type.
    static game::PlayerSaveData Record(int level, int pair, int vip = 0)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {level, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = pair + 1;
        d.soldierPurchaseCountList.assign(30, 0);
        d.soldierTileIndexList = {0, 1};
        d.soldierLevelList = {pair, pair};
        d.lastActiveTime = "03/14/2026 09:29:00";
        d.tutorialData.isTutorialOn = false;
        d.targetIndexSpawnedList = {0};
        d.topCodexUnlockedList = {0};
        d.playerVIPLevel = vip;
        return d;
    }
};

TEST_F(PopUpFlowTest, TheNextButtonAsksForAnInterstitialFromLevelFiveAndLevelSixOffersTheVipTiers)
{
    WriteSave(Record(3, 0));
    Start(0.0f);
    game->Advance(2.0); // the advertisements load
    game::AdsManager& ads = game::AdsManager::Get();
    const int vipOffers = game::ServiceLinks::standIn.vipPanelsOpened;

    LevelUpAndCollect(); // level 4
    game->engine.RunFrames(2);
    EXPECT_FALSE(ads.requestIntersitial);
    EXPECT_FALSE(Ads().Overlay().visible);

    LevelUpAndCollect(); // level 5
    game->engine.RunFrames(2);
    ASSERT_TRUE(Ads().Overlay().visible);
    EXPECT_EQ(Ads().Overlay().kind, eng::AdKind::Interstitial);
    WatchToTheEnd();
    EXPECT_EQ(Player().IntersitialAdsWatchCount(), 1);
    EXPECT_EQ(game::ServiceLinks::standIn.vipPanelsOpened, vipOffers);

    LevelUpAndCollect(); // level 6
    EXPECT_EQ(game::ServiceLinks::standIn.vipPanelsOpened, vipOffers + 1) << "a player without a tier is offered one";
    WatchToTheEnd();
}

TEST_F(PopUpFlowTest, AVipPlayerSeesNoInterstitialNoOfferAndTheBadgeOfTheTier)
{
    WriteSave(Record(5, 0, 2));
    Start(0.0f);
    game->Advance(2.0);
    ASSERT_EQ(game::ServiceLinks::PlayerVipTier(), 2) << "restored from the save";
    const int vipOffers = game::ServiceLinks::standIn.vipPanelsOpened;
    const game::LevelUpPanel& panel = *Notification().levelUpPanel;
    CompleteLevel(); // level 6
    game->engine.RunFrames(2);
    EXPECT_TRUE(Shown("NormalBadge"));
    EXPECT_FALSE(Shown("BearBadge"));
    EXPECT_EQ(Named("LevelUpBadge").GetComponent<eng::Image>()->color, panel.levelBadgeColor.at(2));
    game->Advance(4.0);
    Press("LevelUpCollectButton");
    game->engine.RunFrames(3);
    EXPECT_FALSE(Ads().Overlay().visible) << "no interstitial for a VIP";
    EXPECT_EQ(game::ServiceLinks::standIn.vipPanelsOpened, vipOffers) << "nor the VIP offer";

    // Tier 3 shows the bear badge with the level, its claw risen.
    Player().SetPlayerVIP(3);
    CompleteLevel();
    game->engine.RunFrames(2);
    EXPECT_FALSE(Shown("NormalBadge"));
    game->Advance(4.0);
    EXPECT_TRUE(Shown("BearBadge"));
    EXPECT_EQ(TextOf("BearLevelText"), "7");
    EXPECT_NEAR(eng::RectTransform::Of(Named("BearClaw"))->anchoredPosition.y, game::LevelUpPanel::BEAR_CLAW_HEIGHT,
                1.0f);
    EXPECT_TRUE(Named("LevelUpCollectButton").localScale.x > 0.9f) << "the reveal chain ran to its end";
}

TEST_F(PopUpFlowTest, AFailingReviewAfterTheSeventhTypeStillLetsThePopUpsBehindItShow)
{
    WriteSave(Record(3, 5));
    Start(0.0f);
    FailingStore store;
    game::ReviewManager::Get().reviewManager = &store;
    Drag(CellPoint(1), CellPoint(0), 0.0);
    for (int i = 0; i < 120 && !Shown("NewSoldierOkButton"); ++i)
    {
        game->engine.RunFrames(1);
    }
    ASSERT_TRUE(Shown("NewSoldierOkButton"));
    ASSERT_EQ(SoldierIn(0)->soldierLevel, 6);
    Press("NewSoldierOkButton");
    CompleteLevel(); // queued behind the review request
    game->engine.RunFrames(4);
    EXPECT_EQ(store.requests, 1);
    EXPECT_TRUE(Shown("LevelUpPanel")) << "the failed review released the queue";
    game->Advance(4.0);
    Press("LevelUpCollectButton");
    game->engine.RunFrames(3);
    EXPECT_FALSE(Notification().QueueRunning());
}

TEST_F(PopUpFlowTest, OtherNewTypesAskForNoReview)
{
    WriteSave(Record(3, 4));
    Start(0.0f);
    FailingStore store;
    game::ReviewManager::Get().reviewManager = &store;
    Drag(CellPoint(1), CellPoint(0), 0.0);
    game->Advance(2.0);
    ASSERT_TRUE(Shown("NewSoldierOkButton"));
    Press("NewSoldierOkButton");
    game->engine.RunFrames(4);
    EXPECT_EQ(store.requests, 0);
    EXPECT_FALSE(Notification().QueueRunning());
}

TEST_F(PopUpFlowTest, TheFreeUpgradeOfferTakesTheSoldierAsBoughtOrTheUpgradeAfterAnAdvertisementOnce)
{
    Start();
    game->Advance(2.0);
    int kept = 0;
    int upgraded = 0;
    auto keep = [&] { ++kept; };
    auto upgrade = [&] { ++upgraded; };

    // Next: the soldier stays as bought, the claim never shows.
    Manager().ShowSoldierUpgrade(keep, 3, upgrade);
    game->engine.RunFrames(2);
    ASSERT_TRUE(Shown("FreeSoldierUpgradePanel"));
    EXPECT_TRUE(Notification().freeUpgradeCamera->ActiveSelf());
    game->Advance(2.0);
    Press("FreeUpgradeNextButton");
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(upgraded, 0);
    EXPECT_FALSE(Shown("FreeSoldierUpgradePanel"));
    EXPECT_FALSE(Shown("FreeUpgradeClaimButton"));
    game->engine.RunFrames(2);
    EXPECT_FALSE(Notification().QueueRunning());

    // The advertisement: next and the advertisement button go, the claim works after 0.5 s.
    Manager().ShowSoldierUpgrade(keep, 3, upgrade);
    game->Advance(2.0);
    Press("FreeUpgradeAdButton");
    WatchToTheEnd();
    EXPECT_FALSE(Shown("FreeUpgradeNextButton"));
    EXPECT_FALSE(Shown("FreeUpgradeAdButton"));
    ASSERT_TRUE(Shown("FreeUpgradeClaimButton"));
    EXPECT_FALSE(Named("FreeUpgradeClaimButton").GetComponent<eng::Button>()->Interactable());
    game->Advance(0.6);
    EXPECT_TRUE(Named("FreeUpgradeClaimButton").GetComponent<eng::Button>()->Interactable());
    Press("FreeUpgradeClaimButton");
    EXPECT_EQ(upgraded, 1);
    EXPECT_EQ(kept, 1);
    game->engine.RunFrames(2);
    EXPECT_FALSE(Notification().QueueRunning());

    // An advertisement reported after next closed its offer arms nothing on the next one.
    Manager().ShowSoldierUpgrade(keep, 3, upgrade);
    game->Advance(2.0);
    Press("FreeUpgradeAdButton");
    ASSERT_TRUE(Ads().Overlay().visible);
    game::AdsManager& ads = game::AdsManager::Get();
    auto late = ads.sucessRewardCallback;
    Press("FreeUpgradeNextButton"); // under the advertisement: lands on it, nothing happens
    EXPECT_EQ(kept, 1);
    WatchToTheEnd();
    ASSERT_TRUE(Shown("FreeUpgradeClaimButton"));
    game->Advance(0.6);
    Press("FreeUpgradeClaimButton");
    EXPECT_EQ(upgraded, 2);
    Manager().ShowSoldierUpgrade(keep, 3, upgrade);
    game->Advance(2.0);
    ASSERT_TRUE(late);
    late(); // the earlier offer's advertisement reports again
    game->engine.RunFrames(2);
    EXPECT_FALSE(Shown("FreeUpgradeClaimButton"));
    EXPECT_TRUE(Shown("FreeUpgradeNextButton"));
    Press("FreeUpgradeNextButton");
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(upgraded, 2);
}

} // namespace
