#include "services/ServiceLinks.h"

#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Node.h"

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
}

void ServiceLinks::OpenCodex()
{
    ++standIn.codexOpened;
}

void ServiceLinks::OpenGallery()
{
    ++standIn.galleryOpened;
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
