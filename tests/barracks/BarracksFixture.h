#pragma once
// The game scene with its grid, driven through the pointer at screen points as a player would.
// Each test gets a data folder of its own; a save can be written before the scene is built.

#include "../core/SaveFixture.h"
#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/GiftBox.h"
#include "barracks/Soldier.h"
#include "barracks/Tiles.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "economy/Player.h"
#include "panels/LevelUpPanel.h"
#include "panels/NewSoldierPanel.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Storage.h"
#include "platform/kits/DesktopAdsKit.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "shop/VipPanel.h"

namespace testsupport
{

class BarracksFixture : public SaveFixture
{
protected:
    // Builds the scene and runs until the save is restored and the grid laid out.
    void Start(float gold = 1000.0f)
    {
        Build(true);
        game->engine.RunFrames(3);
        if (gold > 0.0f)
        {
            Player().SetPlayerCurrency(gold);
        }
    }
    void WriteSave(const game::PlayerSaveData& record)
    {
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), game::SerializePlayerSaveData(record)));
    }

    game::Barracks& Grid() { return game::Barracks::Get(); }
    game::Player& Player() { return game::Player::Get(); }
    game::Tiles& Cell(int i) { return *Grid().barracksTiles.at(static_cast<std::size_t>(i)); }
    game::Soldier* SoldierIn(int i) { return dynamic_cast<game::Soldier*>(Cell(i).itemInPlace); }
    eng::Vec2 CellPoint(int i) { return eng::RectTransform::Of(Cell(i).GetNode())->ScreenCenter(); }
    eng::Vec2 ButtonPoint() { return eng::RectTransform::Of(Grid().purchaseButton->GetNode())->ScreenCenter(); }

    // A tap and a drag wait, as a player does, for the start-up loading screen to go.
    void Tap(eng::Vec2 at)
    {
        PastLoadingScreen();
        game->engine.pointer.QueueTap(at);
        game->engine.RunFrames(2);
    }
    // Dismisses the celebration pop-ups the test's merges and level-ups brought, as a player does:
    // each waits for its button (collect, OK) and has it pressed.
    void CollectPopUps()
    {
        game::NotificationPanelScript* popUps = game::GameManager::Get().notification;
        if (popUps == nullptr || popUps->levelUpPanel == nullptr || popUps->newSoldierPanel == nullptr)
        {
            return;
        }
        for (int i = 0; i < 40 && popUps->QueueRunning(); ++i)
        {
            game->Advance(3.0);
            for (eng::Button* button : {popUps->levelUpPanel->nextButton, popUps->newSoldierPanel->okButton})
            {
                if (button->GetNode().ActiveInHierarchy())
                {
                    Tap(eng::RectTransform::Of(button->GetNode())->ScreenCenter());
                }
            }
            CloseAdvertisement();      // the collect button may have asked for an interstitial
            game->engine.RunFrames(2); // the next one in the queue shows
        }
        CloseAdvertisement();
        // The level 6 panel offers the VIP tiers on its way out: declined, as a player may.
        if (game::VipPanel* vip = game::VipPanel::TryGet(); vip != nullptr && vip->IsOpen() && vip->closeButton)
        {
            game->Advance(1.0);
            Tap(eng::RectTransform::Of(vip->closeButton->GetNode())->ScreenCenter());
            game->Advance(1.0);
        }
    }
    // Watches a shown house advertisement to its end and closes it, as a player does.
    void CloseAdvertisement()
    {
        eng::DesktopAdsKit* ads = game->kits != nullptr ? game->kits->DesktopAds() : nullptr;
        if (ads == nullptr)
        {
            return;
        }
        for (int i = 0; i < 60 * 10 && !ads->Overlay().visible && game::AdsManager::TryGet() != nullptr &&
                        game::AdsManager::Get().requestIntersitial;
             ++i)
        {
            game->engine.RunFrames(1); // an interstitial asked for is still loading
        }
        for (int i = 0; i < 60 * 10 && ads->Overlay().visible && !ads->Overlay().canClose; ++i)
        {
            game->engine.RunFrames(1);
        }
        if (ads->PressClose())
        {
            game->engine.RunFrames(2);
        }
    }
    void Drag(eng::Vec2 from, eng::Vec2 to, double settle = 1.0)
    {
        PastLoadingScreen();
        game->engine.pointer.QueueDrag(from, to, 6);
        game->engine.RunFrames(2);
        game->Advance(settle);
    }
};

} // namespace testsupport
