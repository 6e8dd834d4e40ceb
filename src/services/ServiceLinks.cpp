#include "services/ServiceLinks.h"

#include "platform/Node.h"

namespace game
{

ServiceLinks::StandIn ServiceLinks::standIn;

int ServiceLinks::PlayerVipTier()
{
    return standIn.vipTier;
}

int ServiceLinks::AddIntersitialAdsWatch()
{
    return ++standIn.intersitialAdsWatchCount;
}

void ServiceLinks::OpenVipPanel()
{
    ++standIn.vipPanelsOpened;
}

void ServiceLinks::MarkNotificationEntryHandled()
{
    ++standIn.entriesHandled;
}

void ServiceLinks::OpenPanelAnimation(eng::Node* panel)
{
    // Until the panel tweens exist the panel shows at its full size at once.
    if (panel != nullptr)
    {
        panel->localScale = eng::Vec3::One();
    }
}

void ServiceLinks::ClosePanelAnimation(eng::Node* panel, std::function<void()> done)
{
    if (panel != nullptr)
    {
        panel->localScale = eng::Vec3{0.0f, 0.0f, 0.0f};
    }
    if (done)
    {
        done();
    }
}

} // namespace game
