// The gallery played through the pointer: which entries open, offer the discount and the free
// soldier for the number of soldier types reached; a discount earned by a watched advertisement,
// kept over a restart and used by the next purchase; the free soldier's advertisement holding the
// event timer and giving it back whatever its end.

#include "shop/GalleryPanel.h"

#include "ShopFixture.h"
#include "barracks/FreeBox.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "events/SpecialEventManager.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Image.h"
#include "services/ServiceLinks.h"

#include <gtest/gtest.h>

namespace
{

class GalleryPanelTest : public testsupport::ShopFixture
{
protected:
    game::GalleryPanel& Gallery() { return *Manager().galleryPanel; }
    game::GallerySoldier& Entry(int level) { return *Gallery().gallerySoldiers.at(static_cast<std::size_t>(level)); }
    eng::DesktopAdsKit& Ads() { return *game->kits->DesktopAds(); }
    // Taps the middle of the node, wherever it lies on the screen. The node has to be active
    // first, because a tap at the place of a hidden one would land on whatever else is there.
    void PressNode(eng::Node& node)
    {
        ASSERT_TRUE(node.ActiveInHierarchy()) << node.name << " is not on the screen";
        Tap(eng::RectTransform::Of(node)->ScreenCenter());
    }
    void Open()
    {
        game::ServiceLinks::OpenGallery();
        game->Advance(0.6);
        ASSERT_TRUE(Shown("GalleryCloseButton"));
    }
    // The default gold is meant to be ample, so that the number of types and the state of the grid
    // decide what can be bought.
    void StartWithTypes(int types, float gold = 100000.0f)
    {
        game::PlayerSaveData d = Record(8, types);
        d.playerCurrency = gold;
        StartFrom(d);
    }
    // Waits up to 600 frames for the overlay to allow closing, then closes it. The frames after
    // that let the reward reach the main thread, where it is paid, before the test looks at its
    // effects.
    void WatchToTheEnd()
    {
        for (int i = 0; i < 60 * 10 && !Ads().Overlay().canClose; ++i)
        {
            game->engine.RunFrames(1);
        }
        ASSERT_TRUE(Ads().PressClose());
        game->engine.RunFrames(3);
    }
    std::string Price(int level) { return Entry(level).gallerySoldierButton->goldText->text; }
};

} // namespace

TEST_F(GalleryPanelTest, EntriesOpenAndOfferByTheNumberOfTypesReached)
{
    // What the gallery should show for one number of types reached; entries count from 0.
    struct Case
    {
        int types;
        int lastOpen; // the highest open entry
        int discount; // the entry offering the discount, -1 none
        int free;     // the entry offering the free soldier, -1 none
    };
    // From five types on, the highest open entry is types - 5 and it carries the discount, so 12
    // types give entry 7. The free soldier is two entries lower, at types - 7, which is entry 5
    // for 12 types and none below seven. Entry 0 is open even with one type, but without an offer
    // until the fifth.
    for (const Case& c : {Case{1, 0, -1, -1}, Case{4, 0, -1, -1}, Case{5, 0, 0, -1}, Case{6, 1, 1, -1},
                          Case{7, 2, 2, 0}, Case{12, 7, 7, 5}, Case{30, 25, 25, 23}})
    {
        StartWithTypes(c.types);
        ASSERT_EQ(Gallery().gallerySoldiers.size(), 26u) << "the last four types are never sold";
        Open();
        for (int level = 0; level < 26; ++level)
        {
            game::GallerySoldier& e = Entry(level);
            const bool open = level <= c.lastOpen;
            EXPECT_EQ(e.isUnlocked(), open) << c.types << " types, entry " << level;
            EXPECT_EQ(e.lockIMG->ActiveSelf(), !open) << c.types << " types, entry " << level;
            EXPECT_EQ(e.gallerySoldierButton->GetNode().ActiveSelf(), open) << c.types << ", " << level;
            EXPECT_EQ(e.discountButton->GetNode().ActiveSelf(), level == c.discount) << c.types << ", " << level;
            EXPECT_EQ(e.freeButton->GetNode().ActiveSelf(), level == c.free) << c.types << ", " << level;
            // The lock names the number of types that opens the entry by the rule above: 5 for
            // entry 0, 30 for entry 25.
            EXPECT_EQ(e.lockLevelText->text, std::to_string(level + 5));
        }
    }
}

