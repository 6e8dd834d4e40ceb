/*
 * Forwards requests to the player, to the panels and to the shared panel animations, looking
 * managers up anew at each call. A target that is absent gives a neutral result: 0, false, or no
 * action. The opening calls and the queue release also count themselves in `standIn`.
 */
#include "services/ServiceLinks.h"

#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Node.h"
#include "shop/Codex.h"
#include "shop/GalleryPanel.h"
#include "shop/VipPanel.h"

#include <utility>

namespace game
{

ServiceLinks::StandIn ServiceLinks::standIn;

int ServiceLinks::PlayerVipTier()
{
    auto* player = Player::TryGet();
    return player != nullptr ? player->PlayerVIP() : 0;
}

int ServiceLinks::AddIntersitialAdsWatch()
{
    Player* player = Player::TryGet();
    if (player == nullptr)
    {
        return 0;
    }
    // The count is stored through the player's setter and then read back for the return value, so
    // a stored 7 gives 8.
    player->SetIntersitialAdsWatchCount(player->IntersitialAdsWatchCount() + 1);
    return player->IntersitialAdsWatchCount();
}

void ServiceLinks::OpenVipPanel()
{
    // Counted before the lookup, so a request with no panel to answer it counts too.
    ++standIn.vipPanelsOpened;
    if (VipPanel* panel = VipPanel::TryGet())
    {
        panel->OpenVipPanel();
    }
}

void ServiceLinks::OpenCodex()
{
    ++standIn.codexOpened;
    GameManager* gm = GameManager::TryGet();
    if (gm != nullptr && gm->codexControl != nullptr)
    {
        gm->codexControl->OnCodexOpenAnimation();
    }
}

void ServiceLinks::OpenGallery()
{
    ++standIn.galleryOpened;
    GameManager* gm = GameManager::TryGet();
    if (gm != nullptr && gm->galleryPanel != nullptr && !gm->galleryPanel->isCurrentlyOpen)
    {
        gm->galleryPanel->OnGalleryPanelOpen();
    }
}

bool ServiceLinks::OfferSoldierUpgrade(int level, std::function<void()> buy, std::function<void()> buyUpgraded)
{
    GameManager* gm = GameManager::TryGet();
    if (gm == nullptr || gm->notification == nullptr)
    {
        // Neither callback has been run or kept here, so the purchase is still the caller's to
        // make.
        return false;
    }
    gm->ShowSoldierUpgrade(std::move(buy), level, std::move(buyUpgraded));
    return true;
}

void ServiceLinks::MarkNotificationEntryHandled()
{
    ++standIn.entriesHandled;
    if (auto* gm = GameManager::TryGet(); gm != nullptr && gm->notification != nullptr)
    {
        gm->notification->clicked = true;
    }
}

void ServiceLinks::OpenPanelAnimation(eng::Node* panel)
{
    if (panel != nullptr)
    {
        Util::DoOpenPanelAnimation(*panel);
    }
}

void ServiceLinks::ClosePanelAnimation(eng::Node* panel, std::function<void()> done)
{
    if (panel != nullptr)
    {
        Util::DOClosePanelAnimation(*panel, std::move(done));
    }
    else if (done)
    {
        done();
    }
}

} // namespace game
