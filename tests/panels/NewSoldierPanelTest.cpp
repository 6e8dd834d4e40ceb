// The new-soldier pop-up, played through the pointer: the first merge into a new type queues it;
// the two pictures of the type below meet, then the model shows through the pop-up's own camera
// with its names and an OK button that puts everything away and releases the queue. A new type
// reached together with a level-up waits for the level-up pop-up to be collected.

#include "panels/NewSoldierPanel.h"

#include "PanelsFixture.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/SoldierAnimation.h"
#include "core/GameManager.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace
{

class NewSoldierPanelTest : public testsupport::PanelsFixture
{
protected:
    game::NotificationPanelScript& Notification() { return *Manager().notification; }
    bool Shown() { return Named("NewSoldierPanel").ActiveInHierarchy(); }
    bool LevelUpShown() { return Named("LevelUpPanel").ActiveInHierarchy(); }
    std::string TextOf(const std::string& name) { return Named(name).GetComponent<eng::Text>()->text; }
    // Buys two soldiers of the first level and merges them: the second level is a new type.
    void MergeFirstPair()
    {
        Tap(ButtonPoint());
        Tap(ButtonPoint());
        ASSERT_NE(SoldierIn(0), nullptr);
        ASSERT_NE(SoldierIn(1), nullptr);
        Drag(CellPoint(1), CellPoint(0), 0.0);
        for (int i = 0; i < 120 && !Shown() && !LevelUpShown(); ++i)
        {
            game->engine.RunFrames(1);
        }
    }
    // The model the pop-up shows: the 3D soldier standing in front of its camera.
    eng::Node* ShownModel()
    {
        eng::Node* stand = Notification().newSoldierPosForCamera;
        for (const auto& child : stand->Children())
        {
            if (child->ActiveSelf())
            {
                return child.get();
            }
        }
        return nullptr;
    }
};

TEST_F(NewSoldierPanelTest, TheFirstMergeIntoANewTypeShowsItsModelThroughThePopUpsCameraUntilOk)
{
    Start(1000.0f);
    MergeFirstPair();
    ASSERT_TRUE(Shown());
    eng::Node& camera = *Notification().renderTextureCamera;
    EXPECT_TRUE(camera.ActiveInHierarchy());
    EXPECT_EQ(camera.GetComponent<eng::Camera>()->targetTexture,
              Named("NewSoldier3DView").GetComponent<eng::RawImage>()->texture);
    EXPECT_FALSE(Named("NewSoldierOkButton").ActiveInHierarchy()) << "the pictures have not met yet";
    EXPECT_EQ(ShownModel(), nullptr);
    game->Advance(0.3);
    EXPECT_FALSE(Named("NewSoldierOkButton").ActiveInHierarchy());

    game->Advance(0.4); // the pictures meet at 0.5 s
    ASSERT_TRUE(Named("NewSoldierOkButton").ActiveInHierarchy());
    eng::Node* model = ShownModel();
    ASSERT_NE(model, nullptr) << "the model is revealed";
    const auto* gun = model->GetComponentInChildren<game::SoldierAnimation>(true);
    ASSERT_NE(gun, nullptr);
    game->Advance(0.6); // the names type in
    EXPECT_EQ(TextOf("NewSoldierNameText"), gun->soldierName);
    EXPECT_EQ(TextOf("NewSoldierGunNameText"), gun->gunName);
    EXPECT_FALSE(Named("MergingSoldierLeft").ActiveSelf());

    Press("NewSoldierOkButton");
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(camera.ActiveInHierarchy());
    EXPECT_FALSE(model->ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(Named("NewSoldierCanvas").ActiveSelf());
    game->engine.RunFrames(2);
    EXPECT_FALSE(Notification().QueueRunning());

    // The grid takes taps again.
    Tap(ButtonPoint());
    EXPECT_NE(SoldierIn(1), nullptr);
}

TEST_F(NewSoldierPanelTest, ALevelUpReachedByTheSameMergeWaitsForTheNewSoldierPopUp)
{
    Start(1000.0f);
    Player().SetPlayerCurrentExp(Player().PlayerCurrentStats().exp - 1); // the merge completes the level
    MergeFirstPair();
    ASSERT_TRUE(Shown());
    game->Advance(2.0);
    ASSERT_EQ(Player().PlayerCurrentStats().playerlevel, 2);
    EXPECT_FALSE(LevelUpShown()) << "one pop-up at a time";
    const float before = Player().PlayerCurrency();
    Press("NewSoldierOkButton");
    game->engine.RunFrames(3);
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(LevelUpShown()) << "its turn came";
    EXPECT_GT(Player().PlayerCurrency(), before) << "paid as it shows";
    game->Advance(5.0);
    Press("LevelUpCollectButton");
    game->engine.RunFrames(3);
    EXPECT_FALSE(LevelUpShown());
    EXPECT_FALSE(Notification().QueueRunning());
}

} // namespace