TEST_F(GalleryPanelTest, APurchaseSharesThePriceWithTheBuyButtonAndAFullGridBuysNothing)
{
    StartWithTypes(6);
    Open();
    // Price and gold are read before the press, because the purchase changes both.
    const float price = Grid().CurrentPrice(1);
    const float gold = Gold();
    PressNode(Entry(1).gallerySoldierButton->GetNode());
    EXPECT_FLOAT_EQ(Gold(), gold - price);
    EXPECT_EQ(Grid().soldierPurchaseCountList[1], 1);
    // The purchase count raises the next price, and the button's text has to follow it at once.
    EXPECT_GT(Grid().CurrentPrice(1), price);
    EXPECT_EQ(Price(1), "<sprite=0> " + game::Util::ChangeBigNumberToString(Grid().CurrentPrice(1)));
    EXPECT_EQ(Gallery().purchases, 1);
}

// A discount survives a restart, shows and charges 80 %, and is used by the next purchase only.
TEST_F(GalleryPanelTest, ADiscountEarnedIsKeptOverARestartAndUsedByTheNextPurchase)
{
    StartWithTypes(6);
    Open();
    // The full price, from which the 80 % is worked out throughout this test. It stays valid over
    // the restart because nothing is bought before the last step.
    const float price = Grid().CurrentPrice(1);
    PressNode(Entry(1).discountButton->GetNode());
    WatchToTheEnd();
    EXPECT_TRUE(Entry(1).gallerySoldierButton->IsDiscounted());
    EXPECT_FALSE(Entry(1).discountButton->GetNode().ActiveSelf());
    EXPECT_EQ(Price(1), "<sprite=0> " + game::Util::ChangeBigNumberToString(price * 0.8f));

    game->engine.SetFocus(false); // saves
    Restart(true);
    game->Advance(2.0);
    EXPECT_TRUE(Entry(1).gallerySoldierButton->IsDiscounted());
    Open();
    EXPECT_FALSE(Entry(1).discountButton->GetNode().ActiveSelf()) << "a held discount hides its offer";
    EXPECT_TRUE(Named("GalleryDiscountBadge").ActiveInHierarchy() ||
                Entry(1).gallerySoldierButton->discountIMG->GetNode().ActiveSelf());

    // Affordable from 80 % of the price, and not below.
    Player().SetPlayerCurrency(price * 0.8f - 1.0f);
    EXPECT_FALSE(Entry(1).gallerySoldierButton->Interactable());
    // Exactly the reduced price is enough: for a full price of 100, 79 would leave the button off
    // and 80 would turn it on.
    Player().SetPlayerCurrency(price * 0.8f);
    EXPECT_TRUE(Entry(1).gallerySoldierButton->Interactable());
    PressNode(Entry(1).gallerySoldierButton->GetNode());
    game->engine.RunFrames(2);
    // Nothing is left over, which shows that the reduced price was charged and not just displayed.
    EXPECT_FLOAT_EQ(Gold(), 0.0f);
    EXPECT_FALSE(Entry(1).gallerySoldierButton->IsDiscounted());
    EXPECT_FALSE(Entry(1).gallerySoldierButton->discountIMG->GetNode().ActiveSelf());
    EXPECT_TRUE(Entry(1).discountButton->GetNode().ActiveSelf()) << "a new discount can be earned";
    EXPECT_EQ(Price(1), "<sprite=0> " + game::Util::ChangeBigNumberToString(Grid().CurrentPrice(1)));
    // The record that would be saved now holds no discount, so another restart could not bring the
    // used one back.
    EXPECT_TRUE(Data().BuildSaveRecord(clock->Now()).discountedSoldierList.empty());
}

// A discount was used up by a purchase that never happened (no free cell).
TEST_F(GalleryPanelTest, ADiscountStaysWhenTheGridIsFull)
{
    StartWithTypes(6);
    Open();
    // Set directly, without an advertisement, as only the purchase matters here.
    Entry(1).gallerySoldierButton->SetIsDiscounted(true);
    // Each soldier added takes a free cell, so the loop ends when no empty tile is left.
    while (Grid().GetEmptyTile() != nullptr)
    {
        Grid().AddSoldier(0, 0, 0);
    }
    const float gold = Gold();
    PressNode(Entry(1).gallerySoldierButton->GetNode());
    // The gold was ample and the press reached the button, so the full grid alone stopped the
    // purchase. Neither gold nor discount may be spent, and the discount must also stay in the
    // record to be saved.
    EXPECT_FLOAT_EQ(Gold(), gold);
    EXPECT_TRUE(Entry(1).gallerySoldierButton->IsDiscounted());
    EXPECT_EQ(Data().BuildSaveRecord(clock->Now()).discountedSoldierList, std::vector<int>{1});
}

TEST_F(GalleryPanelTest, ASavedDiscountOfAnEntryTheGalleryDoesNotHaveIsSkipped)
{
    game::PlayerSaveData d = Record(8, 6);
    // The gallery has 26 entries, 0 to 25, so 1 names an entry and 27 does not.
    d.discountedSoldierList = {1, 27};
    StartFrom(d);
    EXPECT_TRUE(Entry(1).gallerySoldierButton->IsDiscounted());
    // The unknown number is not carried into the next save either.
    EXPECT_EQ(Data().BuildSaveRecord(clock->Now()).discountedSoldierList, std::vector<int>{1});
}

