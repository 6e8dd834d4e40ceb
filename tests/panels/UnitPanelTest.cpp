// The bars around the barracks, played through the pointer: the codex button opens the target
// row, whose unlock asks through the new-target pop-up and pays its bonus once; the fire-rate
// boost button plays an advertisement, doubles the rate and shows its banner; the stand icons
// follow the range; both bars slide away during a tournament and come back.

#include "panels/UnitPanel.h"

#include "PanelsFixture.h"
#include "core/GameManager.h"
#include "events/SpecialEventManager.h"
#include "panels/DoubleFireRatePanel.h"
#include "panels/NotificationPanelScript.h"
#include "panels/UnitTopPanel.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ServiceLinks.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// Drives whole games with simulated taps and drags, then reads the scene by node name, the
// player's numbers and the counters in `ServiceLinks::standIn`. A case writes a save first if it
// needs earlier progress, calls `Start`, and then alternates input with `Advance` or `RunFrames`
// so that timed steps play out before the next check. The counters outlive a single step, so they
// are compared as differences from a value read just before the press. The second fixture, further
// down, builds its saves from a level and a soldier type and runs two games one after the other.
class UnitPanelTest : public testsupport::PanelsFixture
{
protected:
    // Over the range (screen point): a release there sends a soldier to the first free spot.
    static constexpr eng::Vec2 RANGE_POINT = {540.0f, 1890.0f};
    // Dereferences both `game` and the kit pointer unchecked, so it may be called only while a
    // game with the desktop advertisements exists.
    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    game::TargetManager& Targets() { return game::TargetManager::Get(); }
    // Asks about the whole hierarchy, so a node under a switched-off parent counts as hidden. The
    // node itself must exist even while hidden, because `Named` returns a reference.
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    void WatchToTheEnd()
    {
        // The cap of 600 frames, ten seconds at 60 a second, turns an advertisement that cannot be
        // closed into a failed assertion below instead of an endless loop.
        for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
        {
            game->engine.RunFrames(1);
        }
        // A failure here returns from this helper but not from the test that called it, which goes
        // on to its own checks.
        ASSERT_TRUE(Ads().PressClose());
        game->engine.RunFrames(3);
    }
    // A played game whose fourth soldier type opened the second target's unlock.
    static game::PlayerSaveData Record()
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {3, 200};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 4;
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/14/2026 09:29:00";
        d.tutorialData.isTutorialOn = false;
        // Target 0 alone starts on the range, so target 1 must be added during the case for
        // `Spawned(1)` to hold.
        d.targetIndexSpawnedList = {0};
        d.topCodexUnlockedList = {0};
        d.topCodexAvailableList = {4};
        return d;
    }
    // Wants exactly one entry: with {0, 1} index 1 passes, while {0} and {0, 1, 1} both fail, so a
    // target added twice is caught too.
    bool Spawned(int index)
    {
        const auto& list = Targets().targetSpawnedList;
        return std::count(list.begin(), list.end(), index) == 1;
    }
};

