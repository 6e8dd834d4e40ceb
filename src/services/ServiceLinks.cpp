#include "services/ServiceLinks.h"

#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Node.h"
#include "shop/Codex.h"
#include "shop/GalleryPanel.h"
#include "shop/VipPanel.h"

namespace game
{

ServiceLinks::StandIn ServiceLinks::standIn;

int ServiceLinks::PlayerVipTier()
{
    return Player::instance != nullptr ? Player::instance->PlayerVIP() : 0;
}

int ServiceLinks::AddIntersitialAdsWatch()
{
    if (Player::instance == nullptr)
    {
        return 0;
    }
    Player::instance->SetIntersitialAdsWatchCount(Player::instance->IntersitialAdsWatchCount() + 1);
    return Player::instance->IntersitialAdsWatchCount();
}

void ServiceLinks::OpenVipPanel()
{
    ++standIn.vipPanelsOpened;
    if (VipPanel* panel = VipPanel::TryGet())
    {
        panel->OpenVipPanel();
    }
}

void ServiceLinks::OpenCodex()
{
    GameManager* gm = GameManager::TryGet();
    if (gm != nullptr && gm->codexControl != nullptr)
    {
        gm->codexControl->OnCodexOpenAnimation();
    }
}

void ServiceLinks::OpenGallery()
{
    GameManager* gm = GameManager::TryGet();
    if (gm != nullptr && gm->galleryPanel != nullptr && !gm->galleryPanel->isCurrentlyOpen)
    {
        gm->galleryPanel->OnGalleryPanelOpen();
    }
}

bool ServiceLinks::OfferSoldierUpgrade(int, std::function<void()>, std::function<void()>)
{
    return false;
}

void ServiceLinks::MarkNotificationEntryHandled()
{
    ++standIn.entriesHandled;
    if (GameManager::instance != nullptr && GameManager::instance->notification != nullptr)
    {
        GameManager::instance->notification->clicked = true;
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