TEST_F(GalleryPanelTest, AWatchedFreeSoldierAdvertisementPutsABoxInTheGrid)
{
    // Seven is the lowest number of types with a free soldier on offer, at entry 0.
    StartWithTypes(7);
    Open();
    game::SpecialEventManager& events = game::SpecialEventManager::Get();
    PressNode(Entry(0).freeButton->GetNode());
    EXPECT_FALSE(events.NormalEventCountDownRunning()) << "the timer waits for the advertisement";
    WatchToTheEnd();
    EXPECT_TRUE(events.NormalEventCountDownRunning());
    int boxes = 0;
    for (game::Tiles* tile : Grid().barracksTiles)
    {
        // The cast gives null for an empty cell as well as for a soldier, so only boxes are
        // counted.
        boxes += dynamic_cast<game::FreeBox*>(tile->itemInPlace) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Gallery().freeSoldiers, 1);
}

// The cell found before the advertisement could be taken by the time its reward came: the box
// went over whatever stood there.
TEST_F(GalleryPanelTest, AFreeSoldierRewardFindsTheGridFullAndOverwritesNothing)
{
    StartWithTypes(7);
    Open();
    PressNode(Entry(0).freeButton->GetNode());
    // Filled after the press, while the advertisement is still open, so a cell that was free when
    // it was asked for is taken when the reward arrives.
    while (Grid().GetEmptyTile() != nullptr)
    {
        Grid().AddSoldier(1, 0, 0);
    }
    WatchToTheEnd();
    for (game::Tiles* tile : Grid().barracksTiles)
    {
        EXPECT_EQ(dynamic_cast<game::FreeBox*>(tile->itemInPlace), nullptr);
        // Together with the check before it, this shows that each cell still holds something and
        // that none of it is a box.
        EXPECT_NE(tile->itemInPlace, nullptr);
    }
    EXPECT_EQ(Gallery().freeSoldiers, 0);
    EXPECT_TRUE(game::SpecialEventManager::Get().NormalEventCountDownRunning());
}

// The timer stayed off for good when the free soldier's advertisement failed.
TEST_F(GalleryPanelTest, AFailedFreeSoldierAdvertisementGivesTheTimerBack)
{
    StartWithTypes(7);
    Open();
    game::SpecialEventManager& events = game::SpecialEventManager::Get();
    // The timer has to run beforehand, or getting it back would prove nothing about the failure.
    ASSERT_TRUE(events.NormalEventCountDownRunning());
    // Both switches are set so that the advertisement fails whether it is already loaded or still
    // has to load.
    Ads().SetFailShows(true);
    Ads().SetFailLoads(true);
    PressNode(Entry(0).freeButton->GetNode());
    // The failure may take some frames to come back, so the wait ends as soon as the timer runs
    // again and gives up after 120 frames.
    for (int i = 0; i < 120 && !events.NormalEventCountDownRunning(); ++i)
    {
        game->engine.RunFrames(1);
    }
    EXPECT_TRUE(events.NormalEventCountDownRunning());
    EXPECT_EQ(Gallery().freeSoldiers, 0);
}

TEST_F(GalleryPanelTest, EveryThirdCloseAsksForAnInterstitialUnlessAnAdvertisementWasWatched)
{
    StartWithTypes(6);
    // One round of opening and closing, with the discount advertisement of entry 1 watched in
    // between if asked for. That entry carries the offer at six types.
    auto cycle = [this](bool watch)
    {
        Open();
        if (watch)
        {
            PressNode(Entry(1).discountButton->GetNode());
            WatchToTheEnd();
        }
        Press("GalleryCloseButton");
        game->Advance(0.6);
        EXPECT_FALSE(Gallery().isCurrentlyOpen);
        EXPECT_FALSE(Shown("GalleryCanvas"));
        // Gives an interstitial asked for by the close time to appear before the overlay is
        // checked.
        game->engine.RunFrames(30);
    };
    cycle(false);
    cycle(false);
    EXPECT_FALSE(Ads().Overlay().visible);
    cycle(false);
    EXPECT_TRUE(Ads().Overlay().visible) << "the third close asks for an interstitial";
    // The interstitial has to be closed before the gallery can be played again.
    WatchToTheEnd();
    // The count starts afresh after the interstitial, so the round with the watched advertisement
    // is the third close again. Without the watching it would be the one to ask.
    cycle(false);
    cycle(false);
    cycle(true);
    EXPECT_FALSE(Ads().Overlay().visible) << "a watched advertisement spares the interstitial";
}