TEST_F(UnitPanelTest, ATargetUnlockedFromTheCodexRowPaysItsBonusOnceAndComesOntoTheRange)
{
    // The save has to be in place before `Start`, because progress is loaded as the game starts.
    WriteSave(Record());
    Start(0.0f);
    game->Advance(1.0);
    ASSERT_TRUE(Shown("CodexAlert")) << "a target waits to be unlocked";
    EXPECT_FALSE(Shown("TargetCodexCanvas"));
    const int codexOpened = game::ServiceLinks::standIn.codexOpened;
    Press("CodexButton");
    EXPECT_EQ(game::ServiceLinks::standIn.codexOpened, codexOpened + 1);
    game->Advance(0.5); // the codex opens
    Press("CodexTargetsTabButton");
    ASSERT_TRUE(Shown("TargetUnlocker1")) << "the codex's targets page carries the rows";
    EXPECT_FALSE(Shown("CodexAlert"));

    const float bonus = Player().targetSpawnedIncomeBonus;
    // The button is looked up beneath its row because its name alone does not say which row it
    // belongs to.
    Tap(eng::RectTransform::Of(*Named("TargetUnlocker1").Find("UnlockButton"))->ScreenCenter());
    ASSERT_TRUE(Shown("TargetUnlockPanel")) << "the new-target pop-up asks first";
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, bonus) << "nothing is paid before OK";
    EXPECT_FALSE(Named("TargetUnlockHeaderText").GetComponent<eng::Text>()->text.empty());
    EXPECT_TRUE(Manager().notification->targetViewCamera->ActiveSelf());

    Press("TargetUnlockedOkButton");
    Press("TargetUnlockedOkButton"); // a second tap lands on the game behind
    EXPECT_FALSE(Shown("TargetUnlockPanel"));
    // If the repeated tap were paid as well, the sum would be over by one more
    // `UNLOCK_INCOME_BONUS`.
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, bonus + game::TargetUnlocker::UNLOCK_INCOME_BONUS);
    game->Advance(0.6);
    EXPECT_TRUE(Spawned(1));
    EXPECT_FALSE(Shown("CodexAlert")) << "nothing more waits";

    // The row has no unlock left; the bonus stays paid once.
    EXPECT_FALSE(Named("TargetUnlocker1").Find("UnlockButton")->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, bonus + game::TargetUnlocker::UNLOCK_INCOME_BONUS);
    EXPECT_TRUE(Spawned(1));
}

TEST_F(UnitPanelTest, TheBoostButtonsAdvertisementDoublesTheFireRateAndShowsItsBanner)
{
    Start();
    game->Advance(2.0); // the advertisements load
    ASSERT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 1.0f);
    EXPECT_FALSE(Shown("FireRateBoostTimer"));
    auto* panel = Manager().unitPanel;
    EXPECT_TRUE(panel->BoostShineRunning());
    Press("FireRateBoostButton");
    ASSERT_TRUE(Ads().Overlay().visible);
    EXPECT_EQ(Ads().Overlay().kind, eng::AdKind::Rewarded);
    EXPECT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 1.0f) << "not before the advertisement is watched";
    WatchToTheEnd();
    EXPECT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 2.0f);
    // The three frames run after closing can already have taken about 0.05 s off the timer, hence
    // the tolerance.
    EXPECT_NEAR(Player().totalAdBoostTimeScaleTimer, Manager().adboostDuration, 0.5f);
    ASSERT_TRUE(Shown("DoubleFireRatePanel"));
    EXPECT_TRUE(Shown("FireRateBoostParticle"));
    EXPECT_FALSE(panel->BoostShineRunning()) << "the shine rests while the boost runs";
    EXPECT_EQ(Named("FireRateBoostButton").GetComponent<eng::Image>()->sprite, panel->activeSpriteAdButton);
    ASSERT_TRUE(Shown("FireRateBoostTimer"));
    // No frame runs between reading the label and reading the timer, so the text must match the
    // timer's current value.
    EXPECT_EQ(Named("FireRateBoostTimer").GetComponent<eng::Text>()->text,
              game::Player::BoostTimerText(Player().totalAdBoostTimeScaleTimer));
    game->Advance(0.5);
    EXPECT_TRUE(Shown("DoubleFireRateBullet1")) << "the banner opened";
    // Together with the 0.5 s above and the frames after closing, this passes the banner's 1.4 s.
    game->Advance(1.0);
    EXPECT_FALSE(Shown("DoubleFireRatePanel")) << "it hides itself 1.4 s after it started";

    // When the boost runs out the button comes back to its normal look.
    game->Advance(Manager().adboostDuration);
    // About 1.5 s of the boost was spent before the full duration was added, so the clock is well
    // past its end.
    EXPECT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 1.0f);
    EXPECT_FALSE(Shown("FireRateBoostTimer"));
    EXPECT_FALSE(Shown("FireRateBoostParticle"));
    EXPECT_TRUE(panel->BoostShineRunning());
}

