// The designer's scene as the game reads it: every picture, effect, text and canvas the code will
// show is set. A reference left empty is skipped by the code's null checks, so nothing else would
// notice it: the merge flash never played that way.

#include "../barracks/BarracksFixture.h"
#include "../core/SaveFixture.h"
#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/ParticleManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/SoldierTimer.h"
#include "core/Const.h"
#include "core/SettingsPanel.h"
#include "economy/AwayHomePanel.h"
#include "economy/CoinAnimation.h"
#include "economy/VIPAwayPanel.h"
#include "panels/NotificationPanelScript.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/FailLoadAds.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class SceneReferencesTest : public testsupport::SaveFixture
{
};

// Whether `node` shows something: an image or a text on it or on one of its descendants.
bool Draws(const eng::Node* node)
{
    // A null reference counts as showing nothing, so callers can pass a scene field straight in
    // and an unset one fails the same way as an object with no picture.
    if (node == nullptr)
    {
        return false;
    }
    std::vector<eng::Graphic*> graphics;
    // Only the presence of a Graphic is tested. Its colour, sprite or text is not looked at, so a
    // fully clear image still counts as drawing.
    node->GetComponentsInChildren(graphics, true);
    return !graphics.empty();
}

// Finds a component by its type alone, for the panels the test has no other handle on. Returns
// null when there is none, and when there are several it takes the one the walk from `root` meets
// first.
template <typename T> T* First(eng::Node& root)
{
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    return found.empty() ? nullptr : found.front();
}

// One check of the list below. `name` is what a failure prints, and `set` is run later, in the
// loop after the list. The checks capture the test's locals by reference, so the list must not
// outlive the test body.
struct Reference
{
    std::string name;
    std::function<bool()> set;
};