TEST_F(UnitPanelTest, ASecondBannerWithinItsTimeStartsCollapsedAndEndsOnlyAfterItsOwnTime)
{
    Start();
    game::NotificationPanelScript& notification = *Manager().notification;
    game::DoubleFireRatePanel& banner = *notification.doubleFireRatePanel;
    notification.ShowDoubleFireRate();
    game->Advance(0.8);
    ASSERT_TRUE(Shown("DoubleFireRatePanel"));
    // Taken by value, so it still holds the open size when the image shrinks and grows again.
    const eng::Vec2 full = banner.oriMainIMGSize;
    EXPECT_GT(full.x, 0.0f);
    notification.ShowDoubleFireRate();
    game->engine.RunFrames(2);
    // Two frames are about 0.03 s, too early for the new opening to have reached full width.
    EXPECT_LT(banner.mainIMG->sizeDelta.x, full.x) << "the second one starts from the collapsed banner";
    // The first banner would end at 1.4 s and the second, started at 0.8 s, at 2.2 s. This step
    // reaches about 1.83 s, between the two, and the next one about 2.33 s, past both.
    game->Advance(1.0); // past the first one's end
    EXPECT_TRUE(Shown("DoubleFireRatePanel")) << "the first one's end step does not hide the second";
    game->Advance(0.5);
    EXPECT_FALSE(Shown("DoubleFireRatePanel"));
    EXPECT_EQ(banner.mainIMG->sizeDelta, full);
}

TEST_F(UnitPanelTest, StandIconsFollowTheSoldiersOnTheRange)
{
    Start(1000.0f);
    game::UnitTopPanel& top = game::UnitTopPanel::Get();
    // Fatal on purpose: the checks below index icons 0 to 2.
    ASSERT_EQ(top.unitImages.size(), 3u);
    Tap(ButtonPoint());
    Tap(ButtonPoint());
    ASSERT_NE(SoldierIn(0), nullptr);
    // Both soldiers are dropped on the same point, since each release picks the next free spot by
    // itself.
    Drag(CellPoint(0), RANGE_POINT);
    Drag(CellPoint(1), RANGE_POINT);
    // `litIndex` is the number of lit icons and so also the index of the first unlit one: with 2,
    // icons 0 and 1 are lit and icon 2 is not.
    EXPECT_EQ(top.litIndex, 2);
    EXPECT_EQ(top.unitImages[0]->sprite, top.litStandSprite);
    EXPECT_EQ(top.unitImages[1]->sprite, top.litStandSprite);
    EXPECT_EQ(top.unitImages[2]->sprite, top.unlitStandSprite);
    // Tapping a soldier on the range calls it back: the last lit icon goes out.
    Tap(CellPoint(1));
    game->Advance(1.0);
    EXPECT_EQ(top.litIndex, 1);
    EXPECT_EQ(top.unitImages[1]->sprite, top.unlitStandSprite);
}

TEST_F(UnitPanelTest, BothBarsSlideAwayDuringATournamentAndComeBack)
{
    Start();
    eng::RectTransform& bar = *eng::RectTransform::Of(Named("UnitPanel"));
    eng::RectTransform& top = *eng::RectTransform::Of(Named("UnitTopPanel"));
    const eng::Vec2 barAt = bar.anchoredPosition;
    const eng::Vec2 topAt = top.anchoredPosition;
    game::SpecialEventManager::Get().startShootingTournamentEvent.Raise();
    game->Advance(0.3);
    // The lower bar goes to a fixed height, while the top bar moves relative to where it stood.
    // With both 100 high and the top bar at -50, they end at -600 and -150.
    EXPECT_FLOAT_EQ(bar.anchoredPosition.y, -6.0f * bar.sizeDelta.y);
    EXPECT_FLOAT_EQ(top.anchoredPosition.y, topAt.y - top.sizeDelta.y);
    game::SpecialEventManager::Get().endShootingTournamentEvent.Raise();
    game->Advance(0.3);
    // Whole vectors are compared, so a sideways shift left by the slide would fail as well.
    EXPECT_EQ(bar.anchoredPosition, barAt);
    EXPECT_EQ(top.anchoredPosition, topAt);
}

} // namespace

namespace
{

// Builds saves on either side of the point where the two buttons appear, so that one test covers
// both loading past it and crossing it in play.
class UnitPanelRevealTest : public testsupport::PanelsFixture
{
protected:
    static game::PlayerSaveData Record(int level, int newSoldierIndex)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {level, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = newSoldierIndex;
        d.soldierPurchaseCountList.assign(30, 0);
        d.soldierTileIndexList = {0, 1};
        // Two equal soldiers of the newest type, ready to merge. Levels count from 0: a
        // `newSoldierIndex` of 5 gives two of level index 4, whose merge makes level index 5.
        d.soldierLevelList = {newSoldierIndex - 1, newSoldierIndex - 1};
        d.lastActiveTime = "03/14/2026 09:29:00";
        d.tutorialData.isTutorialOn = false;
        d.targetIndexSpawnedList = {0};
        d.topCodexUnlockedList = {0};
        return d;
    }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
};

// The gallery button shows from the sixth soldier type (level index 5), the VIP button from
// player level 6, both at load and when reached in play.
TEST_F(UnitPanelRevealTest, TheGalleryAndVipButtonsShowFromTheirTypeAndLevel)
{
    struct Case
    {
        int level;
        int newSoldierIndex;
        bool gallery;
        bool vip;
    };
    // The first case sits just below both thresholds and the second exactly on them.
    for (const Case c : {Case{5, 5, false, false}, Case{6, 6, true, true}})
    {
        WriteSave(Record(c.level, c.newSoldierIndex));
        Start(0.0f);
        game->Advance(1.0);
        EXPECT_EQ(Shown("GalleryButton"), c.gallery) << c.newSoldierIndex;
        EXPECT_EQ(Shown("UnitVipButton"), c.vip) << c.level;
        if (!c.gallery)
        {
            // The pair of the fifth type merges into the sixth; a level-up brings level 6.
            Drag(CellPoint(1), CellPoint(0), 0.5);
            EXPECT_TRUE(Shown("GalleryButton"));
            // Grants just the missing experience, worked out after the merge in case that changed
            // it: a need of 100 with 30 held grants 70.
            Player().GainExp(Player().PlayerCurrentStats().exp - Player().PlayerCurrentExp());
            game->engine.RunFrames(2);
            EXPECT_TRUE(Shown("UnitVipButton"));
            const int offered = game::ServiceLinks::standIn.vipPanelsOpened;
            CollectPopUps();
            EXPECT_EQ(game::ServiceLinks::standIn.vipPanelsOpened, offered + 1) << "the level 6 panel offers it";
            // Read again because the level panel has just raised the same counter.
            const int opened = game::ServiceLinks::standIn.vipPanelsOpened;
            Press("UnitVipButton");
            EXPECT_EQ(game::ServiceLinks::standIn.vipPanelsOpened, opened + 1);
            game->Advance(1.0);
            // The VIP panel is closed first, as the next press goes through the pointer and could
            // land on it.
            Press("VipCloseButton");
            game->Advance(1.0);
            const int galleries = game::ServiceLinks::standIn.galleryOpened;
            Press("GalleryButton");
            EXPECT_EQ(game::ServiceLinks::standIn.galleryOpened, galleries + 1);
        }
        // Ends this game before the next pass writes its save and starts its own.
        game.reset();
    }
}

} // namespace