TEST_F(SceneReferencesTest, EveryDesignerReferenceTheGameWillUseIsSetInTheScene)
{
    Build(true);
    game->engine.RunFrames(3);
    eng::Node& root = game->engine.Root();
    game::GameManager& gm = Manager();
    auto* stand = game::SoldierStand::TryGet();
    auto* barracks = game::Barracks::TryGet();
    auto* pools = game::ObjectPoolManager::TryGet();
    auto* particles = game::ParticleManager::TryGet();
    auto* away = gm.awayPanel;
    auto* vip = First<game::VIPAwayPanel>(root);
    auto* coins = First<game::CoinAnimation>(root);
    auto* settings = First<game::SettingsPanel>(root);
    auto* fail = First<game::FailLoadAds>(root);
    // The checks below follow these pointers without testing them again, so a missing object has
    // to end the test here and not crash inside a lambda.
    ASSERT_TRUE(stand && barracks && pools && particles && away && vip && coins && settings && fail);

    // Two strengths of check are used: a plain pointer or `empty()` test where it is enough that
    // the field is set, and Draws where the object must also contain an image or a text. To cover
    // a new reference, add an entry here; the loop below needs no change.
    const std::vector<Reference> references = {
        {"GameManager.mainCamera", [&] { return gm.mainCamera != nullptr; }},
        {"GameManager.loadingAdsPanel draws", [&] { return Draws(gm.loadingAdsPanel); }},
        {"GameManager.failLoadAds draws", [&] { return Draws(gm.failLoadAds); }},
        {"GameManager.loadingStartScreenPanel draws", [&] { return Draws(gm.loadingStartScreenPanel); }},
        {"TutorialManager delete guide",
         [&]
         {
             const auto& t = game::TutorialManager::Get();
             return t.trashCan && t.settingButton && Draws(t.dummyTrash) && Draws(t.deleteTutePanel) &&
                    t.deleteOkButton && Draws(t.tutorialPanelGO) && t.fingerGO;
         }},
        {"GameManager.notification", [&] { return gm.notification != nullptr; }},
        {"FailLoadAds", [&] { return fail->loadFailButton && fail->failGO && fail->panelToAnimate; }},
        {"SoldierStand.bonusIncomeIMG draws", [&] { return Draws(stand->bonusIncomeIMG); }},
        {"SoldierStand templates",
         [&] { return stand->soldierSpotPrefab && stand->soldierTimerPrefab && stand->shootingRangeTransform; }},
        {"SoldierSpot.particleSoldierBoost",
         [&]
         {
             // Covers the spots the stand holds at this moment. Spots that a later level-up would
             // add are not looked at.
             for (const game::SoldierSpot* spot : stand->soldierSpots)
             {
                 if (spot->particleSoldierBoost == nullptr || spot->soldierTimerImage == nullptr)
                 {
                     return false;
                 }
             }
             // With no spots the loop above would find nothing wrong, so an empty stand has to be
             // a failure of its own.
             return !stand->soldierSpots.empty();
         }},
        {"Barracks tile pictures",
         [&]
         {
             return !barracks->highLightTileImg.empty() && !barracks->normalTileImg.empty() &&
                    !barracks->howerTileImg.empty() && barracks->tilePrefab && barracks->purchaseButton;
         }},
        {"BuySoldierButton",
         [&]
         {
             const game::BuySoldierButton* buy = barracks->purchaseButton;
             return buy->goldText && buy->gunIMG && buy->plusSymbol && !buy->litGunSprite.empty();
         }},
        {"ParticleManager merge burst", [&] { return particles->mergeAnimationPrefab && particles->canvasTransform; }},
        {"SettingsPanel",
         [&]
         {
             return settings->settingsPanelRect && settings->settingsCanvas && settings->closeSettingsButton &&
                    settings->musicButton && settings->audioButton && settings->settingsVersionNumber &&
                    !settings->onMusicSprite.empty() && !settings->offMusicSprite.empty() &&
                    !settings->onAudioSprite.empty() && !settings->offAudioSprite.empty();
         }},
        {"AwayHomePanel",
         [&]
         {
             return away->coinHolder && away->awayMoneyCloseButton && away->goldHolder && away->awayMoneyGoldText &&
                    away->awayMoneyAdButton && away->coinAnimation && away->panelToAnimate && away->vipAwayPanel;
         }},
        {"VIPAwayPanel",
         [&]
         {
             // One entry more than the highest VIP level, so that each index from 0 to maxVIPLevel
             // falls inside the three lists. A maximum of 3, for example, needs 4 sprites, 4
             // colours and 4 button texts. Longer lists pass as well.
             const std::size_t tiers = static_cast<std::size_t>(gm.maxVIPLevel) + 1;
             return vip->timeSpentAwayText && vip->maxHourDetailSpent && vip->maxHourNormalText &&
                    Draws(vip->notExceedMaxHourGO) && Draws(vip->exceedMaxhourGO) && vip->vipButton &&
                    vip->vipPromoGO && vip->andIncreaseEarningString && vip->vipButtonText && vip->vipBannerIMG &&
                    vip->vipSpriteList.size() >= tiers && vip->colorList.size() >= tiers &&
                    vip->buttonTextStringList.size() >= tiers;
         }},
        {"CoinAnimation",
         [&]
         {
             // An index that is valid in either coin list must be valid in transformList too,
             // hence the larger of the two sizes. With 8 coins and 12 extra coins, 12 transforms
             // are needed, not 20.
             return coins->destination && !coins->coinRectList.empty() && !coins->extraCoinRectList.empty() &&
                    coins->transformList.size() >=
                        std::max(coins->coinRectList.size(), coins->extraCoinRectList.size());
         }},
        {"NotificationPanelScript", [&] { return gm.notification->noSlotBannerIMG && gm.notification->deletePanel; }},
        {"ObjectPoolManager grid templates",
         [&]
         {
             // The two soldier lists must have exactly one template per level. One too many fails
             // here as well as one too few, so a change of MAX_SOLDIER_LEVEL has to come with a
             // change of both lists.
             return pools->giftPrefab && pools->freeBoxPrefab && pools->incomeTextPrefab &&
                    pools->soldierPrefabs.size() == static_cast<std::size_t>(game::Const::MAX_SOLDIER_LEVEL) &&
                    pools->soldier3DPrefabs.size() == static_cast<std::size_t>(game::Const::MAX_SOLDIER_LEVEL);
         }},
    };
    for (const Reference& reference : references)
    {
        // EXPECT and not ASSERT, so that a single run names all the references that are empty.
        EXPECT_TRUE(reference.set()) << reference.name << " is left empty";
    }

    // Every soldier template: its picture, and the mask that flashes when it is merged (the merge
    // burst plays only with it).
    eng::Node& scratch = root.CreateChild("TemplateCheck");
    // Switched off before the first template is built, so that no soldier made under it is ever
    // active in the hierarchy while its fields are read.
    scratch.SetActive(false);
    for (std::size_t level = 0; level < pools->soldierPrefabs.size(); ++level)
    {
        // A template is a function: it builds a soldier under the parent it is given and returns
        // the new node. The index counts from 0, while the failure messages print the level
        // counted from 1, so index 0 is reported as level 1.
        eng::Node& node = pools->soldierPrefabs[level](scratch);
        auto* soldier = node.GetComponent<game::Soldier>();
        // The lines below read the soldier's fields, so a template without the component stops the
        // whole test. A missing picture or mask is only noted, and the loop goes on to the next
        // level.
        ASSERT_NE(soldier, nullptr) << "level " << level + 1;
        EXPECT_NE(soldier->visualImage, nullptr) << "level " << level + 1;
        EXPECT_NE(soldier->maskIMG, nullptr) << "level " << level + 1 << ": no merge mask";
        // The EXPECT above does not leave the loop, so the null case has to be kept away from the
        // two reads here.
        if (soldier->maskIMG != nullptr)
        {
            EXPECT_EQ(soldier->maskIMG->color.a, 0.0f) << "the mask is clear until a merge";
            EXPECT_FALSE(soldier->maskIMG->raycastTarget) << "the mask must not take the soldier's touches";
        }
    }
}

class MergeBurstTest : public testsupport::BarracksFixture
{
};

// Two soldiers of a level merged by the finger: the merged one flashes white and the burst plays
// over its cell.
TEST_F(MergeBurstTest, AMergeFlashesTheSoldierAndPlaysTheBurst)
{
    // Has to cover both purchases below; with too little gold cell 1 would stay empty and the
    // asserts after the taps would fail.
    Start(1000.0f);
    Tap(ButtonPoint());
    Tap(ButtonPoint());
    ASSERT_NE(SoldierIn(0), nullptr);
    ASSERT_NE(SoldierIn(1), nullptr);
    // No settling time after the drop: the flash is gone within half a second, as the last check
    // shows, and waiting here could miss it.
    Drag(CellPoint(0), CellPoint(1), 0.0);
    // Steps one frame at a time and stops at the first one in which cell 1 holds the merged
    // soldier, while its flash is still visible. soldierLevel counts from 0, so two soldiers of
    // level 0 give one of level 1. The cell may be empty in between, so null is tested before the
    // level. If no merge happens, the loop gives up after 60 frames and the asserts below report
    // it.
    for (int frame = 0; frame < 60 && (SoldierIn(1) == nullptr || SoldierIn(1)->soldierLevel != 1); ++frame)
    {
        game->engine.RunFrames(1);
    }
    // Fetched again after the merge, so the test does not depend on which soldier object ends up
    // in the cell.
    game::Soldier* merged = SoldierIn(1);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->soldierLevel, 1);
    ASSERT_NE(merged->maskIMG, nullptr);
    EXPECT_GT(merged->maskIMG->color.a, 0.0f); // flashing, fading out
    std::vector<eng::ParticleSystem*> systems;
    game->engine.Root().GetComponentsInChildren(systems);
    // Both the name and IsPlaying are needed: another effect that happens to run, or a burst that
    // sits idle, does not count. The name has to stay the same as that of the effect's node.
    const bool burst = std::any_of(systems.begin(), systems.end(),
                                   [](const eng::ParticleSystem* system)
                                   { return system->GetNode().name == "MergeBurst" && system->IsPlaying(); });
    EXPECT_TRUE(burst);
    // Half a second must be enough for the mask to fade out completely; an alpha that stops just
    // short of 0 would leave a white veil on the soldier.
    game->Advance(0.5);
    EXPECT_FLOAT_EQ(merged->maskIMG->color.a, 0.0f);
}

} // namespace
